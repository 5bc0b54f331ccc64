// The four tool effects on a field of real pieces, in the headless host with Box2D and no
// gravity, so that pieces lie where they are put. A touch is what the level controller does:
// a tool's effect object appears over a piece, its trigger area is live for 0.2 s, then its
// collider is switched off. Pieces that are not cats are recognised by instance name alone,
// so those without a template of their own are plain bodies of that name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Scripts/EventHandler.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/PlayTool.h"
#include "Scripts/PlayPart/RcatSpecial.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/Pieces.h"

namespace {

const std::string kBlack = "cat00_black";
const std::string kWhite = "cat01_white";
constexpr const char* kEffect = "ToolEffectTest_effect";
const eng::Color kIceTint{0.55f, 0.84f, 1.0f, 1.0f};

// Stands in for the ice ball's behaviour: a thaw finds it by its type name alone.
class IceStandIn : public eng::Behaviour {
public:
    const char* TypeName() const override { return "PlayIce"; }
    std::shared_ptr<eng::Component> CloneComponent() const override {
        return std::make_shared<IceStandIn>(*this);
    }
};

class ToolEffect : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterPieceTemplates();
        // A tool's effect object: a small trigger area on a moving (kinematic) tool.
        eng::Templates::Register(kEffect, [](eng::Prefab& p) {
            auto& g = p.root();
            g.AddComponent<eng::Rigidbody2D>().SetBodyType(eng::RigidbodyType2D::Kinematic);
            auto& c = g.AddComponent<eng::CircleCollider2D>();
            c.SetRadius(0.5f);
            c.SetIsTrigger(true);
            g.AddComponent<PlayTool>().rcat = eng::Templates::FindRoot(game::kRainbowTemplate);
        });
        eng::SceneManager::Register("ToolField", [](eng::World& w) { w.CreateGameObject("Pieces"); });
        host.LoadScene("ToolField");
        eng::PhysicsWorld::Current().SetGravity({0, 0});
        host.Step();
        EventHandler::Disappear.Subscribe<&ToolEffect::OnDisappear>(this);
        EventHandler::Cancel.Subscribe<&ToolEffect::OnCancel>(this);
    }
    void TearDown() override {
        EventHandler::Disappear.Unsubscribe<&ToolEffect::OnDisappear>(this);
        EventHandler::Cancel.Unsubscribe<&ToolEffect::OnCancel>(this);
        eng::Time::SetTimeScale(1);
    }
    void OnDisappear(eng::Vector3 v, bool b) {
        disappeared.push_back(v);
        EXPECT_FALSE(b);
    }
    void OnCancel(std::int32_t i) { cancels.push_back(i); }

    eng::Transform& Pieces() { return host.world().Find("Pieces")->transform(); }

    // A piece of the given kind: a copy of a cat, sun or rainbow-cat template, or for the other
    // kinds a plain body with the kind's instance name (their own behaviours play no part here).
    eng::GameObject& Put(const std::string& label, const std::string& kind, eng::Vector2 at, float rot = 0) {
        eng::GameObject* g = nullptr;
        const auto& cats = game::CatTemplateNames();
        const bool matchable = kind == game::kSunTemplate || kind == game::kRainbowTemplate ||
                               std::find(cats.begin(), cats.end(), kind) != cats.end();
        if (matchable) {
            g = &host.world().Instantiate(*eng::Templates::Find(kind), at, rot, &Pieces());
        } else {
            g = &host.world().CreateGameObject(piece::InstanceNameOf(kind), &Pieces());
            g->SetTag("Respawn");
            g->transform().SetPosition(at);
            g->transform().SetRotation(rot);
            g->AddComponent<eng::Rigidbody2D>();
            g->AddComponent<eng::CircleCollider2D>().SetRadius(0.75f);
            g->AddComponent<eng::SpriteRenderer>();
        }
        pieces[label] = g;
        return *g;
    }
    bool Exists(const std::string& label) { return static_cast<bool>(pieces.at(label)); }
    std::vector<eng::GameObject*> Named(const std::string& instanceName) {
        std::vector<eng::GameObject*> out;
        for (int i = 0; i < Pieces().childCount(); ++i)
            if (Pieces().GetChild(i)->gameObject().name() == instanceName)
                out.push_back(&Pieces().GetChild(i)->gameObject());
        return out;
    }

    // Touches the tool over a piece: the area is live for 0.2 s, then switched off.
    void Touch(std::int32_t index, const std::string& label) {
        auto& fx = host.world().Instantiate(*eng::Templates::Find(kEffect),
                                            pieces.at(label)->transform().position(), 0);
        fx.GetComponent<PlayTool>()->index = index;
        effect = &fx;
        host.RunSeconds(0.2);
        fx.GetComponent<eng::Collider2D>()->SetEnabled(false);
    }
    void Clear() {
        for (int i = 0; i < Pieces().childCount(); ++i) eng::Destroy(Pieces().GetChild(i)->gameObject());
        if (effect) eng::Destroy(*effect.Get());
        host.Step();
        pieces.clear();
        disappeared.clear();
        cancels.clear();
    }

    eng::HeadlessHost host;
    std::map<std::string, eng::Ref<eng::GameObject>> pieces;
    eng::Ref<eng::GameObject> effect;
    std::vector<eng::Vector3> disappeared;
    std::vector<std::int32_t> cancels;
};

