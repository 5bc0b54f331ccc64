// The rewarded-video adapter against the local platform on the game's clock: requests,
// statuses, the play lock, the user-action record and the reward reaching the hub.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Scripts/AdSettings.h"
#include "Scripts/EventHandler.h"
#include "Scripts/PlayVexaAdn.h"
#include "Scripts/RewardVideoInteractionListener1.h"
#include "engine/ads/LocalAdPlatform.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace {

// The same constant is put into the environment, compared with the configuration the platform
// receives, and searched for in the log, so the three uses cannot drift apart.
const char* kSecretKey = "K3yThatMustNeverBeSeenInALogOrStatusLine0123456789abcdefghijklm";
// The settings are read once per run, from the environment among others.
const bool kEnvSet = [] {
    // Runs during static initialisation, before main and so before the first test can make the
    // adapter read its settings. The last argument, 1, replaces a value already present in the
    // environment, so a developer's own setting cannot change the result.
    setenv("CATS_AD_MEDIA_KEY", kSecretKey, 1);
    return true;
}();

// Stands in for the game's receiver of the reward event. The hub is given its address, so it has
// to stay in place until it is unsubscribed.
struct RewardCounter {
    int rewards = 0;
    void OnReward() { ++rewards; }
};

// Sets up one run: platform, host, scene with the adapter, and a subscribed reward counter. Tests
// drive the adapter through CallPlayAdn, where 0 initialises, 1 loads and 2 plays, and move time
// on with Run.
struct AdFixture {
    std::shared_ptr<eng::ads::LocalAdPlatform> platform;
    std::unique_ptr<eng::HeadlessHost> host;
    RewardCounter counter;

