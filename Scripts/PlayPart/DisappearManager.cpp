#include "Scripts/PlayPart/DisappearManager.h"

#include "Scripts/EventHandler.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

void DisappearManager::Start() {
    EventHandler::Disappear.Subscribe<&DisappearManager::OnDisappear>(this);
    subscribed_ = true;
    // Parked in the manager's own space here and in world space by the runs; the scene keeps
    // the manager at the origin so that the two agree.
    eng::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->SetLocalPosition(ParkingPosition(i));
}

void DisappearManager::OnDestroy() {
    if (subscribed_) EventHandler::Disappear.Unsubscribe<&DisappearManager::OnDisappear>(this);
    subscribed_ = false;
}

void DisappearManager::OnDisappear(eng::Vector3 v, bool b) {
    StartCoroutine(StartDisappear(v, b), "StartDisappear");
}

eng::Routine DisappearManager::StartDisappear(eng::Vector3 v, bool b) {
    std::int32_t index = 0;
    {
        eng::Transform& t = transform();
        for (int i = 0; i < t.childCount(); ++i) {
            eng::Transform* child = t.GetChild(i);
            if (child->position().x > kFreeX) {
                child->SetPosition(v);
                index = i;
                break;
            }
        }
    }
    // Real time: the effect finishes during a pause as well.
    co_await eng::WaitForSecondsRealtime{kShowSeconds};

    // With no free child, child 0 is parked: that cuts short its effect, which is the price
    // of a fixed pool.
    if (eng::Transform* child = transform().GetChild(index)) child->SetPosition(ParkingPosition(index));

    if (b) {
        if (eng::GameObject* tmpl = fireball.Get()) {
            eng::GameObject* parent = kittyParent.Get();
            eng::Instantiate(*tmpl, v, 0.0f, parent ? &parent->transform() : nullptr);
        } else {
            eng::Log::Error("DisappearManager: no fire-ball template set; a burn-out leaves no fire ball");
        }
    }
}
