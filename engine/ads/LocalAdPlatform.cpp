/*
 * Plays rewarded ads locally by turning loads, shows and uploads into tasks with a due time, then
 * reporting to the listeners when those tasks run. Schedule() puts tasks in one queue, which
 * WorkerLoop() empties in threaded mode and Pump() otherwise. An ad has to load before it can be
 * shown; Show() puts it in showing_, and EndVideo() takes it out again and queues the closing
 * callbacks. The queue is shared under mu_, which is released while a task runs, so callbacks may
 * schedule more work.
 */
#include "engine/ads/LocalAdPlatform.h"

#include <algorithm>
#include <chrono>

#include "engine/ads/LocalAdOverlay.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace eng::ads {

namespace {
// The steady clock never jumps back, so a change of the system time cannot stretch or cut short a
// delay.
double SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
std::shared_ptr<AdPlatform>& CurrentPlatform() {
    static std::shared_ptr<AdPlatform> p;
    return p;
}
}  // namespace

// The first call without a platform set makes a default one, which is not threaded: its callbacks
// wait for Pump(). After SetCurrent(nullptr) the next call makes a fresh one.
AdPlatform& AdPlatform::Current() {
    auto& p = CurrentPlatform();
    if (!p) p = std::make_shared<LocalAdPlatform>();
    return *p;
}
void AdPlatform::SetCurrent(std::shared_ptr<AdPlatform> p) { CurrentPlatform() = std::move(p); }

// An ad holds its platform weakly, so it may outlive it; loading and showing then do nothing. The
// listeners are guarded by mu_ and the flags are atomic because load tasks may run on the worker
// thread while the game uses the ad.
class LocalRewardVideoAd : public RewardVideoAd, public std::enable_shared_from_this<LocalRewardVideoAd> {
public:
    LocalRewardVideoAd(std::weak_ptr<LocalAdPlatform> p, AdRequest r) : platform_(std::move(p)), request_(std::move(r)) {}
    void SetLoadListener(std::shared_ptr<RewardVideoAdLoadListener> l) override {
        std::lock_guard<std::mutex> lock(mu_);
        load_ = std::move(l);
    }
    void SetInteractionListener(std::shared_ptr<RewardVideoInteractionListener> l) override {
        std::lock_guard<std::mutex> lock(mu_);
        interaction_ = std::move(l);
    }
    void LoadAd() override {
        auto p = platform_.lock();
        if (!p) return;
        p->loadCalls_++;
        // The failure settings are read now rather than when the task runs, and failNextLoad is
        // cleared at once, so exactly this load fails even if another is started before it
        // finishes.
        const bool fail = p->settings_.failNextLoad;
        const bool noMessage = p->settings_.loadErrorWithoutMessage;
        p->settings_.failNextLoad = false;
        // The task holds the ad weakly: an ad dropped or disposed of before the delay is over gets
        // no callback.
        std::weak_ptr<LocalRewardVideoAd> self = shared_from_this();
        p->Schedule(p->settings_.loadDelay, [self, fail, noMessage] {
            auto ad = self.lock();
            if (!ad || ad->disposed_) return;
            // The listener is looked up at delivery, so one set after LoadAd() still counts. With
            // none set by then, loaded_ stays false and a later show ends in OnVideoError.
            auto l = ad->loadListener();
            if (!l) return;
            if (fail) {
                l->OnError(40020, noMessage ? std::nullopt : std::optional<std::string>("无可用广告"));
                return;
            }
            ad->loaded_ = true;
            l->OnRewardVideoAdLoad(*ad);
            l->OnRewardVideoAdCached(*ad);
        });
    }
    void ShowAd() override {
        if (auto p = platform_.lock()) p->Show(shared_from_this());
    }
    // Only sets the flag: a pending load reports nothing and a later show fails, but a video
    // already on screen runs on.
    void Dispose() override { disposed_ = true; }
    std::string AdTypeText() const override { return "RewardVideo"; }