    // The platform is made current before the scene is built, so the adapter finds it from its
    // first frame. The log is cleared after that frame, so searches see only lines written
    // afterwards.
    explicit AdFixture(eng::ads::LocalAdPlatform::Settings s = Quick()) {
        platform = std::make_shared<eng::ads::LocalAdPlatform>(s);
        eng::ads::AdPlatform::SetCurrent(platform);
        eng::SceneManager::Register("AdTest", [](eng::World& w) { PlayVexaAdn::EnsureExists(w); });
        host = std::make_unique<eng::HeadlessHost>();
        host->LoadScene("AdTest");
        host->RunFrames(1);
        eng::Log::Clear();
        EventHandler::GetAdnReward.Subscribe<&RewardCounter::OnReward>(&counter);
    }
    // Tears down in reverse: the counter leaves the hub before it is destroyed, and the world goes
    // while the platform is still current, so nothing in it outlives the platform it used.
    ~AdFixture() {
        EventHandler::GetAdnReward.Unsubscribe<&RewardCounter::OnReward>(&counter);
        host.reset();
        eng::ads::AdPlatform::SetCurrent(nullptr);
    }
    // Short delays in seconds. The waits in the tests are chosen to exceed them: 0.2 s covers an
    // initialisation of 0.1 s, and 0.4 s covers a load of 0.2 s.
    static eng::ads::LocalAdPlatform::Settings Quick() {
        eng::ads::LocalAdPlatform::Settings s;
        s.initDelay = 0.1;
        s.loadDelay = 0.2;
        return s;
    }
    PlayVexaAdn& adapter() { return *host->world().FindObjectOfType<PlayVexaAdn>(); }
    void Run(double s) { host->RunSeconds(s); }
    // Brings the adapter to the point where a play request can start a video: initialise, wait,
    // load, wait. A failed ASSERT here returns from this helper, not from the calling test.
    void Ready() {
        EventHandler::CallPlayAdn(0);
        Run(0.2);
        EventHandler::CallPlayAdn(1);
        Run(0.4);
        ASSERT_TRUE(adapter()._vexaRewardAd);
    }
    // Returns the position of the first line equal to the whole text, or -1 if there is none.
    // Comparing two positions tells which message was logged first.
    int IndexOfLog(const std::string& text) const {
        const auto& lines = eng::Log::Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

// The third request also shows that a dropped request does not restart the lock: at 0.6 s it is
// only 0.3 s after the dropped one, yet it starts a video.
TEST(AdAdapter, PlayRequestsWithinHalfASecondStartOneVideo) {
    AdFixture f;
    f.Ready();
    EventHandler::CallPlayAdn(2);
    EXPECT_EQ(f.platform->showCalls(), 1);
    EXPECT_EQ(f.platform->uploads().size(), 1u);
    f.Run(0.3);
    EventHandler::CallPlayAdn(2);  // 0.3 s after the first: dropped
    EXPECT_EQ(f.platform->showCalls(), 1);
    EXPECT_EQ(f.platform->uploads().size(), 1u);
    f.Run(0.3);
    EventHandler::CallPlayAdn(2);  // 0.6 s after the first: a new video
    EXPECT_EQ(f.platform->showCalls(), 2);
    EXPECT_EQ(f.platform->uploads().size(), 2u);
}

TEST(AdAdapter, LoadBeforeInitialisationInitialisesWaitsAndLoads) {
    AdFixture f;
    EventHandler::CallPlayAdn(1);
    EXPECT_EQ(f.platform->permissionRequests(), 0);
    // Both messages are already in the log when the call returns, with no frame run in between:
    // the load request notes the missing initialisation, then performs it at once.
    int need = f.IndexOfLog("VexaAd need Chushihua.");
    int init = f.IndexOfLog("Chushihua over");
    ASSERT_GE(need, 0);
    EXPECT_GT(init, need);
    EXPECT_FALSE(f.adapter()._vexaRewardAd) << "no ad before the platform reports being initialised";
    // Initialisation takes 0.1 s and the load that waits for it 0.2 s, so 0.6 s is enough for both
    // without a second request from the test.
    f.Run(0.6);
    ASSERT_TRUE(f.adapter()._vexaRewardAd);
    EXPECT_GE(f.IndexOfLog("RewardVideo素材 Load 完毕! ad != null: True Thread On MainThread: True"), 0);
    EXPECT_EQ(f.adapter().status(), "RewardVideo素材 Cached 完毕! ad != null: True Thread On MainThread: True");
}

// The two cases differ in what is logged: before initialisation the request is dropped silently,
// afterwards it leaves a message. Each block has its own fixture, so the second starts
// uninitialised.
TEST(AdAdapter, PlayWithoutAVideoOrBeforeInitialisation) {
    {
        AdFixture f;
        EventHandler::CallPlayAdn(2);  // before initialisation: nothing at all
        f.Run(1);
        EXPECT_EQ(f.IndexOfLog("[Kestro::AD] 未加载好视频,无法播放!"), -1);
        EXPECT_EQ(f.platform->showCalls(), 0);
        EXPECT_EQ(f.counter.rewards, 0);
    }
    {
        AdFixture f;
        EventHandler::CallPlayAdn(0);
        f.Run(0.3);
        EventHandler::CallPlayAdn(2);  // initialised, nothing loaded
        f.Run(1);
        EXPECT_GE(f.IndexOfLog("[Kestro::AD] 未加载好视频,无法播放!"), 0);
        EXPECT_EQ(f.platform->showCalls(), 0);
        EXPECT_EQ(f.counter.rewards, 0);
    }
}

TEST(AdAdapter, WatchedVideoRewardsSkippedOneDoesNot) {
    AdFixture f;
    f.Ready();
    EventHandler::CallPlayAdn(2);
    f.Run(0.1);
    EXPECT_GE(f.IndexOfLog("[Kestro::AD] RewardVideo OnAdShow"), 0);
    EXPECT_GE(f.IndexOfLog("[Kestro::AD] RewardVideo OnAdValidShow"), 0);
    ASSERT_NE(f.host->world().Find("AdOverlay"), nullptr) << "the video shows in the game window";
    // Together with the 0.1 s above this puts the video at about 6.1 s, past the 5 s before the
    // skip button appears and well short of the end.
    f.Run(6);
    ASSERT_TRUE(f.host->Tap("AdSkipButton")) << "the skip button is there after 5 s";
    f.Run(0.2);
    EXPECT_EQ(f.counter.rewards, 0);
    EXPECT_EQ(f.host->world().Find("AdOverlay"), nullptr);
    EXPECT_GT(f.IndexOfLog("[Kestro::AD] RewardVideo OnAdClose"), f.IndexOfLog("[Kestro::AD] RewardVideo OnSkippedVideo"));

    // A new video is loaded before the second play. The counter is not reset, so a final count of
    // 1 means the skipped video added nothing, even late.
    EventHandler::CallPlayAdn(1);
    f.Run(0.4);
    EventHandler::CallPlayAdn(2);
    f.Run(30.5);  // watched to the end, in real time
    EXPECT_EQ(f.counter.rewards, 1);
    EXPECT_GE(f.IndexOfLog("[Kestro::AD] RewardVideo OnRewardVerify rewardVerify: True rewardAmount: 5000 "
                           "rewardName: 猫粮 code: 0 msg: "),
              0);
}

TEST(AdAdapter, UnverifiedRewardStillRaisesGetAdnReward) {
    AdFixture f;
    f.Ready();
    // A listener built by hand on the adapter and its queue lets the test deliver a verification
    // result of its own choosing, here a refusal with code 7, without playing a video.
    RewardVideoInteractionListener1 listener(eng::Ref<PlayVexaAdn>(&f.adapter()), f.adapter().queue());
    listener.OnRewardVerify(*f.adapter()._vexaRewardAd, false, 0, "猫粮", 7, "not verified");
    EXPECT_EQ(f.counter.rewards, 0) << "handed over to the main thread, raised at the next frame";
    f.Run(0.05);
    EXPECT_EQ(f.counter.rewards, 1);
    EXPECT_EQ(f.adapter().status(),
              "[Kestro::AD] RewardVideo OnRewardVerify rewardVerify: False rewardAmount: 0 rewardName: 猫粮 code: 7 msg: "
              "not verified");
}

TEST(AdAdapter, LoadErrorWithoutMessagePrintsNull) {
    AdFixture f;
    // Set on the running platform before the load is requested. The test never clears the failure,
    // yet its second load succeeds, so it applies to one load.
    f.platform->settings().failNextLoad = true;
    f.platform->settings().loadErrorWithoutMessage = true;
    EventHandler::CallPlayAdn(0);
    f.Run(0.2);
    EventHandler::CallPlayAdn(1);
    f.Run(0.4);
    EXPECT_GE(f.IndexOfLog("加载激励视频错误! 错误 code: 40020 message: NULL"), 0);
    EXPECT_EQ(f.adapter().status(), "error load");
    EventHandler::CallPlayAdn(1);  // the next request loads again
    f.Run(0.4);
    EXPECT_EQ(f.adapter().status(), "RewardVideo素材 Cached 完毕! ad != null: True Thread On MainThread: True");
}

TEST(AdAdapter, UserActionRecordAndPrivacyAnswersAndTheSecretKey) {
    AdFixture f;
    f.Ready();
    EventHandler::CallPlayAdn(2);
    f.Run(0.3);
    auto uploads = f.platform->uploads();
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].size(), 3u);
    // One play uploads a batch of three records whose values follow from their position: type 0,
    // amount 0, status 0; then 1, 1000, 1; then 2, 2000, 0.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(uploads[0][k].actionType, k);
        EXPECT_EQ(uploads[0][k].amount, k * 1000);
        EXPECT_EQ(uploads[0][k].winStatus, k % 2);
        EXPECT_EQ(uploads[0][k].actionTimeMs, eng::Clock::UtcNowMillis()) << "the run's clock, in milliseconds";
    }
    EXPECT_EQ(f.adapter().status(), "Upload success");
    // The configuration reaches the platform, with its key, which no log line shows.
    EXPECT_EQ(f.platform->lastConfig().mediaKey, kSecretKey);
    EXPECT_EQ(f.platform->lastConfig().mediaVersion, "1");
    EXPECT_TRUE(f.platform->lastConfig().debugLog);
    for (auto& l : eng::Log::Lines()) EXPECT_EQ(l.text.find(kSecretKey), std::string::npos) << l.text;
}

TEST(AdAdapter, SettingsComeFromTheDataFolderFileAndTheEnvironment) {
    std::string dir = ::testing::TempDir() + "/ads-settings";
    std::system(("mkdir -p " + dir).c_str());
    FILE* fp = std::fopen((dir + "/ads.json").c_str(), "w");
    std::fputs("{\"mediaId\": 1234567, \"channel\": \"local\", \"adSpaceId\": 7654321, \"clientId\": \"abc\"}", fp);
    std::fclose(fp);
    AdSettings s = AdSettings::Load(dir);
    EXPECT_EQ(s.config.mediaId, 1234567);
    EXPECT_EQ(s.config.channel, "local");
    EXPECT_EQ(s.adSpaceId, 7654321);
    EXPECT_EQ(s.config.mediaKey, kSecretKey) << "the environment wins";
    // A folder without a settings file is not an error: loading still returns settings, with the
    // ad space left at 0.
    AdSettings none = AdSettings::Load(dir + "/missing");
    EXPECT_EQ(none.adSpaceId, 0);
}
