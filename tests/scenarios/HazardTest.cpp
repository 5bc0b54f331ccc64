// Fire, ice and magnets on real contacts in the headless host: the timers per touching
// piece with their grace, the meetings of opposites, the stepped magnet forces and gripping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Scripts/EventHandler.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/PlayIce.h"
#include "Scripts/PlayPart/PlayMagnet.h"
#include "Scripts/PlayPart/PlayMagnetTrigger.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/Hazards.h"
#include "scenes/Pieces.h"

namespace {

using eng::GameObject;
using eng::Ref;

// Tallies the PlaySound requests numbered 1 and 2, which fire and magnets raise; other numbers are
// ignored.
struct SoundCounter {
    int fire = 0, magnet = 0;
    void OnPlaySound(std::int32_t i) {
        if (i == 1) ++fire;
        if (i == 2) ++magnet;
    }
};

// A narrow well on a floor, so that pieces dropped into it stack on one another.
struct Well {
    // Owns the world that the container pointer and all pieces belong to, so nothing taken from a
    // Well may be used after it. Members are destroyed in reverse order, which makes the host go
    // last, after the counter.
    std::unique_ptr<eng::HeadlessHost> host;
    SoundCounter sounds;
    GameObject* container = nullptr;

    explicit Well(bool gravity = true) {
        game::RegisterGameContent();
        eng::SceneManager::Register("HazardWell", [](eng::World& w) {
            auto wall = [&](const char* n, eng::Vector2 at, eng::Vector2 size) {
                auto& g = w.CreateGameObject(n);
                g.transform().SetPosition(at);
                g.AddComponent<eng::BoxCollider2D>().SetSize(size);
            };
            // Centred at -0.5 with a height of 1, so its top lies at y = 0 and a piece resting on
            // it has its centre one radius up.
            wall("Floor", {0, -0.5f}, {20, 1});
            // Leaves 0.06 free on either side of a piece: enough to fall without jamming, too
            // little for two pieces to settle side by side. The walls are 1 thick, so their
            // centres lie another 0.5 out.
            const float half = game::kPieceRadius + 0.06f;
            wall("WellLeft", {-half - 0.5f, 6}, {1, 12});
            wall("WellRight", {half + 0.5f, 6}, {1, 12});
            w.CreateGameObject("Pieces");
        });
        host = std::make_unique<eng::HeadlessHost>();
        host->LoadScene("HazardWell");
        // Done after the host is created, since the setting goes to the current physics world.
        // Pieces then stay where they are put unless a force or a contact moves them.
        if (!gravity) eng::PhysicsWorld::Current().SetGravity({0, 0});
        container = host->world().Find("Pieces");
        EventHandler::PlaySound.Subscribe<&SoundCounter::OnPlaySound>(&sounds);
    }
    // Unsubscribing comes before the members are destroyed, so a sound raised while the host shuts
    // down cannot reach a counter that is already gone.
    ~Well() { EventHandler::PlaySound.Unsubscribe<&SoundCounter::OnPlaySound>(&sounds); }

    // The i-th piece of a stack in the well, resting just above the one below.
    GameObject& Drop(const std::string& templ, int level, float x = 0) {
        // With a radius of 0.75 level 0 lies at 0.75 and level 1 at 2.26. The 0.01 gap avoids
        // starting in overlap yet closes almost at once, so contact time is nearly the time since
        // the drop.
        float y = game::kPieceRadius + level * (2 * game::kPieceRadius + 0.01f);
        return host->world().Instantiate(*eng::Templates::Find(templ), eng::Vector3(x, y), 0,
                                         &container->transform());
    }
    void Run(double s) { host->RunSeconds(s); }
    double Time() const { return eng::Time::timeAsDouble(); }
};

// Expects a piece that carries PlayCancel; the result is dereferenced without a check, so do not
// pass balls or hand-built objects.
PlayCancel& Cat(GameObject& g) {
    return *g.GetComponent<PlayCancel>();
}
const std::string kCatA = game::CatTemplateNames()[0];
const std::string kCatB = game::CatTemplateNames()[1];

}  // namespace

