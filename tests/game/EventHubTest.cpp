// The event hub: who is called, how often and in which order; unsubscribing the right
// subscription; changes during a raise; subscribing from several threads while raising; scene
// controllers that are gone; and the trace line of every raise.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/EventHandler.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Trace.h"

namespace {

using Log = std::vector<std::string>;

// A plain listener (not a scene object); every call is written down as "<who>.<operation>".
struct Ear {
    std::string who;
    // Not owned: NewEar points it at the fixture's log. OnCancel dereferences it unchecked, so an
    // ear has to have it set before it is subscribed.
    Log* log = nullptr;
    std::function<void()> onCancel;  // run inside OnCancel, after the note

    void OnCancel(std::int32_t i) {
        log->push_back(who + ".OnCancel(" + std::to_string(i) + ")");
        // An empty std::function throws when called, and most ears have no callback. The note
        // above is already written, so a callback that unsubscribes its own ear still leaves a
        // record of the call.
        if (onCancel) onCancel();
    }
    // Same signature as OnCancel, so a handler for it differs from an OnCancel handler on the same
    // ear by the member function alone.
    void OnCancelToo(std::int32_t i) { log->push_back(who + ".OnCancelToo(" + std::to_string(i) + ")"); }
};

// Every test leaves the hub as it found it.
class Hub : public ::testing::Test {
protected:
    // Later counts are compared with this baseline instead of zero, so a subscription that was
    // there beforehand does not upset a test.
    void SetUp() override { before_ = EventHandler::Cancel.Count(); }
    // Runs while ears_ still holds the ears. The hub is given their raw addresses, so a test has
    // to unsubscribe what it subscribed before the fixture is destroyed.
    void TearDown() override { EXPECT_EQ(EventHandler::Cancel.Count(), before_); }
    // Each ear has its own heap allocation, so the returned reference, and the address handed to
    // the hub, stay valid when a later NewEar makes the vector grow.
    Ear& NewEar(const std::string& who) {
        ears_.push_back(std::make_unique<Ear>());
        ears_.back()->who = who;
        ears_.back()->log = &log;
        return *ears_.back();
    }
    Log log;

private:
    int before_ = 0;
    std::vector<std::unique_ptr<Ear>> ears_;
};

TEST_F(Hub, RaiseWithoutSubscribersDoesNothing) {
    const int before = EventHandler::Cancel.Count();
    EventHandler::CallCancel(1);
    EventHandler::CallSpawnTool();
    EventHandler::CallDisappear({1, 2, 0}, false);
    EXPECT_EQ(EventHandler::Cancel.Count(), before);
    EXPECT_TRUE(log.empty());
}

// The order a, b, a is chosen so that the call log shows which of a's two entries an unsubscribe
// removed.
TEST_F(Hub, EachSubscriptionIsCalledInOrderAndUnsubscribeTakesOutTheLastOfTheSameObject) {
    Ear& a = NewEar("a");
    Ear& b = NewEar("b");
    EventHandler::Cancel.Subscribe<&Ear::OnCancel>(&a);
    EventHandler::Cancel.Subscribe<&Ear::OnCancel>(&b);
    EventHandler::Cancel.Subscribe<&Ear::OnCancel>(&a);
    EventHandler::CallCancel(3);
    EXPECT_EQ(log, (Log{"a.OnCancel(3)", "b.OnCancel(3)", "a.OnCancel(3)"}));

    // Another object's same operation, and the same object's other operation, are not a's.
    Ear& c = NewEar("c");
    // Both calls must change nothing: c was never subscribed, and a was subscribed with another
    // member function. An entry matches when object and member function both agree, so the next
    // raise still makes three calls.
    EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&c);
    EventHandler::Cancel.Unsubscribe<&Ear::OnCancelToo>(&a);
    log.clear();
    EventHandler::CallCancel(0);
    EXPECT_EQ(log, (Log{"a.OnCancel(0)", "b.OnCancel(0)", "a.OnCancel(0)"}));

