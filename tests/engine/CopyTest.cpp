// Instantiate: deep copies whose internal references point into the copy.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/EngineFixture.h"
#include "engine/core/Prefab.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/platform/Log.h"

using namespace enginetest;
using eng::GameObject;
using eng::Ref;

namespace {
// Checks what World::Instantiate does with the Ref fields of the components it copies. Small
// behaviours hold references in different shapes and hand them to a visitor through ForEachRef;
// most tests build a tree, instantiate it and compare the copy's references with the objects of
// the new tree, of the old one and of the rest of the scene. A reference into the tree must move
// to the matching copied object, and one to an outside object must stay. A field missing from
// ForEachRef must be logged as an error, so tests that read the log clear it just before copying.
// The last test covers handles alone.
class Linker : public eng::Behaviour {
    ENGINE_COMPONENT(Linker)
public:
    Ref<GameObject> inside;            // a child of the copied tree
    Ref<GameObject> outside;           // an object elsewhere in the scene
    Ref<Linker> peer;                  // a component inside the tree
    std::vector<Ref<GameObject>> list;  // references in a container are redirected too
    int value = 0;
    // A new Ref field in this class has to be added here as well, or its copy keeps naming the
    // original. value is no reference, so it is copied without being listed.
    void ForEachRef(eng::RefVisitor& v) override { v(inside, outside, peer, list); }
};

// A record kept in a list, the way a timer keeps the piece it times.
struct Mark {
    Ref<GameObject> at;
    // Holder passes its whole vector of marks to the visitor; this method is what lets the visitor
    // reach the reference inside each record.
    void ForEachRef(eng::RefVisitor& v) { v(at); }
};

// One field of every shape a component may state.
class Holder : public eng::Behaviour {
    ENGINE_COMPONENT(Holder)
public:
    Ref<GameObject> root;
    Ref<GameObject> gone;
    Ref<GameObject> corners[2];
    std::vector<std::pair<Ref<GameObject>, Ref<Holder>>> pairs;
    std::vector<Mark> marks;
    void ForEachRef(eng::RefVisitor& v) override { v(root, gone, corners, pairs, marks); }
};

// Leaves one of its two fields out of its list.
class Forgetful : public eng::Behaviour {
    ENGINE_COMPONENT(Forgetful)
public:
    Ref<GameObject> stated, unstated;
    void ForEachRef(eng::RefVisitor& v) override { v(stated); }
};

// Looks through the kept log lines for one of level Error whose text contains part; the same text
// at another level does not count, and an empty log gives false. Older lines count too, so a
// caller clears the log before the step it checks.
bool LoggedErrorContaining(const std::string& part) {
    const auto& lines = eng::Log::Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const eng::Log::Line& l) {
        return l.level == eng::Log::Level::Error && l.text.find(part) != std::string::npos;
    });
}
}  // namespace

TEST(Copy, ReferencesInsideTheTreeAreRedirectedOutsideOnesKept) {
    Scene s([](eng::World&) {});
    auto& w = s.world();
    auto& other = w.CreateGameObject("Elsewhere");
    auto& root = w.CreateGameObject("Root");
    root.SetTag("Respawn");
    auto& kid = w.CreateGameObject("Kid", &root.transform());
    kid.transform().SetLocalPosition({1, 0});
    auto& kidLinker = kid.AddComponent<Linker>();
    auto& l = root.AddComponent<Linker>();
    l.inside = &kid;
    l.outside = &other;
    l.peer = &kidLinker;
    // One entry points into the tree and one out of it, so each element has to be judged on its
    // own, not the list as a whole.
    l.list = {Ref<GameObject>(&kid), Ref<GameObject>(&other)};
    l.value = 7;

    GameObject& copy = w.Instantiate(root, eng::Vector3(5, 5), 90);
    auto* cl = copy.GetComponent<Linker>();
    // An ASSERT, not an EXPECT, because the lines below dereference cl.
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(copy.name(), "Root(Clone)");
    EXPECT_EQ(copy.tag(), "Respawn");
    EXPECT_EQ(cl->value, 7);
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copiedKid = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copiedKid.name(), "Kid") << "only the root is renamed";
    EXPECT_EQ(cl->inside.Get(), &copiedKid);
    EXPECT_EQ(cl->outside.Get(), &other);
    // Component references follow as well: the target is the Linker on the copied child, not just
    // any Linker of the copy.
    EXPECT_EQ(cl->peer.Get(), copiedKid.GetComponent<Linker>());
    EXPECT_EQ(cl->list[0].Get(), &copiedKid);
    EXPECT_EQ(cl->list[1].Get(), &other);
    EXPECT_EQ(l.inside.Get(), &kid) << "the original is untouched";
    // Placed where asked, the child keeps its local offset rotated with its parent.
    EXPECT_NEAR(copiedKid.transform().position().x, 5, 1e-4);
    // The child's local offset (1, 0) turned by 90 degrees is (0, 1); added to the root's (5, 5)
    // this gives (5, 6).
    EXPECT_NEAR(copiedKid.transform().position().y, 6, 1e-4);
}

