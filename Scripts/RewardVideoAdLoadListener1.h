#pragma once
// Load listener attached to each ad. Runs on the platform's thread: it only notes where it
// ran and posts the work to the adapter's main-thread queue.
#include <memory>

#include "Scripts/AdCallbackQueue.h"
#include "engine/ads/AdPlatform.h"
#include "engine/core/Ref.h"

class PlayVexaAdn;

class RewardVideoAdLoadListener1 : public eng::ads::RewardVideoAdLoadListener {
public:
    RewardVideoAdLoadListener1(eng::Ref<PlayVexaAdn> e, std::shared_ptr<AdCallbackQueue> q)
        : example(std::move(e)), queue_(std::move(q)) {}
    eng::Ref<PlayVexaAdn> example;

    void OnError(int code, std::optional<std::string> message) override;
    void OnRewardVideoAdCached(eng::ads::RewardVideoAd& ad) override;
    void OnRewardVideoAdLoad(eng::ads::RewardVideoAd& ad) override;

private:
    std::shared_ptr<AdCallbackQueue> queue_;
};
