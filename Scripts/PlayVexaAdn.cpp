/*
 * Carries ad commands from the event hub to the current platform and brings the platform's results
 * back into the game's frame. OnPlayAdn picks the action. Loading creates the ad held in
 * _vexaRewardAd, and playing needs that ad to exist. Listeners get the shared queue_, which Update
 * drains right after pumping the platform, so work posted during the pump runs in the same frame.
 * Settings are shared by the constructor and Init.
 */
#include "Scripts/PlayVexaAdn.h"

#include <cstdlib>

#include "Scripts/AdSettings.h"
#include "Scripts/CustomUserAction.h"
#include "Scripts/EventHandler.h"
#include "Scripts/FormalCustomControllerWrapper1.h"
#include "Scripts/RewardVideoAdLoadListener1.h"
#include "Scripts/RewardVideoInteractionListener1.h"
#include "Scripts/SceneControl/AttemptRecorder.h"
#include "engine/ads/LocalAdPlatform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace {
AdSettings& Settings() {
    // Read once per run, when the first adapter is made.
    static AdSettings s = AdSettings::Load(eng::Application::PersistentDataPath());
    return s;
}
}  // namespace

PlayVexaAdn::PlayVexaAdn() : PORTRAIT_REWARD_ID(Settings().adSpaceId) {}

// Copies just the label reference and the ad id. The other members take their defaults, so a copy
// has its own empty queue, no ad and a clear isPlaying flag.
PlayVexaAdn::PlayVexaAdn(const PlayVexaAdn& o)
    : eng::Behaviour(o), testtext(o.testtext), PORTRAIT_REWARD_ID(o.PORTRAIT_REWARD_ID) {}

// Handles one argument per pass: with "{0}-{1}" and the arguments a and b, the first pass gives
// "a-{1}" and the second "a-b". A placeholder without an argument stays in the text.
std::string PlayVexaAdn::Format(std::string f, std::initializer_list<std::string> args) {
    int i = 0;
    for (const auto& a : args) {
        // Built in place: GCC 12 at -O3 reports an impossible overlap in "{" + to_string().
        std::string key(1, '{');
        key += std::to_string(i++);
        key += '}';
        // The search resumes after the inserted text, so an argument that contains its own
        // placeholder can't loop forever.
        for (size_t p = f.find(key); p != std::string::npos; p = f.find(key, p + a.size())) f.replace(p, key.size(), a);
    }
    return f;
}

void PlayVexaAdn::Awake() {
    // OnMainThread compares against this id, so it is stored before any hub command can reach the
    // adapter.
    mainThreadId = std::this_thread::get_id();
    EventHandler::PlayAdn.Subscribe<&PlayVexaAdn::OnPlayAdn>(this);
}

void PlayVexaAdn::Update() {
    eng::ads::AdPlatform::Current().Pump();
    queue_->Drain(*this);
    // A loop, because each call hands out at most one reward and a record may hold several for the
    // same frame.
    while (AttemptRecorder::ReplayedRewardDue()) {
        // The recorded player watched the video to its end: the local video on screen ends
        // so too (its own reward is held back), and the record's reward comes in its frame.
        if (auto* local = dynamic_cast<eng::ads::LocalAdPlatform*>(&eng::ads::AdPlatform::Current()))
            local->CompleteVideo();
        EventHandler::CallGetAdnReward();
    }
}

// The text is kept in status_ and logged even when there is no label to show it.
void PlayVexaAdn::SetStatus(const std::string& text) {
    status_ = text;
    if (auto* t = testtext.Get()) t->text = text;
    eng::Log::Info(text);
}

void PlayVexaAdn::OnPlayAdn(std::int32_t i) {
    switch (i) {
        case 2:
            // A repeated play request is dropped whole while the flag is up: no video and no
            // upload.
            if (isPlaying) return;
            isPlaying = true;
            StartCoroutine(CanPlay(), "CanPlay");
            PlayRewardVideoAd();
            OnClickUserActionButton();
            return;
        case 1:
            // On a platform that isn't initialised this step just sets a status; the load that
            // follows does the initialising itself.
            RequestPermission();
            LoadRewardVideoAd();
            return;
        case 0:
            Init();
            return;
        default:
            return;
    }
}

// Lowers the flag raised by OnPlayAdn. The wait counts from the request, so it doesn't depend on
// how long the video runs.
eng::Routine PlayVexaAdn::CanPlay() {
    co_await eng::WaitForSecondsRealtime{0.5f};
    isPlaying = false;
}