    // Hands out a copy made under the lock, so the callback runs without mu_ held and the listener
    // stays alive until it returns.
    std::shared_ptr<RewardVideoAdLoadListener> loadListener() {
        std::lock_guard<std::mutex> lock(mu_);
        return load_;
    }
    std::shared_ptr<RewardVideoInteractionListener> interactionListener() {
        std::lock_guard<std::mutex> lock(mu_);
        return interaction_;
    }
    bool loaded() const { return loaded_; }
    bool disposed() const { return disposed_; }
    const AdRequest& request() const { return request_; }

private:
    std::weak_ptr<LocalAdPlatform> platform_;
    AdRequest request_;
    std::mutex mu_;
    std::shared_ptr<RewardVideoAdLoadListener> load_;
    std::shared_ptr<RewardVideoInteractionListener> interaction_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> disposed_{false};
};

LocalAdPlatform::LocalAdPlatform(Settings s) : settings_(s) {
    // The thread starts in the constructor's body, when all members exist. It is started only
    // here, so threaded has to be chosen before construction.
    if (settings_.threaded) worker_ = std::thread([this] { WorkerLoop(); });
}

LocalAdPlatform::~LocalAdPlatform() {
    {
        // stop_ is set under the lock so that the worker cannot miss it between testing it and
        // going to sleep. Tasks still queued at that point are dropped; one that is running is
        // waited for by the join.
        std::lock_guard<std::mutex> lock(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void LocalAdPlatform::Schedule(double delay, std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mu_);
    // The due time must come from the same clock the runner compares it with: WorkerLoop() uses
    // SteadyNow(), Pump() the unscaled game time.
    const double now = settings_.threaded ? SteadyNow() : Time::unscaledTimeAsDouble();
    // seq_ settles ties, so tasks due at the same moment run in the order they were scheduled.
    tasks_.push_back({now + std::max(0.0, delay), seq_++, std::move(fn)});
    // Wakes the worker even if it sleeps towards a later task, so that it picks the earliest
    // again.
    cv_.notify_all();
}

void LocalAdPlatform::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mu_);
    while (!stop_) {
        if (tasks_.empty()) {
            cv_.wait(lock);
            continue;
        }
        auto it = std::min_element(tasks_.begin(), tasks_.end(),
                                   [](const Task& a, const Task& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
        const double now = SteadyNow();
        if (it->due > now) {
            // Sleeps at most until the earliest task is due, then looks again from the top, since
            // an earlier task or a stop may have come in.
            cv_.wait_for(lock, std::chrono::duration<double>(it->due - now));
            continue;
        }
        // The task leaves the vector before the lock is released; Schedule() may reallocate tasks_
        // meanwhile, which would leave the iterator dangling.
        Task t = std::move(*it);
        tasks_.erase(it);
        // Counts the task as running, so that Drain() does not take an empty queue for finished
        // work while a callback is still busy.
        running_++;
        lock.unlock();
        t.fn();  // the platform's callbacks run here, on the worker thread
        lock.lock();
        running_--;
        cv_.notify_all();
    }
}

void LocalAdPlatform::Drain() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return stop_ || (tasks_.empty() && running_ == 0); });
}

void LocalAdPlatform::Pump() {
    if (settings_.threaded) return;
    // Due tasks in order of time, then of scheduling; a task may schedule more.
    for (int guard = 0; guard < 1000; ++guard) {
        Task t;
        {
            std::lock_guard<std::mutex> lock(mu_);
            if (tasks_.empty()) return;
            auto it = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
                return a.due < b.due || (a.due == b.due && a.seq < b.seq);
            });
            // The small tolerance absorbs rounding in the sum of time and delay.
            if (it->due > Time::unscaledTimeAsDouble() + 1e-9) return;
            t = std::move(*it);
            tasks_.erase(it);
        }
        // Runs outside the lock, because Schedule() takes the same non-recursive mutex.
        t.fn();
    }
}

void LocalAdPlatform::Init(const AdConfig& config, std::shared_ptr<PrivacyController> privacy) {
    initCalls_++;
    {
        std::lock_guard<std::mutex> lock(mu_);
        lastConfig_ = config;
    }
    // The local platform asks its privacy questions as a real one would, and keeps nothing.
    if (privacy) {
        (void)privacy->CanUseLocation();
        (void)privacy->CanUsePhoneState();
    }
    if (initialized_) return;
    // Capturing this is sound here: the destructor joins the worker before the members go, and
    // without a worker tasks run only from Pump().
    Schedule(settings_.initDelay, [this] { initialized_ = true; });
}

