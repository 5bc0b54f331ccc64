// The platform calls back on its own worker thread; the reward must reach the game on the
// main thread. Built also with ThreadSanitizer (script/test), which catches any access of the
// game from the worker.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "Scripts/EventHandler.h"
#include "Scripts/PlayVexaAdn.h"
#include "engine/ads/LocalAdPlatform.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"

namespace {
// Stands for the store: it changes plain state, without locks, when a reward comes.
struct Store {
    int food = 0;
    std::thread::id rewardedOn;
    void OnGetAdnReward() {
        food += 5000;
        rewardedOn = std::this_thread::get_id();
    }
};
}  // namespace

TEST(AdThreads, RewardFromTheWorkerThreadReachesTheStoreOnTheMainThread) {
    eng::ads::LocalAdPlatform::Settings s;
    s.threaded = true;
    s.initDelay = 0.01;
    s.loadDelay = 0.01;
    auto platform = std::make_shared<eng::ads::LocalAdPlatform>(s);
    eng::ads::AdPlatform::SetCurrent(platform);
    eng::SceneManager::Register("AdThreads", [](eng::World& w) { PlayVexaAdn::EnsureExists(w); });
    Store store;
    EventHandler::GetAdnReward.Subscribe<&Store::OnGetAdnReward>(&store);
    {
        eng::HeadlessHost host;
        host.LoadScene("AdThreads");
        auto* adapter = host.world().FindObjectOfType<PlayVexaAdn>();
        ASSERT_NE(adapter, nullptr);
        EventHandler::CallPlayAdn(0);
        EventHandler::CallPlayAdn(1);
        // The load waits for the worker to finish initialising.
        for (int i = 0; i < 200 && !adapter->_vexaRewardAd; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            host.Step();
        }
        ASSERT_TRUE(adapter->_vexaRewardAd);
        platform->Drain();
        host.Step();
        EXPECT_EQ(adapter->status(), "RewardVideo素材 Cached 完毕! ad != null: True Thread On MainThread: False")
            << "the status still tells where the platform called back";
        for (int round = 0; round < 3; ++round) {
            host.RunSeconds(0.6);  // past the play lock
            EventHandler::CallPlayAdn(2);
            platform->CompleteVideo();
            platform->Drain();
            EXPECT_EQ(store.food, round * 5000) << "nothing reaches the store off the main thread";
            host.Step();
            EXPECT_EQ(store.food, (round + 1) * 5000);
            EXPECT_EQ(store.rewardedOn, std::this_thread::get_id());
            EventHandler::CallPlayAdn(1);
            for (int i = 0; i < 50; ++i) {
                platform->Drain();
                host.Step();
            }
        }
    }
    EventHandler::GetAdnReward.Unsubscribe<&Store::OnGetAdnReward>(&store);
    eng::ads::AdPlatform::SetCurrent(nullptr);
}
