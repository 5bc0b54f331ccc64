// Creation order, scene switches, copies and removal: the object model the game builds on.
#include <functional>

#include "tests/engine/EngineFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

using namespace enginetest;
using eng::GameObject;
using eng::Ref;

TEST(Lifecycle, SceneObjectsAllAwakeBeforeFirstStartAndStartBeforeUpdate) {
    // Shared ownership: the scene builder keeps its own share, so components can go on noting for
    // as long as the scene lives.
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([j](eng::World& w) {
        for (const char* n : {"A", "B"}) {
            // The journal is attached only after AddComponent returns, yet Awake is expected in
            // it: while a scene is being built, Awake has to wait until the builder has set its
            // components up.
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
    // Drops what the first object noted, so that the list below holds the copy's entries alone.
    j->clear();
    GameObject& copy = s.world().Instantiate(original);
    EXPECT_EQ(copy.name(), "P(Clone)");
    // No frame has run since Instantiate. The entries also show that the copy has the journal
    // before its Awake, since nothing here hands it one.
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
        // The keeper notes into the same journal, so its absence from the list expected after the
        // switch proves that it was neither disabled nor destroyed.
        w.DontDestroyOnLoad(keep);
    });
    s.Frames(1);
    j->clear();
    eng::SceneManager::LoadScene("Second");
    EXPECT_TRUE(j->empty()) << "the switch waits for the end of the frame";
    s.Frames(1);
    // New has no Start here: the switch comes at the end of the frame, and Start belongs to the
    // next one.
    EXPECT_EQ(*j, (std::vector<std::string>{"Old:OnDisable", "Old:OnDestroy", "New:Awake", "New:OnEnable"}));
    EXPECT_NE(s.world().Find("Keeper"), nullptr);
    EXPECT_EQ(s.world().Find("Old"), nullptr);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Second");
}

TEST(Lifecycle, AsyncLoadIsHeldBackUntilActivationIsAllowed) {
    eng::SceneManager::Register("Later", [](eng::World& w) { w.CreateGameObject("LaterObject"); });
    Scene s([](eng::World& w) { w.CreateGameObject("First"); });
    auto op = eng::SceneManager::LoadSceneAsync("Later");
    // Has to be set before a frame runs, while the load has had no chance to activate.
    op->allowSceneActivation = false;
    s.Frames(30);
    // 0.9 is where a finished but held load waits; the last tenth is the activation itself, so
    // isDone stays false and the old scene stays up.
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
    // After the frame below, the references g and child dangle; from there on only the handles may
    // be asked.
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
    // The 0.8 counts in scaled seconds: two host seconds at scale 0 add nothing, 0.7 at scale 1
    // leaves the object alive, and a further 0.15 makes 0.85 and removes it.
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
    // Deactivated before the component is added, so that its Awake does not run.
    inactive.SetActive(false);
    inactive.AddComponent<Recorder>().journal = j;
    s.world().Destroy(active);
    // A second request for the same object in the same frame must not bring a second OnDestroy.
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
    // Only the parent is switched, yet the child drops out of both searches and gets its OnDisable
    // within this call, with no frame between.
    parent->SetActive(false);
    EXPECT_EQ(s.world().Find("Kid"), nullptr);
    EXPECT_EQ(s.world().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(j->back(), "Kid:OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(j->back(), "Kid:OnEnable");
    // Coming back to life repeats OnEnable but not Awake.
    EXPECT_EQ(Count(j, "Kid:Awake"), 1);
}

namespace {

// Notes "<object>.<label>:<pass>" for the three frame passes it takes; `onUpdate` runs inside
// its Update, after the note.
class PassNote : public eng::Behaviour {
    ENGINE_COMPONENT(PassNote)
public:
    // Must be set before the first pass reaches the component, because Note dereferences it
    // unchecked.
    Journal journal;
    std::string label;
    std::function<void(PassNote&)> onUpdate;
    void FixedUpdate() override { Note("Fixed"); }
    void Update() override {
        Note("Update");
        // The action runs last since it may destroy this component: nothing after it may touch a
        // member, and the copy keeps the running closure alive.
        if (auto act = onUpdate) act(*this);  // a copy: the action may replace itself
    }
    void LateUpdate() override { Note("Late"); }
    // Gives entries such as "O.2:Update"; the object's name is read at the time of the call, so a
    // copy's entries start with "A(Clone)".
    void Note(const std::string& pass) { journal->push_back(name() + "." + label + ":" + pass); }
};

// A component that takes no pass at all, between the ones that do.
class Inert : public eng::Component {
    ENGINE_COMPONENT(Inert)
};

// Fills in journal and label after the component exists, so it can be used in a scene builder or
// in the middle of a pass, as long as the new note is not called before this returns.
PassNote& AddNote(GameObject& g, const Journal& j, std::string label) {
    auto& n = g.AddComponent<PassNote>();
    n.journal = j;
    n.label = std::move(label);
    return n;
}

// The entries of one pass, in the order they were noted.
std::vector<std::string> OfPass(const Journal& j, const std::string& pass) {
    std::vector<std::string> out;
    // The length is compared first because the subtraction after it is unsigned and would wrap for
    // an entry shorter than the pass name.
    for (auto& e : *j)
        if (e.size() > pass.size() && e.compare(e.size() - pass.size(), pass.size(), pass) == 0)
            out.push_back(e);
    return out;
}

}  // namespace

TEST(FramePasses, CallOrderIsCreationOrderOfObjectsThenOrderOfComponents) {
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([j](eng::World& w) {
        auto& a = w.CreateGameObject("A");
        AddNote(a, j, "1");
        a.AddComponent<Inert>();
        auto& b = w.CreateGameObject("B");
        b.AddComponent<Inert>();
        AddNote(b, j, "1");
    });
    s.Frames(1);
    // During play: a component joins the older object A, a copy of A comes last, B gains one.
    GameObject& a = *s.world().Find("A");
    // Added after B's first note, yet expected to run before it: the object's age decides first,
    // and the component's place in the object second.
    AddNote(a, j, "2");
    // Copied after A got its second note, so the clone carries both, with their labels and
    // journal. B's second note is added later still and must run before them, as B is the older
    // object.
    s.world().Instantiate(a);
    AddNote(*s.world().Find("B"), j, "2");
    s.Frames(1);  // the newcomers start in this frame
    // Leaves out the frame in which the newcomers start, so that one settled frame is compared.
    j->clear();
    s.Frames(1);
    const std::vector<std::string> order{"A.1", "A.2", "B.1", "B.2", "A(Clone).1", "A(Clone).2"};
    for (const char* pass : {"Fixed", "Update", "Late"}) {
        std::vector<std::string> want;
        for (auto& o : order) want.push_back(o + ":" + pass);
        // Compares whole lists, so it also demands exactly one call of each pass in the frame,
        // FixedUpdate included.
        EXPECT_EQ(OfPass(j, pass), want) << pass;
    }
}

TEST(FramePasses, ChangesDuringAPassReachOnlyTheComponentsTheyConcern) {
    // Each case: object O carries the notes 1, 2, 3; note 2's Update does something to O.
    struct Case {
        const char* what;
        // Runs inside note 2's Update, after that call was noted; this is why O.2 appears in the
        // act's frame even when note 2 removes itself. It stays in place for the next frame unless
        // it clears or replaces itself.
        std::function<void(PassNote&)> act;
        std::vector<std::string> updates;  // this frame's Update calls on O
        std::vector<std::string> next;     // the next frame's
    };
    const std::vector<Case> cases{
        {"removes note 1, already called: note 3 still runs",
         [](PassNote& n) {
             // In the next frame the action runs again, and entry 0 is then note 2 itself: it has
             // noted its Update by that time, and note 3 must still get its turn.
             eng::World::Current().DestroyImmediate(*n.gameObject().GetComponents<PassNote>()[0]);
         },
         {"O.1:Update", "O.2:Update", "O.3:Update"},
         {"O.2:Update", "O.3:Update"}},
        {"removes itself at once: note 3 still runs",
         [](PassNote& n) { eng::World::Current().DestroyImmediate(n); },
         {"O.1:Update", "O.2:Update", "O.3:Update"},
         {"O.1:Update", "O.3:Update"}},
        {"disables note 3, then it is enabled again for the next frame",
         [](PassNote& n) {
             auto notes = n.gameObject().GetComponents<PassNote>();
             notes[2]->SetEnabled(!notes[2]->IsEnabled());
             // Replaces the running action. In the next frame note 2 enables note 3 before the
             // pass gets there, so note 3 is expected in that same pass.
             n.onUpdate = [](PassNote& m) { m.gameObject().GetComponents<PassNote>()[2]->SetEnabled(true); };
         },
         {"O.1:Update", "O.2:Update"},
         {"O.1:Update", "O.2:Update", "O.3:Update"}},
        {"deactivates its object: nothing after it runs",
         [](PassNote& n) { n.gameObject().SetActive(false); },
         {"O.1:Update", "O.2:Update"},
         {}},
        {"adds note 4: it runs from the frame after its Start",
         [](PassNote& n) {
             // The component list grows while the pass is walking it: the newcomer must neither
             // run in this pass nor disturb note 3.
             AddNote(n.gameObject(), n.journal, "4");
             // Makes the action a single one; otherwise the next frame would add yet another note.
             n.onUpdate = nullptr;
         },
         {"O.1:Update", "O.2:Update", "O.3:Update"},
         {"O.1:Update", "O.2:Update", "O.3:Update", "O.4:Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j = std::make_shared<std::vector<std::string>>();
        Scene s([j](eng::World& w) {
            auto& o = w.CreateGameObject("O");
            for (const char* l : {"1", "2", "3"}) AddNote(o, j, l);
        });
        // A plain frame first, so that the notes have had their Start and the act meets a settled
        // object.
        s.Frames(1);
        j->clear();
        // Index 1 is note 2: one neighbour has already been called when it acts, and one is still
        // to come.
        s.world().Find("O")->GetComponents<PassNote>()[1]->onUpdate = c.act;
        s.Frames(1);
        EXPECT_EQ(OfPass(j, "Update"), c.updates);
        j->clear();
        s.Frames(1);
        // The fourth case's object is inactive now; the others' notes say what stayed.
        EXPECT_EQ(OfPass(j, "Update"), c.next);
    }
}

TEST(FramePasses, ChangesDuringAPassToLaterObjectsCountInThatPass) {
    // Objects in creation order: O, whose note 1 acts once in its Update; Q, holding the
    // child P (notes 1 and 2); Shelf, inactive. Each case says which Update calls follow O's
    // in the frame of the act and in the next one. The pass keeps what it decides by beside
    // its entries: each change must reach them before the pass gets to P.
    struct Case {
        const char* what;
        // Called from O's Update before the pass reaches Q or P. It may destroy p, so p must not
        // be used after such a call.
        std::function<void(GameObject& q, GameObject& p, GameObject& shelf)> act;
        std::vector<std::string> updates;
        std::vector<std::string> next;
    };
    // The calls that follow O's when nothing is lost; cases that undo their own change must come
    // back to exactly this.
    const std::vector<std::string> all{"Q.1:Update", "P.1:Update", "P.2:Update"};
    const std::vector<Case> cases{
        {"deactivates P's parent",
         [](GameObject& q, GameObject&, GameObject&) { q.SetActive(false); },
         {},
         {}},
        {"deactivates P",
         [](GameObject&, GameObject& p, GameObject&) { p.SetActive(false); },
         {"Q.1:Update"},
         {"Q.1:Update"}},
        {"deactivates and at once reactivates P's parent",
         [](GameObject& q, GameObject&, GameObject&) {
             // A flag cleared by the first call and not restored by the second would lose P's
             // calls in this pass.
             q.SetActive(false);
             q.SetActive(true);
         },
         all, all},
        {"moves P under the inactive shelf",
         [](GameObject&, GameObject& p, GameObject& shelf) { p.transform().SetParent(&shelf.transform()); },
         {"Q.1:Update"},
         {"Q.1:Update"}},
        {"disables P's note 2, then enables it again",
         [](GameObject&, GameObject& p, GameObject&) {
             // Off and on again before the pass arrives: note 2 must keep its place after note 1
             // and be called once.
             p.GetComponents<PassNote>()[1]->SetEnabled(false);
             p.GetComponents<PassNote>()[1]->SetEnabled(true);
         },
         all, all},
        {"disables P's note 1",
         [](GameObject&, GameObject& p, GameObject&) { p.GetComponents<PassNote>()[0]->SetEnabled(false); },
         {"Q.1:Update", "P.2:Update"},
         {"Q.1:Update", "P.2:Update"}},
        {"removes P at once",
         [](GameObject&, GameObject& p, GameObject&) { eng::World::Current().DestroyImmediate(p); },
         {"Q.1:Update"},
         {"Q.1:Update"}},
        {"removes P at the end of the frame",
         [](GameObject&, GameObject& p, GameObject&) { eng::Destroy(p); },
         all,
         {"Q.1:Update"}},
        {"moves P under the inactive shelf and out again",
         [](GameObject&, GameObject& p, GameObject& shelf) {
             p.transform().SetParent(&shelf.transform());
             // P ends as a root object, no longer under Q, and still runs after Q: the order
             // follows creation, not the hierarchy.
             p.transform().SetParent(nullptr);
         },
         all, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j = std::make_shared<std::vector<std::string>>();
        Scene s([j](eng::World& w) {
            // Created first, so its Update comes before the others' and the act precedes all the
            // calls being checked.
            AddNote(w.CreateGameObject("O"), j, "1");
            auto& q = w.CreateGameObject("Q");
            AddNote(q, j, "1");
            auto& p = w.CreateGameObject("P", &q.transform());
            AddNote(p, j, "1");
            AddNote(p, j, "2");
            w.CreateGameObject("Shelf").SetActive(false);
        });
        s.Frames(1);
        j->clear();
        auto act = c.act;
        s.world().Find("O")->GetComponent<PassNote>()->onUpdate = [act](PassNote& n) {
            auto& w = eng::World::Current();
            GameObject* shelf = nullptr;
            // Walks the list of objects because Find passes over inactive ones, and the shelf is
            // inactive.
            for (auto& g : w.objects())
                if (g->name() == "Shelf") shelf = g.get();
            act(*w.Find("Q"), *w.Find("P"), *shelf);
            // Once only: in the next frame Find("P") would give null in the cases that hide or
            // remove P, and the call above dereferences it.
            n.onUpdate = nullptr;
        };
        s.Frames(1);
        // Leaves out O's own entry, which is the same in all the cases, so the tables list only
        // what the act can change.
        auto others = [&] {
            auto u = OfPass(j, "Update");
            std::erase(u, "O.1:Update");
            return u;
        };
        EXPECT_EQ(others(), c.updates);
        j->clear();
        s.Frames(1);
        EXPECT_EQ(others(), c.next);
    }
}

namespace {
// A base that is not first in its type's layout: the Component inside a Shield sits past Mark.
struct Mark {
    virtual ~Mark() = default;
    // Reading 7 through a found pointer shows that it points at the real Mark part; an address
    // taken over without adjustment would read other bytes.
    int mark = 7;
};
// With Mark as the first base, turning a Component pointer into a Guard pointer has to shift the
// address, so the search cannot just reuse the one it holds.
class Guard : public Mark, public eng::Behaviour {
    ENGINE_COMPONENT(Guard)
};
class Shield : public Guard {
    ENGINE_COMPONENT(Shield)
};
class Lamp : public eng::Behaviour {
    ENGINE_COMPONENT(Lamp)
};
}  // namespace

// The search by a base type gives what a cast gives, the same on every later call (the answer
// for each type is kept), for objects of several types in any order.
TEST(Components, FoundByTheirBasesAsACastFindsThem) {
    Scene s([](eng::World&) {});
    auto& shielded = s.world().CreateGameObject("Shielded");
    // Put ahead of the shield, so a search for Guard has to pass a component that does not match,
    // while a search for Behaviour stops here.
    shielded.AddComponent<Lamp>();
    Shield& shield = shielded.AddComponent<Shield>();
    auto& lit = s.world().CreateGameObject("Lit");
    Lamp& lamp = lit.AddComponent<Lamp>();
    auto& guarded = s.world().CreateGameObject("Guarded");
    Guard& guard = guarded.AddComponent<Guard>();
    // The first round works the answers out and the later ones meet the kept answers; both must
    // agree, misses included.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(shielded.GetComponent<Guard>(), static_cast<Guard*>(&shield));
        EXPECT_EQ(shielded.GetComponent<Guard>()->mark, 7);
        EXPECT_EQ(shielded.GetComponent<eng::Behaviour>(), shielded.components()[0].get());
        EXPECT_EQ(lit.GetComponent<Guard>(), nullptr);
        EXPECT_EQ(lit.GetComponent<eng::Behaviour>(), &lamp);
        // Kinship counts in one direction only: a Shield is found as a Guard, but a plain Guard is
        // not found as a Shield.
        EXPECT_EQ(guarded.GetComponent<Shield>(), nullptr);
        EXPECT_EQ(guarded.GetComponent<Guard>(), &guard);
        EXPECT_EQ(shielded.GetComponents<Guard>(), std::vector<Guard*>{&shield});
        // Gathers across objects in the order they were created, and takes in both the exact type
        // and the derived one.
        EXPECT_EQ(s.world().FindObjectsOfType<Guard>(), (std::vector<Guard*>{&shield, &guard}));
    }
}
