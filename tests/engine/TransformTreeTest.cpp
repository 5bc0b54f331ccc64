// The transform tree as its readers walk it: a child's parent through reparenting, copying and
// its parent's end, and a parent's children in one pass, in order, without the destroyed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

std::vector<eng::Transform*> ByIndex(const eng::Transform& t) {
    std::vector<eng::Transform*> out;
    for (int i = 0; i < t.childCount(); ++i) out.push_back(t.GetChild(i));
    return out;
}

TEST(TransformTree, ParentsAndChildrenFollowEveryChangeOfTheTree) {
    Scene s([](eng::World&) {});
    auto& w = s.world();
    auto& root = w.CreateGameObject("Root");
    auto& a = w.CreateGameObject("A", &root.transform());
    auto& b = w.CreateGameObject("B", &root.transform());
    auto& c = w.CreateGameObject("C", &root.transform());
    using List = std::vector<eng::Transform*>;
    EXPECT_EQ(root.transform().Children(), (List{&a.transform(), &b.transform(), &c.transform()}));
    EXPECT_EQ(b.transform().parent(), &root.transform());

    w.Destroy(b);
    EXPECT_EQ(root.transform().Children(), ByIndex(root.transform())) << "still there until the frame ends";
    s.Frames(1);
    EXPECT_EQ(root.transform().Children(), (List{&a.transform(), &c.transform()})) << "a destroyed child is left out";
    EXPECT_EQ(root.transform().Children(), ByIndex(root.transform()));
    c.transform().SetParent(nullptr);
    EXPECT_EQ(c.transform().parent(), nullptr);
    a.transform().SetParent(&c.transform());
    EXPECT_EQ(a.transform().parent(), &c.transform());
    EXPECT_TRUE(root.transform().Children().empty());
    s.Frames(1);

    // A copy's parts have the copy's parts for parents, and one placed under another object
    // has that object.
    auto& copy = w.Instantiate(c, &root.transform());
    ASSERT_EQ(copy.transform().Children().size(), 1u);
    EXPECT_EQ(copy.transform().Children()[0]->parent(), &copy.transform());
    EXPECT_EQ(copy.transform().parent(), &root.transform());

    // A parent ended with its child kept away from it: the child has none.
    a.transform().SetParent(nullptr);
    w.Destroy(c);
    s.Frames(1);
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(root.transform().Children(), (List{&copy.transform()}));
}

}  // namespace
}  // namespace enginetest