    // The last of a's two subscriptions goes: a is now called once, before b.
    EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&a);
    log.clear();
    EventHandler::CallCancel(0);
    // From a, b, a the last a is gone. Had the first been removed, the log would read b, a
    // instead.
    EXPECT_EQ(log, (Log{"a.OnCancel(0)", "b.OnCancel(0)"}));
    auto hs = EventHandler::Cancel.Handlers();
    // Stops the test before the indexing below: with fewer than two entries the unsigned size() -
    // 2 would wrap round to a huge index.
    ASSERT_GE(hs.size(), 2u);
    // Indexed from the end because new subscriptions are appended, so entries older than this test
    // would stand in front of a and b.
    EXPECT_TRUE(hs[hs.size() - 2] == Handler<std::int32_t>::Of<&Ear::OnCancel>(&a));
    EXPECT_TRUE(hs[hs.size() - 1] == Handler<std::int32_t>::Of<&Ear::OnCancel>(&b));

    EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&a);
    EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&a);  // no longer subscribed: nothing
    log.clear();
    EventHandler::CallCancel(2);
    EXPECT_EQ(log, (Log{"b.OnCancel(2)"}));
    EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&b);
}

TEST_F(Hub, ChangesMadeDuringARaiseCountFromTheNextRaise) {
    Ear& a = NewEar("a");
    Ear& b = NewEar("b");
    Ear& late = NewEar("late");
    // a takes itself out and brings in `late`; b was in the list read at the start.
    a.onCancel = [&] {
        // Both changes happen in the middle of a raise. The hub must neither skip b because a has
        // left nor call `late` in the same raise.
        EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&a);
        EventHandler::Cancel.Subscribe<&Ear::OnCancel>(&late);
    };
    EventHandler::Cancel.Subscribe<&Ear::OnCancel>(&a);
    EventHandler::Cancel.Subscribe<&Ear::OnCancel>(&b);
    EventHandler::CallCancel(0);
    // The list was a, b when the raise began, and exactly those two are called.
    EXPECT_EQ(log, (Log{"a.OnCancel(0)", "b.OnCancel(0)"}));
    log.clear();
    EventHandler::CallCancel(1);
    // Now the list is b, late: a's entry is gone, and `late` was appended after b.
    EXPECT_EQ(log, (Log{"b.OnCancel(1)", "late.OnCancel(1)"}));
    // a took itself out in its callback, so two subscriptions are left to remove.
    EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&b);
    EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&late);
}

TEST_F(Hub, TwoThreadsSubscribingAtOnceBothLand) {
    Ear& a = NewEar("a");
    Ear& b = NewEar("b");
    const int before = EventHandler::Cancel.Count();
    for (int round = 0; round < 2000; ++round) {
        // A fresh starting gate for each round. Both threads hold it by reference, which is fine
        // because they are joined before the round ends.
        std::atomic<int> ready{0};
        auto subscribe = [&](Ear* e) {
            ready.fetch_add(1);
            // Spins instead of sleeping, so that both threads leave the loop at nearly the same
            // moment and their Subscribe calls are likely to overlap.
            while (ready.load() < 2) {
            }
            EventHandler::Cancel.Subscribe<&Ear::OnCancel>(e);
        };
        std::thread ta(subscribe, &a);
        std::thread tb(subscribe, &b);
        ta.join();
        tb.join();
        auto hs = EventHandler::Cancel.Handlers();
        // If both threads copied the same old list and each stored its own extended copy, one
        // subscription would be lost and the size would be before + 1.
        ASSERT_EQ(static_cast<int>(hs.size()), before + 2) << "round " << round;
        // Counted by identity, not by position, since either thread may get in first. One of each
        // also rules out a list holding the same ear twice.
        int as = 0, bs = 0;
        for (auto& h : hs) {
            as += h == Handler<std::int32_t>::Of<&Ear::OnCancel>(&a);
            bs += h == Handler<std::int32_t>::Of<&Ear::OnCancel>(&b);
        }
        ASSERT_EQ(as, 1) << "round " << round;
        ASSERT_EQ(bs, 1) << "round " << round;
        // Back to the baseline, or the next round would find more than before + 2 entries.
        EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&a);
        EventHandler::Cancel.Unsubscribe<&Ear::OnCancel>(&b);
    }
    EXPECT_EQ(EventHandler::Cancel.Count(), before);
}

