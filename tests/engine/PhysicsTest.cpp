// Physics over Box2D: reports to both sides after the step, ends on removal, triggers,
// queries, ignored pairs and welds.
#include "engine/physics/FixedJoint2D.h"
#include "engine/platform/Log.h"
#include "tests/engine/EngineFixture.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace enginetest;
using eng::GameObject;
using eng::Ref;
using eng::Vector2;

namespace {
// A floor and a ball that falls onto it, both recording.
struct Drop {
    // The journal has to be declared before the scene: members are initialised in declaration
    // order, and the scene's set-up lambda reads j through this. Both recorders share the one
    // journal, so its entries show the reports of both sides together.
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s{[this](eng::World& w) {
        Box(w, "Floor", {0, -1}, {10, 1}).AddComponent<Recorder>().journal = j;
        Ball(w, "Ball", {0, 1}).AddComponent<Recorder>().journal = j;
    }};
    // Looks the ball up by name on each call and dereferences the result unchecked, so call it
    // only while the ball is in the world. After a removal the tests use Find directly and compare
    // with nullptr.
    GameObject& ball() { return *s.world().Find("Ball"); }
    GameObject& floor() { return *s.world().Find("Floor"); }
    void Land() {
        // Stops at the first landing report or after 5 seconds, and does not itself fail on a
        // timeout. A test that needs the landing has to check the journal, as the first one does
        // with its counts of 1.
        s.host->RunUntil([&] { return Count(j, "Ball:Enter:Floor") > 0; }, 5);
    }
};

// Asks for the removal of its own object from inside a contact report, which is the moment the
// removal test below is about.
class Remover : public eng::Behaviour {
    ENGINE_COMPONENT(Remover)
public:
    void OnCollisionEnter2D(const eng::Collision2D&) override { eng::Destroy(gameObject()); }
};
}  // namespace

TEST(Contacts, BeginAndEndReachBothSides) {
    Drop d;
    d.Land();
    // An entry reads receiver, event, other object: "Ball:Enter:Floor" is what the ball was told
    // about the floor. Each side must be told exactly once, so a doubled report fails as well as a
    // lost one.
    EXPECT_EQ(Count(d.j, "Ball:Enter:Floor"), 1);
    EXPECT_EQ(Count(d.j, "Floor:Enter:Ball"), 1);
    // Lift the ball off: the engine takes the moved transform over and the contact ends.
    d.ball().transform().SetPosition({0, 5});
    // The contact ends only once a step has run with the new position. Three frames are also too
    // few for the ball to fall back from y = 5, so no second contact can blur the counts.
    d.s.Frames(3);
    EXPECT_EQ(Count(d.j, "Ball:Exit:Floor"), 1);
    EXPECT_EQ(Count(d.j, "Floor:Exit:Ball"), 1);
}

TEST(Contacts, RemovalEndsContactsForSurvivorsWhileTheRemovedIsStillReadable) {
    Drop d;
    d.Land();
    // Destroy only marks the ball here. The count of 0 on the next line shows that no report goes
    // out from inside the call; the end of the contact comes with the frame that follows.
    d.s.world().Destroy(d.ball());
    EXPECT_EQ(Count(d.j, "Floor:Exit:Ball"), 0) << "not before the end of the frame";
    d.s.Frames(1);
    EXPECT_EQ(Count(d.j, "Floor:Exit:Ball"), 1) << "the survivor learns of it, with the name readable";
    EXPECT_EQ(Count(d.j, "Ball:Exit:Floor"), 0) << "the removed object gets no reports";
    EXPECT_EQ(d.s.world().Find("Ball"), nullptr);
}

TEST(Contacts, ObjectRemovedInAReportStillGetsTheOtherReportsOfThatStep) {
    // Two balls land on the floor in the same step; one removes itself on its first contact.
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([j](eng::World& w) {
        Box(w, "Floor", {0, -1}, {10, 1}).AddComponent<Recorder>().journal = j;
        // A and B start at the same height, 0.2, so they reach the floor in the same step. That
        // puts B's landing among the reports of the step in which A asks to be removed.
        auto& a = Ball(w, "A", {-0.6f, 0.2f});
        a.AddComponent<Remover>();
        // A carries a recorder beside the remover. If the removal request cut off A's remaining
        // reports, this recorder's entry could be lost.
        a.AddComponent<Recorder>().journal = j;
        Ball(w, "B", {0.6f, 0.2f}).AddComponent<Recorder>().journal = j;
    });
    s.host->RunUntil([&] { return Count(j, "A:Enter:Floor") > 0; }, 5);
    EXPECT_EQ(Count(j, "A:Enter:Floor"), 1) << "the remover and the recorder of A both ran";
    // Lets the removal be carried out. The floor outlives A, so it is the side that must record
    // the end of the contact, once.
    s.Frames(2);
    EXPECT_EQ(s.world().Find("A"), nullptr);
    EXPECT_EQ(Count(j, "Floor:Exit:A"), 1);
}

