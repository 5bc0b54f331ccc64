// The platform's callbacks: each notes on which thread it ran and posts its effect to the
// adapter's main-thread queue.
#include "Scripts/CustomUserAction.h"
#include "Scripts/EventHandler.h"
#include "Scripts/PlayVexaAdn.h"
#include "Scripts/RewardVideoAdLoadListener1.h"
#include "Scripts/RewardVideoInteractionListener1.h"
#include "Scripts/SceneControl/AttemptRecorder.h"
#include "engine/platform/Log.h"

namespace {
// Format takes its arguments as strings, so flags go through here first.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// Both arguments are turned into owned values before posting, because the lambda runs later, when
// the queue is drained. A missing message becomes the text "NULL". The code and message go to the
// log only; the status just says "error load".
void RewardVideoAdLoadListener1::OnError(int code, std::optional<std::string> message) {
    std::string msg = message ? *message : "NULL";
    queue_->Post([code, msg](PlayVexaAdn& a) {
        eng::Log::Error(PlayVexaAdn::Format("加载激励视频错误! 错误 code: {0} message: {1}", {std::to_string(code), msg}));
        a.SetStatus("error load");
    });
}

// The lambda captures the type text and the flag but not the ad, so it does not depend on how long
// the ad object lives. The "ad != null" part is fixed to "True" because a reference always names
// an object.
void RewardVideoAdLoadListener1::OnRewardVideoAdCached(eng::ads::RewardVideoAd& ad) {
    const std::string type = ad.AdTypeText();
    // Sampled here, on the platform's thread. Inside the lambda the answer would describe the
    // draining thread instead.
    const bool onMain = PlayVexaAdn::OnMainThread();
    queue_->Post([type, onMain](PlayVexaAdn& a) {
        a.SetStatus(PlayVexaAdn::Format("{0}素材 Cached 完毕! ad != null: {1} Thread On MainThread: {2}",
                                        {type, "True", TrueFalse(onMain)}));
    });
}

// Works as OnRewardVideoAdCached does, with "Load" in the text; both only report and neither shows
// the ad.
void RewardVideoAdLoadListener1::OnRewardVideoAdLoad(eng::ads::RewardVideoAd& ad) {
    const std::string type = ad.AdTypeText();
    const bool onMain = PlayVexaAdn::OnMainThread();
    queue_->Post([type, onMain](PlayVexaAdn& a) {
        a.SetStatus(PlayVexaAdn::Format("{0}素材 Load 完毕! ad != null: {1} Thread On MainThread: {2}",
                                        {type, "True", TrueFalse(onMain)}));
    });
}

// Shared by the callbacks that do nothing but report. The text is built on the calling thread and
// copied into the lambda; SetStatus runs at the next Drain, in the order of posting.
void RewardVideoInteractionListener1::Status(const std::string& text) {
    queue_->Post([text](PlayVexaAdn& a) { a.SetStatus(text); });
}

void RewardVideoInteractionListener1::OnAdShow(eng::ads::RewardVideoAd& ad) {
    Status(PlayVexaAdn::Format("[Kestro::AD] {0} OnAdShow", {ad.AdTypeText()}));
}
void RewardVideoInteractionListener1::OnAdClose(eng::ads::RewardVideoAd& ad) {
    Status(PlayVexaAdn::Format("[Kestro::AD] {0} OnAdClose", {ad.AdTypeText()}));
}
void RewardVideoInteractionListener1::OnVideoComplete(eng::ads::RewardVideoAd& ad) {
    Status(PlayVexaAdn::Format("[Kestro::AD] {0} OnVideoComplete", {ad.AdTypeText()}));
}
void RewardVideoInteractionListener1::OnVideoError(eng::ads::RewardVideoAd& ad) {
    Status(PlayVexaAdn::Format("[Kestro::AD] {0} OnVideoError", {ad.AdTypeText()}));
}
void RewardVideoInteractionListener1::OnRewardVerify(eng::ads::RewardVideoAd& ad, bool rewardVerify, int rewardAmount,
                                                     const std::string& rewardName, int code, const std::string& msg) {
    // Everything from the ad and the arguments is flattened into one string now, so the posted
    // work needs nothing that belongs to the callback.
    std::string text = PlayVexaAdn::Format(
        "[Kestro::AD] {0} OnRewardVerify rewardVerify: {1} rewardAmount: {2} rewardName: {3} code: {4} msg: {5}",
        {ad.AdTypeText(), TrueFalse(rewardVerify), std::to_string(rewardAmount), rewardName, std::to_string(code), msg});
    // The reward is raised whatever rewardVerify says; the subscribers grant it. While a
    // recorded attempt plays, its own rewards are raised instead, in their frames.
    queue_->Post([text](PlayVexaAdn& a) {
        a.SetStatus(text);
        // Replaying is asked when the work runs, not when the callback came in. A reward posted
        // just before a replay starts but drained during it therefore changes the status and
        // raises nothing.
        if (!AttemptRecorder::Replaying()) EventHandler::CallGetAdnReward();
    });
}
void RewardVideoInteractionListener1::OnSkippedVideo(eng::ads::RewardVideoAd& ad) {
    Status(PlayVexaAdn::Format("[Kestro::AD] {0} OnSkippedVideo", {ad.AdTypeText()}));
}
// Posts its own work instead of calling Status, so that the log line is written together with the
// status.
void RewardVideoInteractionListener1::OnAdClick(eng::ads::RewardVideoAd& ad) {
    std::string text = PlayVexaAdn::Format("[Kestro::AD] {0} OnAdClick", {ad.AdTypeText()});
    queue_->Post([text](PlayVexaAdn& a) {
        a.SetStatus(text);
        eng::Log::Error("RewardVideo click");
    });
}
void RewardVideoInteractionListener1::OnAdValidShow(eng::ads::RewardVideoAd& ad) {
    Status(PlayVexaAdn::Format("[Kestro::AD] {0} OnAdValidShow", {ad.AdTypeText()}));
}

void CustomUserAction::OnSuccess() {
    queue_->Post([](PlayVexaAdn& a) { a.SetStatus("Upload success"); });
}
// The message is a reference, so it is formatted into an owned string before the callback returns.
void CustomUserAction::OnError(int code, const std::string& message) {
    std::string text = PlayVexaAdn::Format("Upload fail code: {0} message: {1}", {std::to_string(code), message});
    queue_->Post([text](PlayVexaAdn& a) { a.SetStatus(text); });
}