TEST(Copy, EveryShapeOfStatedFieldFollowsTheCopy) {
    Scene s([](eng::World&) {});
    auto& w = s.world();
    auto& other = w.CreateGameObject("Elsewhere");
    auto& root = w.CreateGameObject("Root");
    auto& kid = w.CreateGameObject("Kid", &root.transform());
    auto& kidHolder = kid.AddComponent<Holder>();
    auto& h = root.AddComponent<Holder>();
    h.root = &root;
    h.corners[0] = &kid;
    h.corners[1] = &other;
    // The first pair lies wholly inside the tree; the second joins an outside object with h
    // itself, so the two halves of one pair must be treated separately.
    h.pairs = {{Ref<GameObject>(&kid), Ref<Holder>(&kidHolder)}, {Ref<GameObject>(&other), Ref<Holder>(&h)}};
    h.marks = {{Ref<GameObject>(&other)}, {Ref<GameObject>(&kid)}};
    kidHolder.root = &root;  // a part of the tree that names the tree's root

    eng::Log::Clear();
    GameObject& copy = w.Instantiate(root);
    GameObject& copiedKid = copy.transform().GetChild(0)->gameObject();
    auto* ch = copy.GetComponent<Holder>();
    auto* ckh = copiedKid.GetComponent<Holder>();
    ASSERT_TRUE(ch && ckh);
    EXPECT_EQ(ch->root.Get(), &copy) << "a reference to the root names the copy's root";
    EXPECT_EQ(ckh->root.Get(), &copy);
    EXPECT_EQ(ch->corners[0].Get(), &copiedKid);
    EXPECT_EQ(ch->corners[1].Get(), &other);
    ASSERT_EQ(ch->pairs.size(), 2u);
    EXPECT_EQ(ch->pairs[0].first.Get(), &copiedKid);
    EXPECT_EQ(ch->pairs[0].second.Get(), ckh);
    EXPECT_EQ(ch->pairs[1].first.Get(), &other);
    EXPECT_EQ(ch->pairs[1].second.Get(), ch) << "a component naming itself names its copy";
    ASSERT_EQ(ch->marks.size(), 2u);
    EXPECT_EQ(ch->marks[0].at.Get(), &other);
    EXPECT_EQ(ch->marks[1].at.Get(), &copiedKid);
    EXPECT_EQ(h.root.Get(), &root) << "the original is untouched";
    EXPECT_EQ(h.pairs[1].second.Get(), &h);
    // "copy of" starts the message that reports unstated references. Holder lists all its Ref
    // fields, so nothing may be reported here.
    EXPECT_FALSE(LoggedErrorContaining("copy of"));
}

TEST(Copy, AReferenceToARemovedPartStaysGoneInTheCopy) {
    Scene s([](eng::World&) {});
    auto& w = s.world();
    auto& root = w.CreateGameObject("Root");
    auto& old = w.CreateGameObject("Old", &root.transform());
    auto& h = root.AddComponent<Holder>();
    h.gone = &old;
    h.marks = {{Ref<GameObject>(&old)}};
    w.Destroy(old);
    // Destroy leaves the object readable until the frame ends. Running a frame first makes sure
    // the copy is taken from a handle that already reads as null.
    s.Frames(1);
    ASSERT_EQ(h.gone.Get(), nullptr);

    GameObject& copy = w.Instantiate(root);
    auto* ch = copy.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(copy.transform().childCount(), 0) << "a removed child is not copied";
    EXPECT_EQ(ch->gone.Get(), nullptr);
    // Get() is null on both sides and would not show a difference; == goes by target, so it also
    // notices a handle that was pointed at something else.
    EXPECT_TRUE(ch->gone == h.gone) << "still the same (gone) target, not some other object";
    EXPECT_EQ(ch->marks[0].at.Get(), nullptr);
}