// Listeners that only count, safe to call from any thread.
struct Counter {
    // Atomic because the raising thread adds to it, and in the final loop the main thread raises
    // and reads it too.
    std::atomic<int> calls{0};
    void OnCancel(std::int32_t) { calls.fetch_add(1); }
};

TEST_F(Hub, SubscribingAndUnsubscribingWhileAnotherThreadRaisesIsSafeAndFreesEveryOldList) {
    // Run under the sanitizer build, this catches a list freed while a raise still reads it.
    constexpr int kWorkers = 3;
    std::vector<std::unique_ptr<Counter>> counters;
    // Filled before a thread starts and not resized afterwards, so the workers can index the
    // vector without a lock.
    for (int i = 0; i < kWorkers; ++i) counters.push_back(std::make_unique<Counter>());
    const int before = EventHandler::Cancel.Count();
    std::atomic<bool> stop{false};
    std::atomic<long> raises{0};
    std::thread raiser([&] {
        while (!stop.load()) {
            EventHandler::Cancel.Raise(7);
            raises.fetch_add(1);
        }
    });
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            Counter* c = counters[static_cast<size_t>(w)].get();
            // Not before the raiser is under way: on a busy machine it might otherwise get no
            // turn until every worker is done, and nothing would be raised meanwhile.
            while (raises.load() == 0) std::this_thread::yield();
            // Each pass adds the same handler twice and removes it twice, for a net change of
            // zero. That makes 4 x 2000 = 8000 list changes per worker, plus the lasting
            // subscription after the loop.
            for (int i = 0; i < 2000; ++i) {
                EventHandler::Cancel.Subscribe<&Counter::OnCancel>(c);
                EventHandler::Cancel.Subscribe<&Counter::OnCancel>(c);
                EventHandler::Cancel.Unsubscribe<&Counter::OnCancel>(c);
                EventHandler::Cancel.Unsubscribe<&Counter::OnCancel>(c);
            }
            EventHandler::Cancel.Subscribe<&Counter::OnCancel>(c);
        });
    for (auto& t : workers) t.join();
    // Set after the workers are joined, so raises go on for as long as the list is changing.
    stop = true;
    // From here on the main thread is alone with the hub, so the counts below are stable.
    raiser.join();
    EXPECT_GT(raises.load(), 0);
    // Each worker leaves exactly its last subscription behind.
    auto hs = EventHandler::Cancel.Handlers();
    EXPECT_EQ(static_cast<int>(hs.size()), before + kWorkers);
    for (int w = 0; w < kWorkers; ++w) {
        Counter* c = counters[static_cast<size_t>(w)].get();
        // Guarantees a call for counter w even if the raiser stopped before seeing its last
        // subscription: w is still listed here and is removed two lines further on.
        EventHandler::Cancel.Raise(1);
        EXPECT_GT(c->calls.load(), 0);
        EventHandler::Cancel.Unsubscribe<&Counter::OnCancel>(c);
    }
    EXPECT_EQ(EventHandler::Cancel.Count(), before);
    // Checked after the joins and the last unsubscribe, when no raise can still be reading an old
    // list.
    EXPECT_EQ(hub_detail::RetiredCount(), 0) << "every replaced list is freed once nobody reads";
}

// A scene controller in the manner of the real ones: subscribes before its first frame and
// unsubscribes when destroyed. `forgetful` skips the unsubscribe.
class Controller : public eng::Behaviour {
    ENGINE_COMPONENT(Controller)
public:
    // Shared, so that the test can read the log after the world and its controllers are gone. The
    // default gives a controller somewhere to write until the scene builder swaps in the test's
    // log.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    bool forgetful = false;
    void Start() override { EventHandler::Cancel.Subscribe<&Controller::OnCancel>(this); }
    void OnDestroy() override {
        if (!forgetful) EventHandler::Cancel.Unsubscribe<&Controller::OnCancel>(this);
    }
    void OnCancel(std::int32_t i) { log->push_back(name() + ":" + std::to_string(i)); }
};