TEST(Contacts, IsTouchingAndIgnoreCollision) {
    Drop d;
    d.Land();
    d.s.Frames(2);
    // The collider pointers are kept across the steps below, which is fine because neither object
    // is removed in this test.
    auto* bc = d.ball().GetComponent<eng::Collider2D>();
    auto* fc = d.floor().GetComponent<eng::Collider2D>();
    EXPECT_TRUE(eng::Physics2D::IsTouching(*bc, *fc));
    eng::Physics2D::IgnoreCollision(*bc, *fc, true);
    d.s.host->RunSeconds(1);
    EXPECT_FALSE(eng::Physics2D::IsTouching(*bc, *fc));
    EXPECT_EQ(Count(d.j, "Ball:Exit:Floor"), 1) << "ignoring a touching pair ends the contact";
    // The floor's centre is at y = -1, so a ball below -1.5 has gone through it and has not merely
    // sunk in a little.
    EXPECT_LT(d.ball().transform().position().y, -1.5f) << "the ball falls through";
}

TEST(Triggers, EnterStayExit) {
    Journal j = std::make_shared<std::vector<std::string>>();
    Scene s([j](eng::World& w) {
        // The last argument makes the box a trigger: it reports the ball but does not stop it.
        Box(w, "Zone", {0, -2}, {4, 1}, true).AddComponent<Recorder>().journal = j;
        Ball(w, "Ball", {0, 0}, 0.3f).AddComponent<Recorder>().journal = j;
    });
    s.host->RunSeconds(3);
    EXPECT_EQ(Count(j, "Ball:TriggerEnter:Zone"), 1);
    EXPECT_EQ(Count(j, "Zone:TriggerEnter:Ball"), 1);
    // The number of stay reports depends on how many steps the ball spends inside, so only a lower
    // bound is checked. Enter and exit must each come exactly once.
    EXPECT_GE(Count(j, "Zone:TriggerStay:Ball"), 1);
    EXPECT_EQ(Count(j, "Zone:TriggerExit:Ball"), 1) << "the ball fell through the trigger";
    EXPECT_EQ(Count(j, "Ball:Enter:Zone"), 0) << "a trigger is not a collision";
}

