// The vanish pool, the burn-out fire ball and the diamond's flight to the money bag, in the
// headless host with the real frame loop and Box2D. The pool is a manager at the origin with
// three effect children, as the Play scene holds it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Scripts/EventHandler.h"
#include "Scripts/PlayPart/CollectDiamond.h"
#include "Scripts/PlayPart/DisappearManager.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/PlayDisappear.h"
#include "engine/anim/Animator.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/Hazards.h"
#include "scenes/Pieces.h"

namespace {

constexpr int kPool = 3;
constexpr const char* kFireball = game::kFireBallTemplate;
constexpr const char* kDiamond = "VanishTest_diamond";

// The game's pieces and fire ball, and a diamond of this file's own: the flight needs only a
// body, a picture and an animation with a default clip.
void EnsurePieceTemplates() {
    game::RegisterPieceTemplates();
    game::RegisterHazardTemplates();
    eng::Templates::Register(kDiamond, [](eng::Prefab& p) {
        auto& g = p.root();
        g.SetTag("Respawn");
        g.AddComponent<eng::Rigidbody2D>();
        g.AddComponent<eng::CircleCollider2D>().SetRadius(0.75f);
        g.AddComponent<eng::SpriteRenderer>().sprite = "pieces/diamond.svg";
        auto& clips = g.AddComponent<eng::ClipPlayer>();
        clips.clips.push_back({"shine", {"pieces/diamond.svg"}, 0.1f, true, {}});
        clips.defaultClip = "shine";
        clips.playAutomatically = false;
        g.AddComponent<CollectDiamond>();
    });
}

// Notes where its object stood when its removal took effect.
class WhereRemoved : public eng::Behaviour {
    ENGINE_COMPONENT(WhereRemoved)
public:
    eng::Vector3* out = nullptr;
    void OnDestroy() override {
        if (out) *out = transform().position();
    }
};

class Vanish : public ::testing::Test {
protected:
    void SetUp() override {
        EnsurePieceTemplates();
        eng::SceneManager::Register("VanishField", [](eng::World& w) {
            // A floor for the diamonds; the pool's children start anywhere, the manager parks them.
            auto& floor = w.CreateGameObject("Floor");
            floor.transform().SetPosition({0, -1, 0});
            floor.AddComponent<eng::BoxCollider2D>().SetSize({30, 1});
            auto& pieces = w.CreateGameObject("Pieces");
            auto& pool = w.CreateGameObject("DisappearManager");
            for (int i = 0; i < kPool; ++i) {
                auto& fx = w.CreateGameObject("vanish" + std::to_string(i), &pool.transform());
                fx.transform().SetLocalPosition({-3, 2, 0});
                fx.AddComponent<eng::SpriteRenderer>().sprite = "play/vanish_0.svg";
                fx.AddComponent<PlayDisappear>();
            }
            auto& m = pool.AddComponent<DisappearManager>();
            m.fireball = eng::Templates::FindRoot(kFireball);
            m.kittyParent = &pieces;
        });
        host.LoadScene("VanishField");
        host.RunSeconds(0.3);  // past the effect objects' own parking at start
        EventHandler::Disappear.Subscribe<&Vanish::OnDisappear>(this);
    }
    void TearDown() override {
        EventHandler::Disappear.Unsubscribe<&Vanish::OnDisappear>(this);
        eng::Time::SetTimeScale(1);
    }
    void OnDisappear(eng::Vector3, bool) { ++disappears; }