TEST_F(Hub, ADestroyedSceneControllerNoLongerReceives) {
    auto log = std::make_shared<Log>();
    // The builder captures the shared pointer by value, so it keeps the log alive itself, however
    // long it stays registered.
    eng::SceneManager::Register("HubPlay", [log](eng::World& w) {
        auto& tidy = w.CreateGameObject("Tidy").AddComponent<Controller>();
        tidy.log = log;
        auto& sloppy = w.CreateGameObject("Sloppy").AddComponent<Controller>();
        sloppy.log = log;
        sloppy.forgetful = true;
    });
    eng::SceneManager::Register("HubElsewhere", [](eng::World& w) { w.CreateGameObject("Nothing"); });
    const int before = EventHandler::Cancel.Count();
    {
        eng::HeadlessHost host;
        host.LoadScene("HubPlay");
        // Start does the subscribing, so frames have to run before the raise can reach the
        // controllers.
        host.RunFrames(2);
        EventHandler::CallCancel(0);
        EXPECT_EQ(*log, (Log{"Tidy:0", "Sloppy:0"}));
        EXPECT_EQ(EventHandler::Cancel.Count(), before + 2);

        eng::SceneManager::LoadScene("HubElsewhere");
        host.RunFrames(2);
        // The scene change has to be complete before the next raise means anything, so the test
        // stops here if the old object is still found.
        ASSERT_EQ(host.world().Find("Tidy"), nullptr);
        log->clear();
        EventHandler::CallCancel(1);
        EXPECT_TRUE(log->empty()) << "neither the tidy nor the forgetful controller is reached";
        // Tidy's entry left through OnDestroy. Sloppy's is still counted, but the raise passes
        // over it because its object is gone.
        EXPECT_EQ(EventHandler::Cancel.Count(), before + 1) << "only the forgetful one is still listed";
    }
    EventHandler::CallCancel(1);  // its object is freed by now: still nobody is called
    EXPECT_TRUE(log->empty());
    auto hs = EventHandler::Cancel.Handlers();
    ASSERT_FALSE(hs.empty());
    EXPECT_FALSE(hs.back().Alive());
    // Removes by handler value, since there is no longer a Controller whose address could be
    // given. Sloppy's entry is the last one because nothing was subscribed after it.
    EventHandler::Cancel.Unsubscribe(hs.back());
    EXPECT_EQ(EventHandler::Cancel.Count(), before);
}

// Payload listener for every event.
struct All {
    Log log;
    void Cancel(std::int32_t i) { log.push_back("Cancel " + std::to_string(i)); }
    void SpawnTool() { log.push_back("SpawnTool"); }
    void PlaySound(std::int32_t i) { log.push_back("PlaySound " + std::to_string(i)); }
    void Disappear(eng::Vector3 v, bool b) {
        // std::to_string prints six decimals, so 1.5 becomes "1.500000" and 0.1f becomes
        // "0.100000", hiding the float's rounding error.
        log.push_back("Disappear " + std::to_string(v.x) + " " + std::to_string(v.y) + " " +
                      std::to_string(v.z) + (b ? " true" : " false"));
    }
    void PlayAdn(std::int32_t i) { log.push_back("PlayAdn " + std::to_string(i)); }
    void GetAdnReward() { log.push_back("GetAdnReward"); }
    // z is left out of this note; the traced JSON in the test below covers it.
    void CollectThing(eng::Vector3 v) {
        log.push_back("CollectThing " + std::to_string(v.x) + " " + std::to_string(v.y));
    }
};