// One touch on a field of every sort of piece: what vanishes, what is reported, and where a
// rainbow cat appears. Magnets are immune to every effect; no effect pays food.
TEST_F(ToolEffect, EachEffectOnEachSortOfPiece) {
    struct Case {
        const char* what;
        std::int32_t index;
        const char* touched;
        std::vector<std::string> removed;
        bool rainbow;  // a rainbow cat takes the touched piece's place
    };
    const std::vector<Case> cases{
        {"laser on a cat", 0, "black1", {"black1"}, false},
        {"laser on a diamond", 0, "diamond", {"diamond"}, false},
        {"fish bone on a cat: every cat of its kind, far ones too", 1, "black1", {"black1", "black2"}, false},
        {"fish bone on a diamond", 1, "diamond", {}, false},
        {"fish bone on a sun", 1, "sun", {}, false},
        {"mask on a sun", 2, "sun", {}, false},
        {"yarn ball on a diamond", 3, "diamond", {"diamond"}, true},
        {"yarn ball on a cat", 3, "white", {"white"}, true},
        {"unknown effect", 7, "black1", {}, false},
    };
    std::vector<Case> all = cases;
    for (std::int32_t index = 0; index <= 3; ++index)
        for (const char* magnet : {"plus", "minus"}) all.push_back({"magnet", index, magnet, {}, false});

    for (const Case& c : all) {
        SCOPED_TRACE(testing::Message() << c.what << " (index " << c.index << ", " << c.touched << ")");
        Put("black1", kBlack, {-6, 0});
        Put("black2", kBlack, {-3, 6});
        Put("white", kWhite, {0, 0}, 25);
        Put("diamond", "21diamond", {3, 0}, 30);
        Put("sun", game::kSunTemplate, {-6, -4});
        Put("plus", "03plus1", {6, 0});
        Put("minus", "04minus1", {6, -4});
        host.Step();
        const eng::Vector3 at = pieces.at(c.touched)->transform().position();
        const float angle = pieces.at(c.touched)->transform().localRotation();

        Touch(c.index, c.touched);
        host.RunSeconds(0.15);
        for (const auto& [label, ref] : pieces) {
            const bool gone = std::find(c.removed.begin(), c.removed.end(), label) != c.removed.end();
            EXPECT_EQ(Exists(label), !gone) << label;
        }
        EXPECT_EQ(disappeared.size(), c.removed.size());
        EXPECT_TRUE(cancels.empty()) << "a tool effect paid food";
        auto rainbows = Named("rCat(Clone)");
        ASSERT_EQ(rainbows.size(), c.rainbow ? 1u : 0u);
        if (c.rainbow) {
            EXPECT_NEAR(rainbows[0]->transform().position().x, at.x, 0.01f);
            EXPECT_NEAR(rainbows[0]->transform().position().y, at.y, 0.01f);
            EXPECT_NEAR(rainbows[0]->transform().rotation(), angle, 0.01f);
            EXPECT_NE(rainbows[0]->GetComponent<RcatSpecial>(), nullptr);
        }
        Clear();
    }
}