TEST(Copy, AJointToABodyOfTheTreeHoldsTheCopysBody) {
    Scene s([](eng::World&) {});
    auto& w = s.world();
    auto& carrier = Ball(w, "Carrier", {0, 0});
    auto& load = Ball(w, "Load", {0, 1});
    load.transform().SetParent(&carrier.transform(), true);
    // connectedBody belongs to a component of the engine, so this covers redirection in the
    // engine's own types besides those declared above.
    carrier.AddComponent<eng::FixedJoint2D>().connectedBody = load.GetComponent<eng::Rigidbody2D>();
    s.Frames(1);

    GameObject& copy = w.Instantiate(carrier, eng::Vector3(5, 0), 0);
    s.Frames(1);
    auto* joint = copy.GetComponent<eng::FixedJoint2D>();
    ASSERT_NE(joint, nullptr);
    // A joint that still named the original Load would tie the copy to a body of the other tree.
    EXPECT_EQ(joint->connectedBody.Get(),
              copy.transform().GetChild(0)->gameObject().GetComponent<eng::Rigidbody2D>());
    EXPECT_TRUE(joint->IsConnected());
}

TEST(Copy, ACopyThatCarriesAReferenceItsTypeDoesNotStateIsReported) {
    Scene s([](eng::World&) {});
    auto& w = s.world();
    auto& root = w.CreateGameObject("Root");
    auto& kid = w.CreateGameObject("Kid", &root.transform());
    auto& f = root.AddComponent<Forgetful>();
    f.stated = &kid;
    f.unstated = &kid;

    eng::Log::Clear();
    GameObject& copy = w.Instantiate(root);
    auto* cf = copy.GetComponent<Forgetful>();
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(cf->stated.Get(), &copy.transform().GetChild(0)->gameObject());
    EXPECT_EQ(cf->unstated.Get(), &kid) << "the field left out keeps naming the original";
    // Both fields name kid, so two references are copied while ForEachRef visits one: hence 2
    // against 1. The message gives the original's name, not "Root(Clone)".
    EXPECT_TRUE(LoggedErrorContaining("copy of 'Root': a Forgetful copies 2 references but states 1"));
}

TEST(Copy, TemplateCopiesUnderAParentAreLiveAndTheTemplateIsNot) {
    eng::Templates::Register("CopyTestPiece", [](eng::Prefab& p) {
        p.root().AddComponent<Linker>().value = 3;
        p.AddChild(p.root(), "Icon");
    });
    Scene s([](eng::World&) {});
    auto& parent = s.world().CreateGameObject("Container");
    GameObject& a = s.world().Instantiate(*eng::Templates::Find("CopyTestPiece"), &parent.transform());
    EXPECT_TRUE(a.IsLive());
    EXPECT_EQ(a.transform().parent(), &parent.transform());
    EXPECT_EQ(a.transform().GetChild(0)->gameObject().name(), "Icon");
    // The template's root has a Linker too. A count of 1 means that the search found the copy's
    // and passed over the template's.
    EXPECT_EQ(s.world().FindObjectsOfType<Linker>().size(), 1u) << "templates are not part of the world";
    EXPECT_FALSE(eng::Templates::FindRoot("CopyTestPiece")->IsLive());
}

TEST(WeakHandles, ReadAsGoneAfterRemovalAndCompareByTarget) {
    Scene s([](eng::World&) {});
    auto& a = s.world().CreateGameObject("A");
    Ref<GameObject> r1(&a), r2(&a), none;
    EXPECT_TRUE(r1 == r2);
    EXPECT_FALSE(r1 == none);
    s.world().Destroy(a);
    s.Frames(1);
    EXPECT_EQ(r1.Get(), nullptr);
    // Comparing the results of Get() would not do here, since any two gone handles both give null;
    // == still tells whose target it was.
    EXPECT_TRUE(r1 == r2) << "records can still be matched after their target is gone";
}
