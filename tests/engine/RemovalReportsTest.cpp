// Removal as the matching pieces see it: while a removal is carried out, the removed object
// reads as being removed, gets no reports of its own, and every survivor that touched it
// gets exactly one contact end, with the removed object still readable.
#include "tests/engine/EngineFixture.h"

using namespace enginetest;

namespace {
// Notes, for each contact end, the other object's name and whether its removal was underway.
class EndWatcher : public eng::Behaviour {
    ENGINE_COMPONENT(EndWatcher)
public:
    Journal journal = std::make_shared<std::vector<std::string>>();
    void OnCollisionExit2D(const eng::Collision2D& c) override {
        auto* g = c.gameObject();
        journal->push_back(name() + ":Exit:" + (g ? g->name() : "<gone>") +
                           (g && g->IsBeingRemoved() ? ":removing" : ""));
    }
};
}  // namespace

TEST(RemovalReports, SurvivorsLearnThatTheOtherIsBeingRemovedAndTheRemovedHearsNothing) {
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([j](eng::World& w) {
        Box(w, "Floor", {0, -1}, {10, 1}).AddComponent<EndWatcher>().journal = j;
        Ball(w, "Left", {0, 0}).AddComponent<EndWatcher>().journal = j;
        Ball(w, "Right", {0, 1.1f}).AddComponent<EndWatcher>().journal = j;
    });
    s.Frames(30);  // Right rests on Left, which rests on the floor
    auto* left = s.world().Find("Left");
    ASSERT_NE(left, nullptr);
    ASSERT_TRUE(eng::Physics2D::IsTouching(*left->GetComponent<eng::Collider2D>(),
                                           *s.world().Find("Right")->GetComponent<eng::Collider2D>()));
    j->clear();
    s.world().Destroy(*left);
    s.Frames(1);
    EXPECT_EQ(Count(j, "Floor:Exit:Left:removing"), 1);
    EXPECT_EQ(Count(j, "Right:Exit:Left:removing"), 1);
    EXPECT_EQ(j->size(), 2u) << "the removed ball itself hears nothing";
    EXPECT_FALSE(left == s.world().Find("Left"));

    // An ordinary separation is not a removal.
    s.Frames(60);  // Right falls onto the floor
    j->clear();
    s.world().Find("Right")->transform().SetPosition({3, 6});
    s.Frames(2);
    EXPECT_EQ(Count(j, "Floor:Exit:Right"), 1);
    EXPECT_EQ(Count(j, "Right:Exit:Floor"), 1);
}