TEST(Queries, OverlapPointAllAndZeroLengthRaycast) {
    Scene s([](eng::World& w) {
        Box(w, "Big", {0, 0}, {4, 4});
        Box(w, "Small", {1, 1}, {1, 1});
    });
    auto names = [](const std::vector<Ref<eng::Collider2D>>& v) {
        std::vector<std::string> out;
        for (auto& c : v) out.push_back(c->name());
        return out;
    };
    // The vectors are compared in order, so the query has to return Big, which was created first,
    // ahead of Small.
    EXPECT_EQ(names(eng::Physics2D::OverlapPointAll({1, 1})), (std::vector<std::string>{"Big", "Small"}));
    EXPECT_EQ(names(eng::Physics2D::OverlapPointAll({-1, -1})), (std::vector<std::string>{"Big"}));
    EXPECT_TRUE(eng::Physics2D::OverlapPointAll({5, 5}).empty());
    // With no direction and no length the ray shrinks to a point test at its origin. (-1, -1) lies
    // in Big alone, so the hit is unambiguous; (9, 9) below lies in neither box.
    auto hit = eng::Physics2D::Raycast({-1, -1}, {0, 0}, 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Big");
    EXPECT_FALSE(eng::Physics2D::Raycast({9, 9}, {0, 0}, 0));
    // A moved transform is taken over at once by queries.
    s.world().Find("Small")->transform().SetPosition({8, 8});
    // No frame runs between the move and this query, so the query itself has to bring the collider
    // up to date.
    EXPECT_EQ(names(eng::Physics2D::OverlapPointAll({8, 8})), (std::vector<std::string>{"Small"}));
}

TEST(Joints, WeldCarriesThePieceAndRemovalReleasesIt) {
    Scene s([](eng::World& w) {
        // A kinematic carrier is not pulled down by gravity, so if the load stays up it is the
        // weld that holds it.
        Ball(w, "Carrier", {0, 0}, 0.5f, eng::RigidbodyType2D::Kinematic);
        Ball(w, "Load", {1.2f, 0});
    });
    auto& carrier = *s.world().Find("Carrier");
    auto& load = *s.world().Find("Load");
    auto& joint = carrier.AddComponent<eng::FixedJoint2D>();
    // The body to weld to is set before Connect, which makes the joint from it at the current
    // distance of 1.2.
    joint.connectedBody = load.GetComponent<eng::Rigidbody2D>();
    joint.Connect();
    ASSERT_TRUE(joint.IsConnected());
    carrier.GetComponent<eng::Rigidbody2D>()->SetVelocity({2, 0});
    s.host->RunSeconds(1);
    EXPECT_NEAR(load.transform().position().y, 0, 0.05) << "welded: it does not fall";
    // At speed 2 the carrier moves about 2 units in the second, and the load must have moved with
    // it to keep the starting offset of 1.2.
    EXPECT_NEAR(load.transform().position().x - carrier.transform().position().x, 1.2, 0.05);
    // Removes the joint component alone; carrier and load both stay. The reference joint must not
    // be used after this.
    s.world().Destroy(joint);
    s.host->RunSeconds(1);
    EXPECT_LT(load.transform().position().y, -1) << "released: it falls";
    // Removing a welded body takes its joint along without leaving a dangling one.
    auto& j2 = carrier.AddComponent<eng::FixedJoint2D>();
    j2.connectedBody = load.GetComponent<eng::Rigidbody2D>();
    j2.Connect();
    s.world().Destroy(load);
    s.Frames(2);
    // j2 sits on the carrier, which survives, so it can still be read here after the body it was
    // welded to has gone.
    EXPECT_FALSE(j2.IsConnected());
}

// A body Box2D cannot simulate (a position or speed that is not finite or lies beyond the
// world's bounds, or a force that would make it so) leaves the world with one error line,
// whatever made it so; Box2D neither asserts nor hangs, and the rest of the world goes on: a
// witness still lands on the floor and a body welded to the lost one is let go.
TEST(LostBodies, LeaveTheWorldWithAnErrorLineAndTheRestGoesOn) {
    // These are static constants, so the lambdas in the table can use them without capturing them.
    static constexpr float inf = std::numeric_limits<float>::infinity();
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static constexpr float far = eng::PhysicsWorld::kWorldBound * 2;
    struct Case {
        const char* what;
        std::function<void(eng::World&)> act;  // done after the first frame, to "Lost" or a new one
    };
    auto lost = [](eng::World& w) { return w.Find("Lost"); };
    // Looks the body up when the case runs. A stored pointer would not do, since some cases
    // replace "Lost" with a new object.
    auto rb = [lost](eng::World& w) { return lost(w)->GetComponent<eng::Rigidbody2D>(); };
    // Returns an action that swaps the valid "Lost" for one made at the given point. The inner
    // lambda keeps its own copy of the point, because it runs long after this call has returned.
    auto spawn = [](eng::Vector2 at) {
        return [at](eng::World& w) {
            w.Destroy(*w.Find("Lost"));
            Ball(w, "Lost", at);
        };
    };
    const std::vector<Case> cases = {
        {"made deep below the world", spawn({0, -3.4e38f})},
        {"made at an infinite x", spawn({static_cast<float>(1e308), 0})},
        {"made at NaN", spawn({nan, 0})},
        {"made beyond the bound", spawn({far, 0})},
        {"moved to NaN",
         [lost](eng::World& w) {
             lost(w)->transform().SetPosition({nan, 1, 0});
         }},
        {"moved beyond the bound",
         [lost](eng::World& w) {
             lost(w)->transform().SetPosition({0, -far, 0});
         }},
        {"turned to NaN", [lost](eng::World& w) { lost(w)->transform().SetRotation(nan); }},
        {"scaled without end",
         [lost](eng::World& w) {
             lost(w)->transform().SetLocalScale({inf, 1, 1});
         }},
        {"an infinite speed",
         [rb](eng::World& w) {
             rb(w)->SetVelocity({0, -inf});
         }},
        {"a speed of NaN",
         [rb](eng::World& w) {
             rb(w)->SetVelocity({nan, 0});
         }},
        {"a spin of NaN", [rb](eng::World& w) { rb(w)->SetAngularVelocity(nan); }},
        {"an infinite force",
         [rb](eng::World& w) {
             rb(w)->AddForce({inf, 0});
         }},
        {"forces that add up to infinity",
         [rb](eng::World& w) {
             // Each force is finite by itself, as a float reaches about 3.4e38, but two of them
             // already add up to 6e38 and overflow to infinity. Checking each single call would
             // miss this; the sum has to be checked.
             for (int i = 0; i < 4; ++i) rb(w)->AddForce({0, 3e38f});
         }},
        {"an impulse of NaN",
         [rb](eng::World& w) {
             rb(w)->AddForce({nan, nan}, eng::ForceMode2D::Impulse);
         }},
        {"a torque of NaN", [rb](eng::World& w) { rb(w)->AddTorque(nan); }},
        {"a kinematic move to nowhere",
         [rb](eng::World& w) {
             rb(w)->SetIsKinematic(true);
             rb(w)->MovePosition({inf, 0});
         }},
        {"flying off near the bound",
         [lost, rb](eng::World& w) {
             w.DestroyImmediate(*w.Find("Welded")->GetComponent<eng::FixedJoint2D>());  // nothing holds it
             // The start is valid, half a unit inside the bound. At 90 units per second the ball
             // crosses it in 1/180 s, so the body is lost by the simulation's own movement and not
             // by a bad value passed in.
             lost(w)->transform().SetPosition({0, -eng::PhysicsWorld::kWorldBound + 0.5f, 0});
             rb(w)->SetVelocity({0, -90});
         }},
        {"a wall moved to infinity",
         [lost](eng::World& w) {
             w.Destroy(*lost(w));
             // The box is made at a valid place and then moved, so the bad position arrives
             // through the transform of an object that already exists.
             Box(w, "Lost", {5, 5}, {1, 1}).transform().SetPosition({inf, inf, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error lines are counted for each case, so those of the case before must be gone.
        eng::Log::Clear();
        Journal j = std::make_shared<std::vector<std::string>>();
        Scene s([j](eng::World& w) {
            Box(w, "Floor", {0, -1}, {10, 1});
            Ball(w, "Witness", {0, 1}).AddComponent<Recorder>().journal = j;
            Ball(w, "Lost", {3, 1});
            // Placed 1.2 to the right of "Lost" and welded to it below, at the same height.
            Ball(w, "Welded", {4.2f, 1});
        });
        auto& welded = *s.world().Find("Welded");
        auto& joint = welded.AddComponent<eng::FixedJoint2D>();
        joint.connectedBody = s.world().Find("Lost")->GetComponent<eng::Rigidbody2D>();
        joint.Connect();
        // One frame with everything valid, so that the action meets bodies and a weld that are
        // already being simulated.
        s.Frames(1);
        c.act(s.world());
        s.Frames(3);
        EXPECT_EQ(s.world().Find("Lost"), nullptr);
        int lines = 0;
        // rfind with position 0 matches only at the start of the text. The reason after the colon
        // differs from case to case and is left open; exactly one such line must appear.
        for (auto& l : eng::Log::Lines())
            if (l.level == eng::Log::Level::Error && l.text.rfind("physics: removed 'Lost': ", 0) == 0)
                ++lines;
        EXPECT_EQ(lines, 1);
        s.host->RunUntil([&] { return Count(j, "Witness:Enter:Floor") > 0; }, 3);
        EXPECT_EQ(Count(j, "Witness:Enter:Floor"), 1);
        const Vector2 w = Vector2(welded.transform().position());
        // A NaN or infinity could spread through the weld into the surviving body, so its position
        // is checked for being finite. It started at y = 1, and being below 0.5 shows that nothing
        // holds it any more.
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
        EXPECT_LT(w.y, 0.5f) << "let go, it falls";
    }

    // Far and fast, but inside the bounds: nothing is removed.
    eng::Log::Clear();
    Scene s([](eng::World& w) { Ball(w, "Far", {eng::PhysicsWorld::kWorldBound * 0.9f, 0}); });
    // The speed points back towards the middle in x, so the ball moves away from the bound it
    // starts near.
    s.world().Find("Far")->GetComponent<eng::Rigidbody2D>()->SetVelocity({-1000, 500});
    s.Frames(10);
    EXPECT_NE(s.world().Find("Far"), nullptr);
    EXPECT_TRUE(eng::Log::Lines().empty());
}

// Box2D parts overlapping circles along the line between their centres; circles made on one
// centre have no such line and stayed one inside the other for good. Now every pair on one
// point comes apart within a second: balls on a ball, and a ball in the middle of a fixed one.
TEST(Contacts, CirclesOnOnePointComeApart) {
    struct Case {
        const char* what;
        int balls;
        eng::RigidbodyType2D first;
    };
    // Not "B" + std::to_string(i): GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    auto BallName = [](int i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'B');
        return name;
    };
    for (Case c : {Case{"two balls", 2, eng::RigidbodyType2D::Dynamic},
                   Case{"five balls", 5, eng::RigidbodyType2D::Dynamic},
                   Case{"a ball in a fixed one", 2, eng::RigidbodyType2D::Static}}) {
        SCOPED_TRACE(c.what);
        Scene s([&](eng::World& w) {
            Box(w, "Floor", {0, -1}, {20, 1});
            for (int i = 0; i < c.balls; ++i)
                Ball(w, BallName(i), {0, 1}, 0.5f, i == 0 ? c.first : eng::RigidbodyType2D::Dynamic);
        });
        s.host->RunFrames(60);
        for (int i = 0; i < c.balls; ++i)
            for (int k = i + 1; k < c.balls; ++k) {
                const eng::Vector3 d = s.world().Find(BallName(i))->transform().position() -
                                       s.world().Find(BallName(k))->transform().position();
                // Touching at most, as a heap of balls rests: no deeper than the solver's slop.
                EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y), 0.95f) << i << " and " << k;
            }
    }
}

// After every step each awake body's pose is written into its own object's transform, also
// while bodies come and go and the places they leave are taken by new ones: a body switched
// off and on, a body component removed at once from a falling ball, whole balls removed,
// new balls made.
TEST(Poses, EachBodyMovesItsOwnObjectWhileBodiesComeAndGo) {
    auto Name = [](char kind, int i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), kind);
        return name;
    };
    Scene s([&](eng::World& w) {
        for (int i = 0; i < 8; ++i) Ball(w, Name('A', i), {static_cast<float>(i) * 2, 10}, 0.4f);
    });
    auto& w = s.world();
    s.Frames(5);
    // A3 loses its body for good, A5 and A6 go, A1's body is switched off and on again.
    GameObject& a3 = *w.Find("A3");
    w.DestroyImmediate(*a3.GetComponent<eng::Rigidbody2D>());
    w.Destroy(*w.Find("A5"));
    w.Destroy(*w.Find("A6"));
    w.Find("A1")->GetComponent<eng::Rigidbody2D>()->SetEnabled(false);
    s.Frames(1);
    w.Find("A1")->GetComponent<eng::Rigidbody2D>()->SetEnabled(true);
    for (int i = 0; i < 4; ++i) Ball(w, Name('B', i), {static_cast<float>(i) * 2 + 1, 20}, 0.4f);
    const eng::Vector3 a3Left = a3.transform().position();
    s.Frames(40);
    EXPECT_EQ(a3.transform().position().y, a3Left.y) << "no body, nothing moves it";
    int moving = 0;
    for (const char* n : {"A0", "A1", "A2", "A4", "A7", "B0", "B1", "B2", "B3"}) {
        const std::string name = n;
        GameObject* g = w.Find(name);
        ASSERT_NE(g, nullptr) << name;
        auto* rb = g->GetComponent<eng::Rigidbody2D>();
        ASSERT_NE(rb->body(), nullptr) << name;
        const eng::Vector3 t = g->transform().position();
        EXPECT_EQ(t.x, rb->position().x) << name;
        EXPECT_EQ(t.y, rb->position().y) << name;
        EXPECT_EQ(g->transform().rotation(), rb->rotation()) << name;
        moving += t.y < (name[0] == 'A' ? 10.0f : 20.0f) - 0.5f;
    }
    EXPECT_EQ(moving, 9) << "every ball with a body falls";
}
