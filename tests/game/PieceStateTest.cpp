// The state every matchable piece shares (PieceState) and the contact-timer bookkeeping of the
// hazard balls (ContactTimer), on real template copies in a world with no gravity. The two
// thaws differ in one thing only, the partner, and that is what a fire contact must not touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/PlayPart/ContactTimer.h"
#include "Scripts/PlayPart/KeyTimer.h"
#include "Scripts/PlayPart/PieceState.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/PlayIce.h"
#include "Scripts/PlayPart/RcatSpecial.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameContent.h"

namespace {

using eng::GameObject;

const eng::Color kBlue{0.55f, 0.8f, 1.0f, 1.0f};

class PieceStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameContent();
        eng::SceneManager::Register("PieceStateEmpty", [](eng::World&) {});
        host.LoadScene("PieceStateEmpty");
        eng::PhysicsWorld::Current().SetGravity({0, 0});
    }
    // A copy of a template, far from every other piece, past its first frame.
    GameObject& Piece(const std::string& templ) {
        x += 5;
        auto& g = host.world().Instantiate(*eng::Templates::Find(templ), {x, 0, 0}, 0);
        host.Step();
        return g;
    }
    GameObject& Plain(const std::string& name) {
        auto& g = host.world().CreateGameObject(name);
        g.AddComponent<eng::SpriteRenderer>().color = kBlue;
        return g;
    }

    eng::HeadlessHost host;
    float x = 0;
};

TEST_F(PieceStateTest, OneLookUpFindsTheCatsOrTheRainbowsStateAndNothingElse) {
    GameObject& cat = Piece("cat00_black");
    GameObject& rainbow = Piece("rCat");
    GameObject& plain = Plain("Plank");
    EXPECT_EQ(PieceState::Of(cat), cat.GetComponent<PlayCancel>());
    EXPECT_EQ(PieceState::Of(rainbow), rainbow.GetComponent<RcatSpecial>());
    EXPECT_EQ(PieceState::Of(plain), nullptr);

    // The shared operations reach the flags of either behaviour and pass over a plain object.
    for (GameObject* g : {&cat, &rainbow, &plain}) {
        PieceState::SetIsCanceled(*g, true);
        PieceState::Freeze(*g, kBlue);
        const PieceState* s = PieceState::Of(*g);
        EXPECT_EQ(PieceState::CheckIfFrozen(*g), s != nullptr) << g->name();
        EXPECT_TRUE(!s || s->isCanceled) << g->name();
        EXPECT_EQ(g->GetComponent<eng::SpriteRenderer>()->color, kBlue) << g->name();
    }
}

TEST_F(PieceStateTest, EveryThawUnfreezesWhitensAndStopsTheIceOnlyTheMatchsForgetsThePartner) {
    struct Case {
        const char* what;
        void (*thaw)(GameObject&);
        bool keepsPartner;
    };
    const Case cases[] = {{"the shared thaw (fire, tools, rainbow match)", &PieceState::DeFreeze, true},
                          {"a match's thaw", &PlayCancel::DeFreeze, false}};
    for (const Case& c : cases) {
        GameObject& cat = Piece("cat00_black");
        GameObject& partner = Piece("cat00_black");
        auto& pc = *cat.GetComponent<PlayCancel>();
        pc.colFirst = &partner;
        pc.col = 1;
        PieceState::Freeze(cat, kBlue);
        ASSERT_NE(cat.GetComponent<PlayIce>(), nullptr);
        ASSERT_TRUE(cat.GetComponent<PlayIce>()->IsEnabled()) << "freezing switches the piece's own ice on";

        c.thaw(cat);
        EXPECT_FALSE(pc.isFrozen) << c.what;
        EXPECT_EQ(cat.GetComponent<eng::SpriteRenderer>()->color, eng::Color::white()) << c.what;
        EXPECT_FALSE(cat.GetComponent<PlayIce>()->IsEnabled()) << c.what;
        EXPECT_EQ(pc.col, c.keepsPartner ? 1 : 0) << c.what;
        EXPECT_EQ(pc.colFirst.Get(), c.keepsPartner ? &partner : nullptr) << c.what;
    }
    // A rainbow cat thaws the same way; an object with no state is left as it is.
    GameObject& rainbow = Piece("rCat");
    PieceState::Freeze(rainbow, kBlue);
    PlayCancel::DeFreeze(rainbow);
    EXPECT_FALSE(PieceState::CheckIfFrozen(rainbow));
    GameObject& plain = Plain("Plank");
    PieceState::DeFreeze(plain);
    EXPECT_EQ(plain.GetComponent<eng::SpriteRenderer>()->color, kBlue);
}

