#pragma once
// LocalAdPlatform: our own rewarded-video platform behind the AdPlatform interface. It plays a
// "video" as an overlay in the game window: a 30 s countdown, a skip button after 5 s. A video
// watched to the end verifies its reward; a skipped one does not.
//
// Two ways of running: threaded (the desktop: initialisation, loads and the callbacks after a
// video happen on a worker thread after real delays, as an outside SDK would do it), or on
// the game's clock (headless runs and tests: everything is delivered by Pump() on the main
// thread when its delay of real game time has passed, so runs repeat exactly). Delays,
// failures and the way of running are settable.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/ads/AdPlatform.h"

namespace eng::ads {

class LocalRewardVideoAd;

class LocalAdPlatform : public AdPlatform, public std::enable_shared_from_this<LocalAdPlatform> {
public:
    struct Settings {
        bool threaded = false;
        double initDelay = 0.3;   // seconds until initialisation completes
        double loadDelay = 0.5;   // seconds until a load finishes
        float videoSeconds = 30;  // length of a video
        float skipAfter = 5;      // the skip button appears after this long
        bool failNextLoad = false;
        bool loadErrorWithoutMessage = false;
        bool failVideo = false;   // the next shown video fails
        bool failUpload = false;
    };

    explicit LocalAdPlatform(Settings s);
    LocalAdPlatform() : LocalAdPlatform(Settings{}) {}
    ~LocalAdPlatform() override;

    void Init(const AdConfig& config, std::shared_ptr<PrivacyController> privacy) override;
    bool IsInitialized() const override { return initialized_.load(); }
    void RequestPermissionIfNecessary() override { permissionRequests_++; }
    std::shared_ptr<RewardVideoAd> CreateRewardVideoAd(const AdRequest& request) override;
    void UploadUserActions(std::vector<UserAction> actions, std::shared_ptr<UserActionCallback> cb) override;
    void Pump() override;

    Settings& settings() { return settings_; }  // main thread only

    // The video on screen, if any: finish it as watched to the end, or skip it.
    bool VideoShowing() const;
    void CompleteVideo();
    void SkipVideo();
    // Called by the overlay as its countdown runs (real time).
    void OverlayTick(float realDt);

    // What happened, for tests.
    int initCalls() const { return initCalls_; }
    int loadCalls() const { return loadCalls_; }
    int showCalls() const { return showCalls_; }
    int permissionRequests() const { return permissionRequests_; }
    std::vector<std::vector<UserAction>> uploads() const;
    AdConfig lastConfig() const;
    // Waits until the worker has nothing left to do (threaded mode; tests).
    void Drain();

private:
    friend class LocalRewardVideoAd;
    void Schedule(double delay, std::function<void()> fn);
    void Show(std::shared_ptr<LocalRewardVideoAd> ad);
    void EndVideo(bool watched);
    void WorkerLoop();

    Settings settings_;
    std::atomic<bool> initialized_{false};
    int initCalls_ = 0, loadCalls_ = 0, showCalls_ = 0;
    std::atomic<int> permissionRequests_{0};
    mutable std::mutex mu_;  // guards the worker queue, uploads and lastConfig
    std::condition_variable cv_;
    struct Task {
        double due;  // steady seconds (threaded) or unscaled game seconds
        unsigned long long seq;
        std::function<void()> fn;
    };
    std::vector<Task> tasks_;
    unsigned long long seq_ = 0;
    int running_ = 0;
    bool stop_ = false;
    std::thread worker_;
    std::vector<std::vector<UserAction>> uploads_;
    AdConfig lastConfig_;
    // The video on screen (main thread).
    std::shared_ptr<LocalRewardVideoAd> showing_;
    float shownFor_ = 0;
};

}  // namespace eng::ads
