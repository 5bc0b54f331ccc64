// Instantiate: deep copies whose internal references point into the copy.
#include "EngineFixture.h"
#include "engine/core/Prefab.h"

using namespace enginetest;
using eng::GameObject;
using eng::Ref;

namespace {
class Linker : public eng::Behaviour {
    ENGINE_COMPONENT(Linker)
public:
    Ref<GameObject> inside;            // a child of the copied tree
    Ref<GameObject> outside;           // an object elsewhere in the scene
    Ref<Linker> peer;                  // a component inside the tree
    std::vector<Ref<GameObject>> list;  // references in a container are redirected too
    int value = 0;
    void ForEachRef(eng::RefVisitor& v) override { v(inside, outside, peer, list); }
};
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
    l.list = {Ref<GameObject>(&kid), Ref<GameObject>(&other)};
    l.value = 7;

    GameObject& copy = w.Instantiate(root, eng::Vector3(5, 5), 90);
    auto* cl = copy.GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(copy.name(), "Root(Clone)");
    EXPECT_EQ(copy.tag(), "Respawn");
    EXPECT_EQ(cl->value, 7);
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copiedKid = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copiedKid.name(), "Kid") << "only the root is renamed";
    EXPECT_EQ(cl->inside.Get(), &copiedKid);
    EXPECT_EQ(cl->outside.Get(), &other);
    EXPECT_EQ(cl->peer.Get(), copiedKid.GetComponent<Linker>());
    EXPECT_EQ(cl->list[0].Get(), &copiedKid);
    EXPECT_EQ(cl->list[1].Get(), &other);
    EXPECT_EQ(l.inside.Get(), &kid) << "the original is untouched";
    // Placed where asked, the child keeps its local offset rotated with its parent.
    EXPECT_NEAR(copiedKid.transform().position().x, 5, 1e-4);
    EXPECT_NEAR(copiedKid.transform().position().y, 6, 1e-4);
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
    EXPECT_TRUE(r1 == r2) << "records can still be matched after their target is gone";
}
