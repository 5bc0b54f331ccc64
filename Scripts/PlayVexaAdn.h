#pragma once
// PlayVexaAdn: the adapter between the event hub and the rewarded-video platform. PlayAdn(0)
// initialises the platform, PlayAdn(1) loads a video, PlayAdn(2) plays it (at most once per
// 0.5 s of real time) and uploads the user-action record; a verified reward raises
// GetAdnReward. One adapter serves the whole run: it survives scene changes, subscribes when
// it is created and never unsubscribes.
//
// The platform may call back on any thread. Every callback is handed over to the main thread
// (AdCallbackQueue, drained each frame) and only there touches the status label or raises hub
// events; the status texts still say on which thread the platform's callback itself ran.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "Scripts/AdCallbackQueue.h"
#include "engine/ads/AdPlatform.h"
#include "engine/core/Behaviour.h"
#include "engine/render/UI.h"

class PlayVexaAdn : public eng::Behaviour {
    ENGINE_COMPONENT(PlayVexaAdn)
public:
    PlayVexaAdn();
    PlayVexaAdn(const PlayVexaAdn& o);

    eng::Ref<eng::UIText> testtext;  // status line of the adapter
    const std::int32_t PORTRAIT_REWARD_ID;
    std::shared_ptr<eng::ads::RewardVideoAd> _vexaRewardAd;
    static inline std::atomic<std::thread::id> mainThreadId{};
    bool isPlaying = false;
    void ForEachRef(eng::RefVisitor& v) override { v(testtext); }

    void Awake() override;
    void Update() override;

    void OnPlayAdn(std::int32_t i);
    void Init();
    void RequestPermission();
    void LoadRewardVideoAd();
    void PlayRewardVideoAd();
    void OnClickUserActionButton();
    eng::Routine CanPlay();

    // Main thread: the status line (and the log).
    void SetStatus(const std::string& text);
    const std::string& status() const { return status_; }
    const std::shared_ptr<AdCallbackQueue>& queue() const { return queue_; }
    static bool OnMainThread() { return std::this_thread::get_id() == mainThreadId.load(); }

    // Creates the one adapter of the run if there is none (scenes call it while they build).
    static void EnsureExists(eng::World& w);
    // Composite format: {0}, {1}... replaced by the arguments in order.
    static std::string Format(std::string f, std::initializer_list<std::string> args);

private:
    eng::Routine LoadWhenReady();
    std::shared_ptr<AdCallbackQueue> queue_ = std::make_shared<AdCallbackQueue>();
    std::string status_;
};