TEST_F(PieceStateTest, IcePutsOutOnlyABurningPiece) {
    GameObject& burning = Piece("cat00_black");
    GameObject& tinted = Piece("cat00_black");
    PieceState::SetOnFire(burning, kBlue);
    PieceState::Of(burning)->fireTime = 3;
    tinted.GetComponent<eng::SpriteRenderer>()->color = kBlue;  // frozen-looking, not burning
    PieceState::PutOut(burning);
    PieceState::PutOut(tinted);
    EXPECT_FALSE(PieceState::Of(burning)->isFire);
    EXPECT_EQ(PieceState::Of(burning)->fireTime, 0);
    EXPECT_EQ(burning.GetComponent<eng::SpriteRenderer>()->color, eng::Color::white());
    EXPECT_EQ(tinted.GetComponent<eng::SpriteRenderer>()->color, kBlue);
}

// A behaviour that owns a list of timer records, as the ice ball does.
class TimerOwner : public eng::Behaviour {
    ENGINE_COMPONENT(TimerOwner)
public:
    std::vector<KeyTimer> timers;
    int counted = 0;
    using Timers = ContactTimer<KeyTimer, &KeyTimer::startFreeze>;

    eng::Routine Count() {
        co_await eng::WaitForSeconds{10};
        ++counted;
    }
    eng::Routine Grace() { co_await eng::WaitForSeconds{10}; }
    void Begin(GameObject& g) {
        Timers(*this, timers).Begin(g, [this] { return Count(); });
    }
    void End(GameObject& g) {
        Timers(*this, timers).End(g, [this] { return Grace(); });
    }
    int Records(const GameObject& g, bool counting) const {
        int n = 0;
        for (const auto& t : timers) n += t.go.Get() == &g && t.startFreeze == counting;
        return n;
    }
};

TEST_F(PieceStateTest, ContactTimerKeepsOneCountingAndOneGraceTimerPerPiece) {
    auto& owner = Plain("Ice").AddComponent<TimerOwner>();
    GameObject& a = Piece("cat00_black");
    GameObject& b = Piece("cat00_black");

    owner.Begin(a);
    const eng::RoutineHandle first = owner.timers.back().routine;
    owner.End(a);
    owner.End(a);  // a second end replaces the grace timer
    EXPECT_EQ(owner.Records(a, true), 1);
    EXPECT_EQ(owner.Records(a, false), 1);
    owner.Begin(a);  // the contact resumes: the grace timer goes, the count keeps its first start
    EXPECT_EQ(owner.Records(a, false), 0);
    ASSERT_EQ(owner.Records(a, true), 1);
    EXPECT_TRUE(owner.timers.front().routine == first);
    EXPECT_TRUE(first.IsRunning());

    owner.Begin(b);
    TimerOwner::Timers(owner, owner.timers).Remove(a, true);
    EXPECT_FALSE(first.IsRunning()) << "taking a record out stops its routine";
    EXPECT_EQ(owner.Records(a, true), 0);
    EXPECT_EQ(owner.Records(b, true), 1);

    host.RunSeconds(11);
    EXPECT_EQ(owner.counted, 1) << "only b's count ran to its end";
    EXPECT_EQ(owner.Records(b, true), 1) << "a finished record stays until it is taken out";
}

}  // namespace
