#pragma once
// The rewarded-video advertising platform, as the game's adapter sees it: initialisation with
// a configuration and a privacy controller, runtime permissions, rewarded-video ads that load
// and show with listeners, and the upload of user actions. The platform may call its listeners
// back on any thread. LocalAdPlatform is our own implementation of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng::ads {

struct AdConfig {
    int32_t mediaId = 0;
    std::string mediaName;
    std::string mediaKey;  // secret: never logged nor shown
    bool debugLog = false;
    std::string mediaVersion;
    std::string channel;
    std::string clientId;
};

// The platform asks the game these questions; the game's answers are its privacy choices.
class PrivacyController {
public:
    virtual ~PrivacyController() = default;
    virtual bool CanUseLocation() = 0;
    virtual std::optional<Vector2> GetVexaAdLocation() = 0;
    virtual bool CanUsePhoneState() = 0;
    virtual std::string GetDevImei() = 0;
    virtual bool CanUseWifiState() = 0;
    virtual bool CanUseWriteExternal() = 0;
    virtual std::optional<std::string> GetDevOaid() = 0;
    virtual bool Alist() = 0;
    virtual bool CanUseAndroidId() = 0;
    virtual std::optional<std::string> ProvideCustomer() = 0;
};

class RewardVideoAd;

class RewardVideoAdLoadListener {
public:
    virtual ~RewardVideoAdLoadListener() = default;
    virtual void OnError(int code, std::optional<std::string> message) = 0;
    virtual void OnRewardVideoAdCached(RewardVideoAd& ad) = 0;
    virtual void OnRewardVideoAdLoad(RewardVideoAd& ad) = 0;
};

class RewardVideoInteractionListener {
public:
    virtual ~RewardVideoInteractionListener() = default;
    virtual void OnAdShow(RewardVideoAd& ad) = 0;
    virtual void OnAdClose(RewardVideoAd& ad) = 0;
    virtual void OnVideoComplete(RewardVideoAd& ad) = 0;
    virtual void OnVideoError(RewardVideoAd& ad) = 0;
    virtual void OnRewardVerify(RewardVideoAd& ad, bool rewardVerify, int rewardAmount, const std::string& rewardName,
                                int code, const std::string& msg) = 0;
    virtual void OnSkippedVideo(RewardVideoAd& ad) = 0;
    virtual void OnAdClick(RewardVideoAd& ad) = 0;
    virtual void OnAdValidShow(RewardVideoAd& ad) = 0;
};

struct AdRequest {
    int32_t adSpaceId = 0;
    std::string extraData;
    std::string rewardName;
    int rewardAmount = 0;
    std::string userId;
};

class RewardVideoAd {
public:
    virtual ~RewardVideoAd() = default;
    virtual void SetLoadListener(std::shared_ptr<RewardVideoAdLoadListener> l) = 0;
    virtual void LoadAd() = 0;
    virtual void SetInteractionListener(std::shared_ptr<RewardVideoInteractionListener> l) = 0;
    virtual void ShowAd() = 0;
    virtual void Dispose() = 0;
    virtual std::string AdTypeText() const = 0;
};

struct UserAction {
    int actionType = 0;
    int64_t actionTimeMs = 0;
    int amount = 0;
    int winStatus = 0;
};

class UserActionCallback {
public:
    virtual ~UserActionCallback() = default;
    virtual void OnSuccess() = 0;
    virtual void OnError(int code, const std::string& message) = 0;
};

class AdPlatform {
public:
    virtual ~AdPlatform() = default;
    virtual void Init(const AdConfig& config, std::shared_ptr<PrivacyController> privacy) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void RequestPermissionIfNecessary() = 0;
    virtual std::shared_ptr<RewardVideoAd> CreateRewardVideoAd(const AdRequest& request) = 0;
    virtual void UploadUserActions(std::vector<UserAction> actions, std::shared_ptr<UserActionCallback> cb) = 0;
    // Called once per frame on the main thread: lets a platform that works on the game's
    // clock deliver what is due.
    virtual void Pump() {}

    // The platform of the run (set by the host; the local platform unless replaced).
    static AdPlatform& Current();
    static void SetCurrent(std::shared_ptr<AdPlatform> p);
};

}  // namespace eng::ads