TEST(Fire, CatchesFireAt36AndBurnsOutAt41) {
    Well w;
    w.Drop(game::kFireBallTemplate, 0);
    // The handle turns false when the cat is destroyed, which is how the burn-out is seen further
    // down.
    Ref<GameObject> cat(&w.Drop(kCatA, 1));
    // The checks sit about 0.2 s on either side of the 36 s mark, which leaves room for the short
    // fall and the frame steps.
    w.Run(35.8);
    EXPECT_FALSE(Cat(*cat).isFire);
    w.Run(0.4);
    EXPECT_TRUE(Cat(*cat).isFire);
    EXPECT_NE(cat->GetComponent<eng::SpriteRenderer>()->color, eng::Color::white()) << "tinted red";
    // The overlay is looked at one frame after the flag, so that the cat's own update has had time
    // to show it.
    w.host->RunFrames(1);
    EXPECT_TRUE(cat->transform().Find("BurningOverlay")->gameObject().activeSelf());
    // This brings the total to about 40.9 s, just short of 36 + 5. The next 0.4 s carries it past
    // 41.
    w.Run(4.7);
    EXPECT_TRUE(cat);
    w.Run(0.4);
    EXPECT_FALSE(cat) << "burnt out 5 s after catching fire";
    EXPECT_EQ(w.sounds.fire, 1);
}

TEST(Fire, BreaksShorterThanGraceKeepTheCountLongerOnesRestartIt) {
    struct Case {
        double away;
        double expectFireAt;  // game time
    };
    // After 0.5 s away the cat still catches fire at 36, so the break itself counts as contact.
    // After 1 s the count starts anew on return, at 11, and ends at 47.
    for (Case c : {Case{0.5, 36.0}, Case{1.0, 10 + 1.0 + 36.0}}) {
        Well w;
        w.Drop(game::kFireBallTemplate, 0);
        Ref<GameObject> cat(&w.Drop(kCatA, 1));
        w.Run(10);
        auto home = cat->transform().position();
        // At x = 5 the cat is outside the right wall but still on the floor, so it touches neither
        // the ball nor anything else that burns.
        cat->transform().SetPosition({5, game::kPieceRadius});  // off the ball, on the floor
        w.Run(c.away);
        cat->transform().SetPosition(home);
        // Clears the speed gained while away, which could otherwise carry the cat off the ball
        // again and spoil the timing.
        cat->GetComponent<eng::Rigidbody2D>()->SetVelocity({0, 0});
        // The limit of 60 lies beyond the later expected time of 47. If the cat does not catch
        // fire, the time check below fails.
        w.host->RunUntil([&] { return Cat(*cat).isFire; }, 60);
        EXPECT_NEAR(w.Time(), c.expectFireAt, 0.15) << "away " << c.away;
    }
}

TEST(Ice, FreezesAt15AndAFrozenCatSpreadsIt) {
    Well w;
    w.Drop(game::kIceBallTemplate, 0);
    Ref<GameObject> a(&w.Drop(kCatA, 1));
    w.Run(14.8);
    EXPECT_FALSE(Cat(*a).isFrozen);
    w.Run(0.4);
    EXPECT_TRUE(Cat(*a).isFrozen);
    EXPECT_TRUE(a->GetComponent<PlayIce>()->IsEnabled()) << "a frozen cat's own ice wakes";
    w.host->RunFrames(1);
    EXPECT_TRUE(a->transform().Find("FrozenOverlay")->gameObject().activeSelf())
        << "the frost shows over the cat";
    // The wait separates the second cat's contact from the moment of freezing, so its 15 s can be
    // measured from its own drop.
    w.Run(5);
    const double dropped = w.Time();
    // At level 2 this cat rests on the frozen one and is two pieces above the ice ball, so the
    // cold can only come from the cat.
    Ref<GameObject> b(&w.Drop(kCatB, 2));
    w.host->RunUntil([&] { return Cat(*b).isFrozen; }, 30);
    EXPECT_NEAR(w.Time() - dropped, 15, 0.2);
}

TEST(Ice, PauseHoldsEveryTimer) {
    Well w;
    w.Drop(game::kIceBallTemplate, 0);
    Ref<GameObject> a(&w.Drop(kCatA, 1));
    w.Run(10);
    eng::Time::SetTimeScale(0);
    // The host runs on for 30 s while game time stands still. Counted as contact, that would reach
    // 40 s, far beyond the 15 needed to freeze.
    w.Run(30);
    EXPECT_FALSE(Cat(*a).isFrozen);
    eng::Time::SetTimeScale(1);
    // 10 s before the pause and 5.3 after make 15.3. Freezing now shows that the count was held
    // and not started again.
    w.Run(5.3);
    EXPECT_TRUE(Cat(*a).isFrozen);
}

