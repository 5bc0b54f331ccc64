// Matching on real physics: piece copies fall down a narrow shaft onto a floor in the headless
// host, so that every contact report comes from Box2D in the order it chooses, and the hub
// tells what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/EventHandler.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/RcatSpecial.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "scenes/GameContent.h"
#include "scenes/Pieces.h"

namespace {

using Log = std::vector<std::string>;

const char* const kBlack = "cat00_black";
const char* const kWhite = "cat01_white";
const char* const kBlue = "cat02_blue";

// A floor (top at y = 0) and a shaft just wider than one piece above x = 0, plus open floor
// to the right of it for pieces that must lie side by side.
void BuildShaft(eng::World& w) {
    auto box = [&](const char* name, eng::Vector2 at, eng::Vector2 size) {
        auto& g = w.CreateGameObject(name);
        g.transform().SetPosition(at);
        g.AddComponent<eng::BoxCollider2D>().SetSize(size);
    };
    const float half = game::kPieceRadius + 0.05f;
    box("Floor", {0, -0.5f}, {40, 1});
    box("ShaftLeft", {-half - 0.5f, 10}, {1, 20});
    box("ShaftRight", {half + 0.5f, 10}, {1, 20});
}

class MatchingPhysics : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameContent();  // the pieces as the game has them, hazard parts included
        eng::SceneManager::Register("MatchingShaft", BuildShaft);
        host.LoadScene("MatchingShaft");
        EventHandler::Cancel.Subscribe<&MatchingPhysics::OnCancel>(this);
        EventHandler::SpawnTool.Subscribe<&MatchingPhysics::OnSpawnTool>(this);
        EventHandler::Disappear.Subscribe<&MatchingPhysics::OnDisappear>(this);
    }
    void TearDown() override {
        EventHandler::Cancel.Unsubscribe<&MatchingPhysics::OnCancel>(this);
        EventHandler::SpawnTool.Unsubscribe<&MatchingPhysics::OnSpawnTool>(this);
        EventHandler::Disappear.Unsubscribe<&MatchingPhysics::OnDisappear>(this);
    }
    void OnCancel(std::int32_t i) { events.push_back("Cancel " + std::to_string(i)); }
    void OnSpawnTool() { events.push_back("SpawnTool"); }
    void OnDisappear(eng::Vector3, bool b) { events.push_back(b ? "Disappear burnt" : "Disappear"); }

    eng::GameObject& Drop(const char* kind, eng::Vector2 at) {
        return host.world().Instantiate(*eng::Templates::Find(kind), eng::Vector3(at), 0);
    }
    // Pieces stacked in the shaft from the bottom up, a little apart so that each falls.
    std::vector<eng::Ref<eng::GameObject>> Stack(const std::vector<const char*>& kinds, float bottom = 1.0f) {
        std::vector<eng::Ref<eng::GameObject>> out;
        float y = bottom;
        for (const char* k : kinds) {
            out.emplace_back(&Drop(k, {0, y}));
            y += 2 * game::kPieceRadius + 0.2f;
        }
        return out;
    }
    int Pieces() { return host.world().CountGameObjectsWithTag("Respawn"); }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }

    eng::HeadlessHost host;
    Log events;
};

TEST_F(MatchingPhysics, ThreeOfAKindFallingOntoEachOtherClear) {
    Stack({kBlack, kBlack, kBlack});
    host.RunSeconds(4);
    EXPECT_EQ(events, (Log{"Disappear", "Disappear", "Cancel 0", "Disappear"}));
    EXPECT_EQ(Pieces(), 0);
}

TEST_F(MatchingPhysics, DifferentKindsNeverMatchHoweverTheyTouch) {
    Stack({kBlack, kWhite, kBlack, kBlue, kBlack, kWhite});
    host.RunSeconds(4);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Pieces(), 6);
}

TEST_F(MatchingPhysics, TwoBridgedPairsGiveOneMatchOfFour) {
    Stack({kBlack, kBlack});
    host.RunSeconds(2);
    ASSERT_TRUE(events.empty()) << "a pair stays";
    // A second pair, touching from the start, falls onto the first as one.
    const float d = 2 * game::kPieceRadius - 0.01f;
    Drop(kBlack, {0, 8});
    Drop(kBlack, {0, 8 + d});
    host.RunSeconds(4);
    EXPECT_EQ(Count("Cancel 1"), 1);
    EXPECT_EQ(Count("Cancel 0"), 0);
    EXPECT_EQ(Count("Disappear"), 4);
    EXPECT_EQ(Pieces(), 0);
}

TEST_F(MatchingPhysics, ThreeSunsGiveOneToolAndNoCancel) {
    Stack({game::kSunTemplate, game::kSunTemplate, game::kSunTemplate});
    host.RunSeconds(4);
    EXPECT_EQ(events, (Log{"Disappear", "Disappear", "SpawnTool", "Disappear"}));
    EXPECT_EQ(Pieces(), 0);
}

TEST_F(MatchingPhysics, RainbowBetweenTwoCatsOfAKindClearsThree) {
    Stack({kBlack, game::kRainbowTemplate, kBlack});
    host.RunSeconds(4);
    EXPECT_EQ(events, (Log{"Disappear", "Cancel 0", "Disappear", "Disappear"}));
    EXPECT_EQ(Pieces(), 0);
}

// The count a cat keeps for a rainbow cat it touches drops exactly once when that contact is
// lost, whether the rainbow cat is removed while touching or rolls away first.
TEST_F(MatchingPhysics, LosingTheRainbowCatLowersACatsCountExactlyOnce) {
    for (bool rollsAway : {false, true}) {
        SCOPED_TRACE(rollsAway ? "the rainbow cat leaves, then is removed" : "removed while touching");
        for (auto* g : host.world().FindGameObjectsWithTag("Respawn")) eng::Destroy(*g);
        host.Step();
        events.clear();
        auto stack = Stack({kBlack, game::kRainbowTemplate});
        host.RunSeconds(2);
        eng::GameObject* cat = stack[0].Get();
        eng::GameObject* rainbow = stack[1].Get();
        ASSERT_TRUE(cat && rainbow);
        auto& pc = *cat->GetComponent<PlayCancel>();
        ASSERT_EQ(pc.col, 1);
        ASSERT_EQ(pc.colFirst.Get(), rainbow);
        ASSERT_EQ(rainbow->GetComponent<RcatSpecial>()->cats.size(), 1u);
        if (rollsAway) {
            rainbow->transform().SetPosition({6, 3});
            host.RunSeconds(1);
            EXPECT_EQ(pc.col, 0);
            EXPECT_TRUE(rainbow->GetComponent<RcatSpecial>()->cats.empty());
        }
        eng::Destroy(*rainbow);
        host.Step();
        EXPECT_EQ(pc.col, 0);
        // The cat pairs again with the next of its kind, and a third clears all three.
        Drop(kBlack, {0, 3});
        host.RunSeconds(2);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(pc.col, 1);
        Drop(kBlack, {0, 5});
        host.RunSeconds(3);
        EXPECT_EQ(Count("Cancel 0"), 1);
        EXPECT_EQ(Pieces(), 0);
    }
}

}  // namespace