// Does not use the Hub fixture, so nothing checks for leftovers except the test itself. One
// listener takes all seven events, so a raise that reached a second event would show up as an
// extra note.
TEST(HubEvents, EveryRaiseCarriesItsPayloadToSubscribersAndIntoTheTrace) {
    All all;
    EventHandler::Cancel.Subscribe<&All::Cancel>(&all);
    EventHandler::SpawnTool.Subscribe<&All::SpawnTool>(&all);
    EventHandler::PlaySound.Subscribe<&All::PlaySound>(&all);
    EventHandler::Disappear.Subscribe<&All::Disappear>(&all);
    EventHandler::PlayAdn.Subscribe<&All::PlayAdn>(&all);
    EventHandler::GetAdnReward.Subscribe<&All::GetAdnReward>(&all);
    EventHandler::CollectThing.Subscribe<&All::CollectThing>(&all);

    std::vector<nlohmann::json> lines;
    // The sink writes to the local `lines`, so it has to be taken off before the test returns.
    eng::Trace::SetSink([&](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); });
    struct Case {
        std::function<void()> raise;
        std::string heard;
        nlohmann::json traced;
    };
    const std::vector<Case> cases = {
        {[] { EventHandler::CallCancel(1); }, "Cancel 1", {{"ev", "Cancel"}, {"i", 1}}},
        {[] { EventHandler::CallSpawnTool(); }, "SpawnTool", {{"ev", "SpawnTool"}}},
        {[] { EventHandler::CallPlaySound(2); }, "PlaySound 2", {{"ev", "PlaySound"}, {"i", 2}}},
        {[] {
             EventHandler::CallDisappear({1.5f, -2.25f, 0}, true);
         },
         "Disappear 1.500000 -2.250000 0.000000 true",
         {{"ev", "Disappear"}, {"x", 1.5}, {"y", -2.25}, {"z", 0}, {"b", true}}},
        {[] {
             // 0.1f widened to double is about 0.1000000015, which does not equal the 0.1 expected
             // below. The trace must therefore write the short decimal form of the float.
             EventHandler::CallDisappear({0.1f, 0, 0}, false);
         },
         "Disappear 0.100000 0.000000 0.000000 false",
         {{"ev", "Disappear"}, {"x", 0.1}, {"y", 0}, {"z", 0}, {"b", false}}},
        {[] { EventHandler::CallPlayAdn(0); }, "PlayAdn 0", {{"ev", "PlayAdn"}, {"i", 0}}},
        {[] { EventHandler::CallGetAdnReward(); }, "GetAdnReward", {{"ev", "GetAdnReward"}}},
        {[] {
             // The JSON library compares integers and floating-point numbers by value, so 3
             // expected here matches a traced 3 or 3.0.
             EventHandler::CallCollectThing({3, 4, 0});
         },
         "CollectThing 3.000000 4.000000",
         {{"ev", "CollectThing"}, {"x", 3}, {"y", 4}, {"z", 0}}},
    };
    for (const auto& c : cases) {
        all.log.clear();
        lines.clear();
        c.raise();
        EXPECT_EQ(all.log, (Log{c.heard}));
        // Exactly one line per raise, and a guard for lines[0] below.
        ASSERT_EQ(lines.size(), 1u) << c.heard;
        nlohmann::json payload = lines[0];
        // These three vary from run to run, so they are checked for presence and then dropped.
        // What remains is compared as a whole, so an unexpected extra key fails too.
        for (const char* k : {"t", "rt", "frame"}) {
            EXPECT_TRUE(payload.contains(k)) << c.heard;
            payload.erase(k);
        }
        EXPECT_EQ(payload, c.traced) << c.heard;
    }
    eng::Trace::SetSink(nullptr);

    EventHandler::Cancel.Unsubscribe<&All::Cancel>(&all);
    EventHandler::SpawnTool.Unsubscribe<&All::SpawnTool>(&all);
    EventHandler::PlaySound.Unsubscribe<&All::PlaySound>(&all);
    EventHandler::Disappear.Unsubscribe<&All::Disappear>(&all);
    EventHandler::PlayAdn.Unsubscribe<&All::PlayAdn>(&all);
    EventHandler::GetAdnReward.Unsubscribe<&All::GetAdnReward>(&all);
    EventHandler::CollectThing.Unsubscribe<&All::CollectThing>(&all);
    // An absolute zero, not a baseline: it also fails if an earlier test in the same process left
    // a Disappear subscription behind.
    EXPECT_EQ(EventHandler::Disappear.Count(), 0);
}

}  // namespace
