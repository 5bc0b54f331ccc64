/*
 * Runs the boot sequence. Start picks the card time, then ShowStartUI loads the title scene with
 * activation held back and releases it when that time is up. Progress reads the same startedAt_
 * and cardTime_, so the bar and the wait agree.
 */
#include "Scripts/SceneControl/BeginningControl.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

void BeginningControl::Awake() {
    eng::World::Current().DontDestroyOnLoad(gameObject());
    eng::Application::SetTargetFrameRate(60);
}

void BeginningControl::Start() {
    cardTime_ = eng::Application::HasLaunchFlag("fast-boot") ? kFastCardTime : kCardTime;
    StartCoroutine(ShowStartUI(), "ShowStartUI");
}

eng::Routine BeginningControl::ShowStartUI() {
    co_await eng::WaitForSecondsRealtime{kFirstWait};
    async = eng::SceneManager::LoadSceneAsync("Start");
    if (async) async->allowSceneActivation = false;
    startedAt_ = eng::Time::unscaledTime();
    co_await eng::WaitForSecondsRealtime{cardTime_};
    // Without a load operation there is nothing to activate, and the boot scene stays.
    if (!async) co_return;
    async->allowSceneActivation = true;
    // A frame-by-frame wait rather than WaitUntil: g++ 12 destroys a lambda's captures twice
    // when the std::function is a temporary inside co_await.
    while (async && !async->isDone()) co_await eng::NextFrame{};
}

float BeginningControl::Progress() const {
    // Still -1 during the first short wait, before the load starts.
    if (startedAt_ < 0) return 0;
    // With a 13 s card, 6.5 s gives 0.5; the clamp holds 1 while a slow load finishes.
    const double t = (eng::Time::unscaledTime() - startedAt_) / cardTime_;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}
