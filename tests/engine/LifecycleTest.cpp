// Creation order, scene switches, copies and removal: the object model the game builds on.
#include "EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

using namespace enginetest;
using eng::GameObject;
using eng::Ref;

TEST(Lifecycle, SceneObjectsAllAwakeBeforeFirstStartAndStartBeforeUpdate) {
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([j](eng::World& w) {
        for (const char* n : {"A", "B"}) {
            auto& r = w.CreateGameObject(n).AddComponent<Recorder>();
            r.journal = j;
            r.noteUpdates = true;
        }
    });
    // Nothing ran Start yet: the scene is built, the first frame has not run.
    EXPECT_EQ(*j, (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
    s.Frames(1);
    EXPECT_EQ(*j, (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A:Start", "B:Start",
                                            "A:Update", "B:Update"}));
}

TEST(Lifecycle, CopyDuringPlayAwakensAtOnceAndStartsNextFrame) {
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([](eng::World&) {});
    auto& original = s.world().CreateGameObject("P");
    original.AddComponent<Recorder>().journal = j;
    j->clear();
    GameObject& copy = s.world().Instantiate(original);
    EXPECT_EQ(copy.name(), "P(Clone)");
    EXPECT_EQ(*j, (std::vector<std::string>{"P(Clone):Awake", "P(Clone):OnEnable"}));
    s.Frames(1);
    EXPECT_EQ(j->back(), "P(Clone):Start");
}

TEST(Lifecycle, SceneSwitchDestroysOldSceneBeforeNewSceneAwakes) {
    Journal j = std::make_shared<std::vector<std::string>>();
    eng::SceneManager::Register("Second", [j](eng::World& w) { w.CreateGameObject("New").AddComponent<Recorder>().journal = j; });
    Scene s([j](eng::World& w) {
        w.CreateGameObject("Old").AddComponent<Recorder>().journal = j;
        auto& keep = w.CreateGameObject("Keeper");
        keep.AddComponent<Recorder>().journal = j;
        w.DontDestroyOnLoad(keep);
    });
    s.Frames(1);
    j->clear();
    eng::SceneManager::LoadScene("Second");
    EXPECT_TRUE(j->empty()) << "the switch waits for the end of the frame";
    s.Frames(1);
    EXPECT_EQ(*j, (std::vector<std::string>{"Old:OnDisable", "Old:OnDestroy", "New:Awake", "New:OnEnable"}));
    EXPECT_NE(s.world().Find("Keeper"), nullptr);
    EXPECT_EQ(s.world().Find("Old"), nullptr);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Second");
}

TEST(Lifecycle, AsyncLoadIsHeldBackUntilActivationIsAllowed) {
    eng::SceneManager::Register("Later", [](eng::World& w) { w.CreateGameObject("LaterObject"); });
    Scene s([](eng::World& w) { w.CreateGameObject("First"); });
    auto op = eng::SceneManager::LoadSceneAsync("Later");
    op->allowSceneActivation = false;
    s.Frames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(s.world().Find("First"), nullptr);
    op->allowSceneActivation = true;
    s.Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(s.world().Find("First"), nullptr);
    EXPECT_NE(s.world().Find("LaterObject"), nullptr);
}

TEST(Lifecycle, UnknownSceneIsLoggedAndIgnored) {
    Scene s([](eng::World& w) { w.CreateGameObject("Stay"); });
    eng::SceneManager::LoadScene("NoSuchScene");
    s.Frames(1);
    EXPECT_NE(s.world().Find("Stay"), nullptr);
    EXPECT_TRUE(eng::Log::Contains("Scene 'NoSuchScene' couldn't be loaded because it has not been added to the build"));
}

TEST(Removal, ReadableUntilEndOfFrameThenGoneForEveryHandle) {
    Scene s([](eng::World&) {});
    auto& g = s.world().CreateGameObject("Doomed");
    auto& child = s.world().CreateGameObject("Child", &g.transform());
    Ref<GameObject> h(&g), hc(&child);
    s.world().Destroy(g);
    ASSERT_TRUE(h) << "still readable in the frame of the call";
    EXPECT_EQ(h->name(), "Doomed");
    EXPECT_TRUE(h->IsPendingDestroy());
    s.Frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc) << "children go with their parent";
    EXPECT_EQ(s.world().Find("Doomed"), nullptr);
}

TEST(Removal, DelayedRemovalCountsScaledTime) {
    Scene s([](eng::World&) {});
    auto& g = s.world().CreateGameObject("Later");
    Ref<GameObject> h(&g);
    s.world().Destroy(g, 0.8f);
    eng::Time::SetTimeScale(0);
    s.host->RunSeconds(2);
    EXPECT_TRUE(h) << "time scale 0 freezes delayed removals";
    eng::Time::SetTimeScale(1);
    s.host->RunSeconds(0.7);
    EXPECT_TRUE(h);
    s.host->RunSeconds(0.15);
    EXPECT_FALSE(h);
}

TEST(Removal, OnDestroyRunsOnceAndOnlyForAwokenComponents) {
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([](eng::World&) {});
    auto& active = s.world().CreateGameObject("Active");
    active.AddComponent<Recorder>().journal = j;
    auto& inactive = s.world().CreateGameObject("Inactive");
    inactive.SetActive(false);
    inactive.AddComponent<Recorder>().journal = j;
    s.world().Destroy(active);
    s.world().Destroy(active);
    s.world().Destroy(inactive);
    s.Frames(2);
    EXPECT_EQ(Count(j, "Active:OnDestroy"), 1);
    EXPECT_EQ(Count(j, "Inactive:OnDestroy"), 0) << "never awoken, so never destroyed as a live behaviour";
}

TEST(Activation, DeactivatedObjectIsNotFoundAndItsChildrenStop) {
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([j](eng::World& w) {
        auto& parent = w.CreateGameObject("Parent");
        auto& child = w.CreateGameObject("Kid", &parent.transform());
        child.AddComponent<Recorder>().journal = j;
    });
    s.Frames(1);
    GameObject* parent = s.world().Find("Parent");
    parent->SetActive(false);
    EXPECT_EQ(s.world().Find("Kid"), nullptr);
    EXPECT_EQ(s.world().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(j->back(), "Kid:OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(j->back(), "Kid:OnEnable");
    EXPECT_EQ(Count(j, "Kid:Awake"), 1);
}