// The mask on a far black cat: every black turns into the one other cat kind in the field,
// in place and at the same angle, 0.2 s later. Only a cat can be the model, and a frozen
// model is thawed first. The copies bear the model's name exactly, so the two made next to the
// model match with it at once.
TEST_F(ToolEffect, TheMaskTurnsEveryCatOfTheKindIntoTheOtherKindInPlace) {
    Put("black far", kBlack, {-6, 5}, 40);
    Put("black a", kBlack, {0, 0});
    const float touching = 2 * game::kPieceRadius - 0.02f;
    Put("black b", kBlack, {touching, 0});  // touching black a: a pair, no match
    auto& model = Put("white", kWhite, {2 * touching, 0});
    model.GetComponent<eng::SpriteRenderer>()->color = kIceTint;
    model.GetComponent<PlayCancel>()->isFrozen = true;
    auto& ice = model.AddComponent<IceStandIn>();
    Put("sun", game::kSunTemplate, {-6, -4});
    Put("rainbow", game::kRainbowTemplate, {-2, -5});
    Put("diamond", "21diamond", {2, -5});
    Put("ice ball", "01iceball1", {6, -5});
    Put("fire ball", "02fireball1", {6, 5});
    Put("plus", "03plus1", {2, 5});
    Put("minus", "04minus1", {-2, 5});
    host.RunSeconds(0.1);
    ASSERT_EQ(model.GetComponent<PlayCancel>()->col, 0);
    ASSERT_EQ(pieces.at("black a")->GetComponent<PlayCancel>()->col, 1);

    Touch(2, "black far");
    EXPECT_TRUE(Named("cat00_black(Clone)").empty());
    EXPECT_EQ(disappeared.size(), 3u);
    ASSERT_TRUE(Exists("white"));
    EXPECT_FALSE(model.GetComponent<PlayCancel>()->isFrozen);
    EXPECT_EQ(model.GetComponent<eng::SpriteRenderer>()->color, eng::Color::white());
    EXPECT_FALSE(ice.IsEnabled());

    // The copies appear together in the frame the 0.2 s wait ends.
    ASSERT_TRUE(host.RunUntil([&] { return Named("cat01_white(Clone)").size() > 1; }, 0.2));
    auto whites = Named("cat01_white(Clone)");
    EXPECT_EQ(whites.size(), 4u);
    for (const char* other : {"sun", "rainbow", "diamond", "ice ball", "fire ball", "plus", "minus"})
        EXPECT_TRUE(Exists(other)) << other;
    EXPECT_TRUE(Named("cat01_white(Clone)(Clone)").empty());

    host.RunSeconds(0.3);  // the two copies next to the model meet it
    EXPECT_EQ(cancels, std::vector<std::int32_t>{0});
    whites = Named("cat01_white(Clone)");
    ASSERT_EQ(whites.size(), 1u);
    EXPECT_NEAR(whites[0]->transform().position().x, -6, 0.01f);
    EXPECT_NEAR(whites[0]->transform().position().y, 5, 0.01f);
    EXPECT_NEAR(whites[0]->transform().rotation(), 40, 0.01f);
    EXPECT_FALSE(whites[0]->GetComponent<PlayCancel>()->isFrozen);
}

// With no other cat in the field the touched kind just vanishes; pieces that are not cats are
// never taken as the model, whatever the draw.
TEST_F(ToolEffect, TheMaskOnTheOnlyCatKindCreatesNothing) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        eng::Random::InitState(seed);
        Put("black a", kBlack, {-6, 0});
        Put("black b", kBlack, {-3, 4});
        Put("sun", game::kSunTemplate, {0, 0});
        Put("rainbow", game::kRainbowTemplate, {3, 0});
        Put("diamond", "21diamond", {6, 0});
        Put("plus", "03plus1", {0, -4});
        host.Step();
        const int count = Pieces().childCount();
        Touch(2, "black a");
        host.RunSeconds(0.3);
        EXPECT_EQ(Pieces().childCount(), count - 2);
        EXPECT_EQ(disappeared.size(), 2u);
        Clear();
    }
}

// A pending change or replacement waits while the game is paused and comes 0.2 s of play
// after the touch.
TEST_F(ToolEffect, APauseHoldsAPendingChangeOrReplacement) {
    struct Case {
        std::int32_t index;
        const char* made;
    };
    for (Case c : {Case{2, "cat01_white(Clone)"}, Case{3, "rCat(Clone)"}}) {
        SCOPED_TRACE(c.index);
        Put("black", kBlack, {0, 0});
        Put("white", kWhite, {5, 5});
        host.Step();
        auto& fx = host.world().Instantiate(*eng::Templates::Find(kEffect), eng::Vector3{0, 0, 0}, 0);
        fx.GetComponent<PlayTool>()->index = c.index;
        effect = &fx;
        host.RunSeconds(0.1);  // the overlap is reported
        ASSERT_FALSE(Exists("black"));
        fx.GetComponent<eng::Collider2D>()->SetEnabled(false);
        eng::Time::SetTimeScale(0);
        host.RunSeconds(2.0);
        EXPECT_EQ(Named(c.made).size(), c.index == 2 ? 1u : 0u) << "made during the pause";
        eng::Time::SetTimeScale(1);
        host.RunSeconds(0.15);
        EXPECT_EQ(Named(c.made).size(), c.index == 2 ? 2u : 1u);
        Clear();
    }
}

}  // namespace
