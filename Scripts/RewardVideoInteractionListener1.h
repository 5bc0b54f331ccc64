#pragma once
// Interaction listener attached to an ad before it is shown. Runs on the platform's thread and
// posts everything to the adapter's main-thread queue, where the reward raises GetAdnReward.
#include <memory>

#include "Scripts/AdCallbackQueue.h"
#include "engine/ads/AdPlatform.h"
#include "engine/core/Ref.h"

class PlayVexaAdn;

class RewardVideoInteractionListener1 : public eng::ads::RewardVideoInteractionListener {
public:
    RewardVideoInteractionListener1(eng::Ref<PlayVexaAdn> e, std::shared_ptr<AdCallbackQueue> q)
        : example(std::move(e)), queue_(std::move(q)) {}
    eng::Ref<PlayVexaAdn> example;

    void OnAdShow(eng::ads::RewardVideoAd& ad) override;
    void OnAdClose(eng::ads::RewardVideoAd& ad) override;
    void OnVideoComplete(eng::ads::RewardVideoAd& ad) override;
    void OnVideoError(eng::ads::RewardVideoAd& ad) override;
    void OnRewardVerify(eng::ads::RewardVideoAd& ad, bool rewardVerify, int rewardAmount, const std::string& rewardName,
                        int code, const std::string& msg) override;
    void OnSkippedVideo(eng::ads::RewardVideoAd& ad) override;
    void OnAdClick(eng::ads::RewardVideoAd& ad) override;
    void OnAdValidShow(eng::ads::RewardVideoAd& ad) override;

private:
    void Status(const std::string& text);
    std::shared_ptr<AdCallbackQueue> queue_;
};