TEST(FireAndIce, ThawPutOutAndMutualDestruction) {
    {  // A frozen cat touched by a fire ball is thawed at once; the fire ball stays.
        Well w;
        Ref<GameObject> cat(&w.Drop(kCatA, 0));
        // Sets by hand what freezing does, the flag and the cat's own ice component, and saves the
        // 15 s wait.
        Cat(*cat).isFrozen = true;
        cat->GetComponent<PlayIce>()->SetEnabled(true);
        Ref<GameObject> fire(&w.Drop(game::kFireBallTemplate, 1));
        // Half a second is far less than the 36 s needed to catch fire, so the change must come
        // from the first contact.
        w.Run(0.5);
        EXPECT_FALSE(Cat(*cat).isFrozen);
        EXPECT_EQ(cat->GetComponent<eng::SpriteRenderer>()->color, eng::Color::white());
        EXPECT_FALSE(cat->GetComponent<PlayIce>()->IsEnabled());
        EXPECT_TRUE(fire);
    }
    {  // A burning cat that touches ice stops burning.
        Well w;
        Ref<GameObject> cat(&w.Drop(kCatA, 0));
        Cat(*cat).isFire = true;
        // The burn is set as already under way, so the later check for zero shows that the count
        // was cleared along with the flag.
        Cat(*cat).fireTime = 3;
        w.Drop(game::kIceBallTemplate, 1);
        w.Run(0.5);
        EXPECT_FALSE(Cat(*cat).isFire);
        EXPECT_EQ(Cat(*cat).fireTime, 0);
        // Lasts as long as a whole burn-out, so a cat that was still burning would be gone by the
        // end.
        w.Run(5);
        EXPECT_TRUE(cat) << "no burn-out once put out";
    }
    {  // Fire meets ice: both go, with the fire sound.
        Well w;
        Ref<GameObject> ice(&w.Drop(game::kIceBallTemplate, 0));
        Ref<GameObject> fire(&w.Drop(game::kFireBallTemplate, 1));
        w.Run(0.5);
        EXPECT_FALSE(ice);
        EXPECT_FALSE(fire);
        // Asks for at least one sound, so the test does not fix how many the two balls raise
        // between them.
        EXPECT_GE(w.sounds.fire, 1);
    }
}

TEST(FireAndIce, DiamondsAreNeverAffected) {
    Well w;
    w.Drop(game::kFireBallTemplate, 0);
    // Built by hand from a name, a tag and the parts a contact needs; no PlayCancel is added. The
    // position below equals level 1 of Drop, directly on the fire ball.
    auto& d = w.host->world().CreateGameObject("21diamond(Clone)", &w.container->transform());
    d.SetTag("Respawn");
    d.transform().SetPosition({0, 3 * game::kPieceRadius + 0.01f});
    d.AddComponent<eng::Rigidbody2D>();
    d.AddComponent<eng::CircleCollider2D>().SetRadius(game::kPieceRadius);
    d.AddComponent<eng::SpriteRenderer>();
    // Longer than the 41 s in which a cat in this place would have caught fire and burnt out.
    w.Run(45);
    EXPECT_EQ(d.GetComponent<eng::SpriteRenderer>()->color, eng::Color::white());
}

namespace {
// Turns a speed change into the force behind it, mass x dv / t. The 0.02 is the length of one
// step, so dv must come from exactly one RunFrame(0.02).
float ForceOf(eng::Vector2 dv, GameObject& g) {
    return dv.magnitude() * g.GetComponent<eng::Rigidbody2D>()->mass() / 0.02f;
}
}  // namespace