void PlayVexaAdn::Init() {
    const AdSettings& s = Settings();
    eng::ads::AdConfig c;
    c.mediaId = s.config.mediaId;
    c.mediaName = s.config.mediaName;
    c.mediaKey = s.config.mediaKey;
    c.debugLog = true;
    c.mediaVersion = s.config.mediaVersion;  // "1", as the settings always give it
    c.channel = s.config.channel;
    c.clientId = s.config.clientId;
    auto privacy = std::make_shared<FormalCustomControllerWrapper1>(eng::Ref<PlayVexaAdn>(this));
    eng::ads::AdPlatform::Current().Init(c, privacy);
    // Set as soon as the call returns, so it doesn't prove the platform is ready; LoadWhenReady
    // polls IsInitialized for that.
    SetStatus("Chushihua over");
}

void PlayVexaAdn::RequestPermission() {
    auto& p = eng::ads::AdPlatform::Current();
    if (!p.IsInitialized()) {
        SetStatus("VexaAd need Chushihua.");
        return;
    }
    p.RequestPermissionIfNecessary();
    SetStatus("RequestPermission");
}

void PlayVexaAdn::LoadRewardVideoAd() { StartCoroutine(LoadWhenReady(), "LoadRewardVideoAd"); }

// A coroutine, because initialising may take several frames. It waits with no time limit and asks
// for the current platform anew each frame.
eng::Routine PlayVexaAdn::LoadWhenReady() {
    auto& p = eng::ads::AdPlatform::Current();
    if (!p.IsInitialized()) {
        Init();
        while (!eng::ads::AdPlatform::Current().IsInitialized()) co_await eng::NextFrame{};
    }
    auto& platform = eng::ads::AdPlatform::Current();
    // The adapter holds one ad at a time, so the previous one is disposed of before its pointer is
    // replaced.
    if (_vexaRewardAd) {
        _vexaRewardAd->Dispose();
        _vexaRewardAd.reset();
    }
    eng::ads::AdRequest req{PORTRAIT_REWARD_ID, "{}", "猫粮", 5000, "123"};
    _vexaRewardAd = platform.CreateRewardVideoAd(req);
    // Attached before LoadAd, so that a result arriving at once still finds its listener.
    _vexaRewardAd->SetLoadListener(std::make_shared<RewardVideoAdLoadListener1>(eng::Ref<PlayVexaAdn>(this), queue_));
    _vexaRewardAd->LoadAd();
}

void PlayVexaAdn::PlayRewardVideoAd() {
    auto& p = eng::ads::AdPlatform::Current();
    if (!p.IsInitialized()) return;
    if (!_vexaRewardAd) {
        eng::Log::Error("[Kestro::AD] 未加载好视频,无法播放!");
        return;
    }
    // Each showing gets a fresh listener, attached before ShowAd so that the first events aren't
    // missed.
    _vexaRewardAd->SetInteractionListener(
        std::make_shared<RewardVideoInteractionListener1>(eng::Ref<PlayVexaAdn>(this), queue_));
    _vexaRewardAd->ShowAd();
}

void PlayVexaAdn::OnClickUserActionButton() {
    std::vector<eng::ads::UserAction> actions;
    // Builds three records; for k = 0, 1, 2 the third field is 0, 1000, 2000 and the last is 0, 1,
    // 0.
    for (int k = 0; k < 3; ++k) actions.push_back({k, eng::Clock::UtcNowMillis(), k * 1000, k % 2});
    eng::ads::AdPlatform::Current().UploadUserActions(std::move(actions),
                                                      std::make_shared<CustomUserAction>(eng::Ref<PlayVexaAdn>(this), queue_));
}

void PlayVexaAdn::EnsureExists(eng::World& w) {
    // An adapter about to be destroyed doesn't count, so a new one is made in its place.
    for (auto& g : w.objects())
        if (!g->IsPendingDestroy() && g->GetComponent<PlayVexaAdn>()) return;
    auto& root = w.CreateGameObject("VexaAdn");
    w.DontDestroyOnLoad(root);
    // The status line is for developers: shown only when CATS_AD_STATUS is set.
    auto& canvas = w.CreateGameObject("AdStatusCanvas", &root.transform());
    canvas.AddComponent<eng::Canvas>().sortingOrder = 999;
    auto& label = w.CreateGameObject("AdStatus", &canvas.transform());
    auto& rect = label.AddComponent<eng::UIRect>();
    rect.anchoredPosition = {0, -1380};
    rect.sizeDelta = {1240, 60};
    auto& text = label.AddComponent<eng::UIText>();
    text.fontSize = 28;
    text.color = {1, 1, 1, 0.8f};
    const char* show = std::getenv("CATS_AD_STATUS");
    // Unset, empty and "0" all hide the line. Just the canvas is switched off; the adapter sits on
    // the root and keeps running.
    canvas.SetActive(show && *show && std::string(show) != "0");
    w.DontDestroyOnLoad(root);
    auto& adapter = root.AddComponent<PlayVexaAdn>();
    adapter.testtext = eng::Ref<eng::UIText>(&text);
}