    eng::Transform& Pool() { return host.world().Find("DisappearManager")->transform(); }
    eng::Transform& Pieces() { return host.world().Find("Pieces")->transform(); }
    std::vector<eng::Vector3> PoolPositions() {
        std::vector<eng::Vector3> out;
        for (int i = 0; i < Pool().childCount(); ++i) out.push_back(Pool().GetChild(i)->position());
        return out;
    }
    bool AllParked() {
        for (int i = 0; i < Pool().childCount(); ++i)
            if (Pool().GetChild(i)->position() != DisappearManager::ParkingPosition(i)) return false;
        return true;
    }
    std::vector<eng::GameObject*> Fireballs() {
        std::vector<eng::GameObject*> out;
        for (int i = 0; i < Pieces().childCount(); ++i)
            if (Pieces().GetChild(i)->gameObject().name() == "02fireball1(Clone)")
                out.push_back(&Pieces().GetChild(i)->gameObject());
        return out;
    }

    eng::HeadlessHost host;
    int disappears = 0;
};

TEST_F(Vanish, ThePoolIsParkedAtStartAndTheEffectObjectsSwitchThemselvesOff) {
    EXPECT_TRUE(AllParked());
    EXPECT_EQ(Pool().GetChild(2)->localPosition(), eng::Vector3(14, 6, 0));
    for (int i = 0; i < kPool; ++i) {
        auto* fx = Pool().GetChild(i)->gameObject().GetComponent<PlayDisappear>();
        EXPECT_FALSE(fx->IsEnabled()) << i;
        EXPECT_TRUE(fx->gameObject().activeSelf()) << i;
    }
}

// A match of three reports three vanishes in one frame: three different children show at the
// three places and are all parked again 0.2 s of real time later, also while the game is
// paused; nothing is created or destroyed for them.
TEST_F(Vanish, ThreeVanishesInOneFrameUseThreeChildrenAndReturnAfterAFifthOfASecond) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        eng::Time::SetTimeScale(scale);
        const int objects = host.world().liveObjectCount();
        const std::vector<eng::Vector3> at{{-2, 1, 0}, {0, 3, 0}, {2.5f, -1, 0}};
        for (auto v : at) EventHandler::CallDisappear(v, false);
        const std::vector<eng::Vector3> shown = PoolPositions();
        EXPECT_EQ(std::set<float>({shown[0].x, shown[1].x, shown[2].x}), std::set<float>({-2, 0, 2.5f}));
        EXPECT_EQ(shown[0], at[0]);
        EXPECT_EQ(shown[2], at[2]);

        host.RunSeconds(0.15);
        EXPECT_EQ(PoolPositions(), shown) << "still showing";
        host.RunSeconds(0.1);
        EXPECT_TRUE(AllParked());
        EXPECT_EQ(host.world().liveObjectCount(), objects);
    }
}

// A burnt-out piece leaves a fire ball under the pieces' container at its place, 0.2 s of real
// time after it vanished, paused or not; a vanish beyond the pool's size shows nothing but
// still brings its fire ball, and every child is parked afterwards.
TEST_F(Vanish, ABurnOutLeavesAFireBallWhereThePieceWasEvenBeyondThePool) {
    struct Case {
        float timeScale;
        int burnOuts;
    };
    for (Case c : {Case{1, 1}, Case{0, 1}, Case{1, kPool + 1}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", burn-outs " << c.burnOuts);
        for (auto* f : Fireballs()) eng::Destroy(*f);
        host.Step();
        eng::Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < c.burnOuts; ++i)
            EventHandler::CallDisappear({-4.0f + 2.0f * static_cast<float>(i), 2, 0}, true);
        host.RunSeconds(0.15);
        EXPECT_TRUE(Fireballs().empty()) << "the fire ball comes when the effect ends";
        host.RunSeconds(0.1);
        auto balls = Fireballs();
        ASSERT_EQ(static_cast<int>(balls.size()), c.burnOuts);
        EXPECT_NEAR(balls.back()->transform().position().x, -4.0f + 2.0f * static_cast<float>(c.burnOuts - 1),
                    0.05f);
        EXPECT_NEAR(balls.back()->transform().position().y, 2.0f, 0.05f);
        EXPECT_TRUE(balls.back()->CompareTag("Respawn"));
        EXPECT_TRUE(AllParked());
        eng::Time::SetTimeScale(1);
    }
}