std::shared_ptr<RewardVideoAd> LocalAdPlatform::CreateRewardVideoAd(const AdRequest& request) {
    // The platform must be owned by a shared_ptr; otherwise weak_from_this() is empty and the ad's
    // LoadAd() and ShowAd() do nothing.
    return std::make_shared<LocalRewardVideoAd>(weak_from_this(), request);
}

void LocalAdPlatform::UploadUserActions(std::vector<UserAction> actions, std::shared_ptr<UserActionCallback> cb) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        // The actions are recorded even when the upload is set to fail. Unlike failNextLoad,
        // failUpload stays on until it is changed.
        uploads_.push_back(actions);
    }
    const bool fail = settings_.failUpload;
    Schedule(0.1, [cb, fail] {
        if (!cb) return;
        if (fail)
            cb->OnError(500, "upload refused");
        else
            cb->OnSuccess();
    });
}

std::vector<std::vector<UserAction>> LocalAdPlatform::uploads() const {
    std::lock_guard<std::mutex> lock(mu_);
    return uploads_;
}

AdConfig LocalAdPlatform::lastConfig() const {
    std::lock_guard<std::mutex> lock(mu_);
    return lastConfig_;
}

void LocalAdPlatform::Show(std::shared_ptr<LocalRewardVideoAd> ad) {
    showCalls_++;
    auto l = ad->interactionListener();
    // A failed show returns before it touches showing_, so a video already on screen carries on.
    if (!ad->loaded() || ad->disposed() || settings_.failVideo) {
        settings_.failVideo = false;
        Schedule(0, [ad, l] {
            if (l) l->OnVideoError(*ad);
        });
        return;
    }
    // This has to come before showing_ is set, since EndVideo() empties it and closes the
    // overlays. The old ad's skip and close callbacks are also queued first, and so arrive before
    // the new ad's OnAdShow.
    if (showing_) EndVideo(false);  // one video at a time: a new show replaces the old one
    showing_ = ad;
    shownFor_ = 0;
    // Without a world there is no overlay to count down; the video then lasts until OverlayTick(),
    // CompleteVideo() or SkipVideo() is called from elsewhere.
    if (World::HasCurrent()) LocalAdOverlay::Open(weak_from_this(), settings_.videoSeconds, settings_.skipAfter);
    Schedule(0, [ad, l] {
        if (!l) return;
        l->OnAdShow(*ad);
        l->OnAdValidShow(*ad);
    });
}

bool LocalAdPlatform::VideoShowing() const { return static_cast<bool>(showing_); }

void LocalAdPlatform::OverlayTick(float realDt) {
    if (!showing_) return;
    shownFor_ += realDt;
    // With 30 s and ticks of 0.5 s, the 60th tick ends the video as watched.
    if (shownFor_ >= settings_.videoSeconds) EndVideo(true);
}

void LocalAdPlatform::CompleteVideo() {
    if (showing_) EndVideo(true);
}

// Does not check skipAfter, which is only handed to the overlay: a call here skips at any moment.
void LocalAdPlatform::SkipVideo() {
    if (showing_) EndVideo(false);
}

// Needs a video in showing_; the callers check that. showing_ is emptied before the overlays
// close, so a call back into SkipVideo() or CompleteVideo() from there would find nothing to end.
void LocalAdPlatform::EndVideo(bool watched) {
    auto ad = std::move(showing_);
    showing_.reset();
    LocalAdOverlay::CloseAll();
    auto l = ad->interactionListener();
    const AdRequest req = ad->request();
    Schedule(0, [ad, l, watched, req] {
        if (!l) return;
        if (watched) {
            // A watched video reports completion, then the reward, then the close; a skipped one
            // reports the skip and the close, with no reward call.
            l->OnVideoComplete(*ad);
            l->OnRewardVerify(*ad, true, req.rewardAmount, req.rewardName, 0, "");
        } else {
            l->OnSkippedVideo(*ad);
        }
        l->OnAdClose(*ad);
    });
}

}  // namespace eng::ads