TEST(Magnets, SteppedForcesOnThePieceAndTheBall) {
    struct Case {
        const char* ball;
        float distance;
        float onPiece, onBall;  // pull (>0) toward each other, push (<0)
    };
    // Nearer than touching (1.5, two piece radii) the ball's reaction is taken at touching
    // distance, so two bodies on one point cannot fling each other with an unbounded force.
    const float touching = 2 * game::kPieceRadius;
    const float f = game::kMagnetBallForce;  // the balls' strength as their templates set it
    // The piece's divisor is the distance rounded up, the ball's is the exact distance, and a plus
    // ball adds 1 to both. At 1.6 a plus ball gives f / (2 + 1) and f / (1.6 + 1), a minus ball f
    // / 2 and f / 1.6.
    for (Case c : {Case{game::kPlusBallTemplate, 1.6f, f / 3, f / 2.6f},
                   Case{game::kPlusBallTemplate, 2.5f, f / 4, f / 3.5f},
                   Case{game::kMinusBallTemplate, 1.6f, -f / 2, -f / 1.6f},
                   Case{game::kMinusBallTemplate, 0.001f, -f, -f / touching},
                   Case{game::kPlusBallTemplate, 0.001f, f / 2, f / (touching + 1)},
                   Case{game::kMinusBallTemplate, 0.7f, -f, -f / touching}}) {
        Well w(false);
        auto& ball = w.host->world().Instantiate(*eng::Templates::Find(c.ball), eng::Vector3(-9, 5), 0,
                                                 &w.container->transform());
        auto& cat = w.host->world().Instantiate(
            *eng::Templates::Find(kCatA), eng::Vector3(-9 + c.distance, 5), 0, &w.container->transform());
        // Only the field acts: overlapping bodies would otherwise be pushed apart by contact.
        eng::PhysicsWorld::Current().IgnoreCollision(*cat.GetComponent<eng::CircleCollider2D>(),
                                                     *ball.GetComponent<eng::CircleCollider2D>(), true);
        w.host->engine().RunFrame(0.02);  // the field notices the cat
        // The field is the ball's first child. It must list the cat before the measured step, or
        // that step would show no force.
        ASSERT_EQ(ball.transform().GetChild(0)->gameObject().GetComponent<PlayMagnetTrigger>()->cs.size(),
                  1u);
        // The noticing frame may already have set both bodies moving. Starting again from rest
        // makes the next step's change the field's work alone.
        cat.GetComponent<eng::Rigidbody2D>()->SetVelocity({0, 0});
        ball.GetComponent<eng::Rigidbody2D>()->SetVelocity({0, 0});
        auto* cb = cat.GetComponent<eng::Rigidbody2D>();
        auto* bb = ball.GetComponent<eng::Rigidbody2D>();
        eng::Vector2 cv0 = cb->velocity(), bv0 = bb->velocity();
        w.host->engine().RunFrame(0.02);
        eng::Vector2 dvc = cb->velocity() - cv0, dvb = bb->velocity() - bv0;
        // A pull moves the cat toward -x and a push toward +x. Multiplying by this sign lets one
        // pair of checks cover both, with the ball always moving the opposite way.
        float sign = c.onPiece > 0 ? -1.0f : 1.0f;  // the cat sits on +x of the ball
        EXPECT_NEAR(ForceOf(dvc, cat), std::abs(c.onPiece), 0.05f) << c.ball << " " << c.distance;
        EXPECT_GT(dvc.x * sign, 0);
        EXPECT_NEAR(ForceOf(dvb, ball), std::abs(c.onBall), 0.05f) << c.ball << " " << c.distance;
        EXPECT_LT(dvb.x * sign, 0);
    }
}