TEST_F(Vanish, WithoutAFireBallTemplateABurnOutStillShowsItsEffect) {
    host.world().Find("DisappearManager")->GetComponent<DisappearManager>()->fireball = nullptr;
    EventHandler::CallDisappear({1, 1, 0}, true);
    EXPECT_EQ(PoolPositions()[0], eng::Vector3(1, 1, 0));
    host.RunSeconds(0.25);
    EXPECT_TRUE(Fireballs().empty());
    EXPECT_TRUE(AllParked());
}

// A pool left empty by the scene data shows nothing, but a burn-out still spreads its fire.
TEST_F(Vanish, AnEmptyPoolStillSpreadsFire) {
    auto& m = host.world().CreateGameObject("EmptyPool").AddComponent<DisappearManager>();
    m.fireball = eng::Templates::FindRoot(kFireball);
    m.kittyParent = host.world().Find("Pieces");
    eng::Destroy(*host.world().Find("DisappearManager"));  // only the empty pool answers
    host.Step();
    EventHandler::CallDisappear({2, 2, 0}, true);
    host.RunSeconds(0.25);
    EXPECT_EQ(Fireballs().size(), 1u);
}

// The money bag touched: a diamond 10 units away leaves the physics, flies through a cat that
// lies in its way without moving it, and is removed within 0.25 units of the bag after about
// half a second, with no vanish. A diamond made after the touch stays where it lies.
TEST_F(Vanish, ADiamondFliesToTheBagThroughOtherPiecesAndIsRemovedThere) {
    auto& diamond = host.world().Instantiate(*eng::Templates::Find(kDiamond), {-5, 0.25f, 0}, 0, &Pieces());
    auto& cat = host.world().Instantiate(*eng::Templates::Find(game::CatTemplateNames()[0]), {0, 0.3f, 0}, 0,
                                         &Pieces());
    host.RunSeconds(1.0);  // both come to rest on the floor
    const eng::Vector3 catAt = cat.transform().position();
    const eng::Vector3 bag = diamond.transform().position() + eng::Vector3{10, 0, 0};
    eng::Ref<eng::GameObject> flying = &diamond;
    eng::Vector3 removedAt{};
    diamond.AddComponent<WhereRemoved>().out = &removedAt;

    EventHandler::CallCollectThing(bag);
    EXPECT_TRUE(diamond.GetComponent<CollectDiamond>()->fly);
    EXPECT_EQ(diamond.GetComponent<eng::SpriteRenderer>()->sortingOrder, 10);
    EXPECT_TRUE(diamond.GetComponent<eng::Rigidbody2D>()->isKinematic());
    EXPECT_FALSE(diamond.GetComponent<eng::Collider2D>()->IsEnabled());
    EXPECT_TRUE(diamond.GetComponent<eng::ClipPlayer>()->isPlaying());
    auto& late = host.world().Instantiate(*eng::Templates::Find(kDiamond), {6, 0.25f, 0}, 0, &Pieces());
    eng::Ref<eng::GameObject> lateRef = &late;

    const double start = host.hostTime();
    while (flying && host.hostTime() - start < 2.0) host.Step();
    ASSERT_FALSE(flying) << "the diamond never arrived";
    EXPECT_NEAR(host.hostTime() - start, 0.5, 0.05);
    EXPECT_LE(eng::Vector3::Distance(removedAt, bag), 0.25f);
    EXPECT_NEAR(cat.transform().position().x, catAt.x, 0.02f) << "the flying diamond pushed the cat";
    EXPECT_NEAR(cat.transform().position().y, catAt.y, 0.02f);
    EXPECT_EQ(disappears, 0);
    ASSERT_TRUE(lateRef);
    EXPECT_FALSE(late.GetComponent<CollectDiamond>()->fly);
    EXPECT_FALSE(late.GetComponent<eng::Rigidbody2D>()->isKinematic());
}

}  // namespace