TEST(Magnets, GripsUpToFiveAndReleasesThemWhenTheBallEnds) {
    Well w(false);
    auto& ball = w.host->world().Instantiate(*eng::Templates::Find(game::kPlusBallTemplate),
                                             eng::Vector3(-5, 6), 0, &w.container->transform());
    std::vector<Ref<GameObject>> cats;
    // Six cats stand 60 degrees apart on a circle of radius 2.4, so neighbours are 2.4 apart as
    // well. That is more than the touching distance of 1.5, and no two overlap at the start.
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 60.0f * eng::kDeg2Rad;
        cats.emplace_back(&w.host->world().Instantiate(
            *eng::Templates::Find(game::CatTemplateNames()[i]),
            eng::Vector3(-5 + 2.4f * std::cos(a), 6 + 2.4f * std::sin(a)), 0, &w.container->transform()));
    }
    w.Run(3);
    auto* field = ball.transform().GetChild(0)->gameObject().GetComponent<PlayMagnetTrigger>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->cjs.size(), 5u) << "the sixth is neither gripped nor pulled while it touches";
    int gripped = 0;
    // A gripped piece becomes a child of the ball, so the parent tells it from the one left over.
    for (auto& c : cats)
        if (c && c->transform().parent() == &ball.transform()) {
            ++gripped;
            EXPECT_TRUE(c->GetComponent<eng::FixedJoint2D>()->IsConnected());
            EXPECT_EQ(c->GetComponents<eng::FixedJoint2D>().size(), 1u) << "one joint per gripped piece";
        }
    EXPECT_EQ(gripped, 5);
    // Taken while the ball still exists. Once it has ended itself, the plain reference must not be
    // used and the handle reports that it is gone.
    Ref<GameObject> ballRef(&ball);
    // With the 3 s above this makes 31, just past the ball's 30 s.
    w.Run(28);
    EXPECT_FALSE(ballRef) << "the ball ends itself after 30 s";
    EXPECT_EQ(w.sounds.magnet, 1);
    for (auto& c : cats) {
        // All six must outlive the ball, the five that were its children included.
        ASSERT_TRUE(c);
        EXPECT_EQ(c->transform().parent(), &w.container->transform())
            << "released into the pieces' container";
        EXPECT_EQ(c->GetComponent<eng::FixedJoint2D>(), nullptr);
    }
}

TEST(Magnets, OppositesMeetAndAFixturePullsAlongItsReverseUp) {
    {  // A plus and a minus ball: both go, each with its sound.
        Well w(false);
        Ref<GameObject> p(&w.host->world().Instantiate(*eng::Templates::Find(game::kPlusBallTemplate),
                                                       eng::Vector3(-4, 5), 0, &w.container->transform()));
        // The centres start 2.5 apart, beyond touching at 1.5, so without gravity the balls have
        // to draw each other together before they can meet.
        Ref<GameObject> m(&w.host->world().Instantiate(*eng::Templates::Find(game::kMinusBallTemplate),
                                                       eng::Vector3(-1.5f, 5), 0, &w.container->transform()));
        w.Run(3);
        EXPECT_FALSE(p);
        EXPECT_FALSE(m);
        EXPECT_EQ(w.sounds.magnet, 2);
    }
    {  // A plus fixture: a minus ball touching it goes, the fixture stays; a cat is pulled down.
        Well w(false);
        auto& plank = w.host->world().CreateGameObject("MagnetPlank");
        plank.transform().SetPosition({6, 2});
        plank.AddComponent<eng::BoxCollider2D>().SetSize({4, 0.5f});
        // The callback creates the fixture's child objects in this test's world, under the parent
        // that the function hands over.
        game::MakeMagneticFixture(plank, true, {4, 4},
                                  [&](GameObject& parent, const std::string& n) -> GameObject& {
                                      return w.host->world().CreateGameObject(n, &parent.transform());
                                  });
        auto& cat = w.host->world().Instantiate(*eng::Templates::Find(kCatA), eng::Vector3(6, 4.5f), 0,
                                                &w.container->transform());
        // As with the balls, one frame lets the field notice the cat, then the speed is cleared
        // and a single step is measured.
        w.host->engine().RunFrame(0.02);
        auto* rb = cat.GetComponent<eng::Rigidbody2D>();
        rb->SetVelocity({0, 0});
        w.host->engine().RunFrame(0.02);
        EXPECT_LT(rb->velocity().y, 0) << "pulled along the reverse of the field's up direction";
        // The speed was zero before the step, so the velocity itself is the change. The distance
        // of 2.5 rounds up to 3, and 50 / 3 is about 16.7; no 1 is added as for a plus ball.
        EXPECT_NEAR(ForceOf(rb->velocity(), cat), 50.0f / 3, 0.05f) << "r = 2.5 from the plank's centre";
        // The plank's right edge lies at 6 + 2 = 8, only 0.5 from this centre, so the ball is in
        // contact from the start. The speed to the left keeps it pressing against the plank.
        Ref<GameObject> minus(&w.host->world().Instantiate(*eng::Templates::Find(game::kMinusBallTemplate),
                                                           eng::Vector3(8.5f, 2), 0,
                                                           &w.container->transform()));
        minus->GetComponent<eng::Rigidbody2D>()->SetVelocity({-3, 0});
        w.Run(2);
        EXPECT_FALSE(minus);
        EXPECT_NE(w.host->world().Find("MagnetPlank"), nullptr);
    }
}
