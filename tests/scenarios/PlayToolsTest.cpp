// The Play scene's tools, hazards and effects on the headless host: the tool supply, the four
// tools the controller works itself, an effect object's work and the magnets' immunity, the
// fog's timeline, the black hole's cycle, the vanish pool and the sounds.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/DisappearManager.h"
#include "Scripts/PlayPart/PieceState.h"
#include "Scripts/SceneControl/FogVeil.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/Play.h"
#include "tests/scenarios/PlayFixture.h"

namespace play_test {
namespace {

class PlayTools : public PlayScene {
protected:
    // No drops: the test places its own pieces, and the heap never ends the attempt.
    void Quiet() { lc->StopCoroutine(std::string("BuildKitty")); }
    std::vector<std::string> ToolsInPlay() const {
        std::vector<std::string> out;
        auto& t = lc->toolParent->transform();
        for (int k = 0; k < t.childCount(); ++k)
            if (!t.GetChild(k)->gameObject().IsPendingDestroy())
                out.push_back(t.GetChild(k)->gameObject().name());
        return out;
    }
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (auto& t : traces)
            if (t["ev"] == "clip" && t["name"] != "theme0") out.push_back(t["name"]);
        return out;
    }
    std::string FogState() const { return lc->fog->GetComponent<eng::Animator>()->currentStateName(); }
    // Closes the fog and waits until it has rolled in and covers the field.
    void CloseFog() {
        lc->FogAnimator()->SetTrigger("close");
        for (int f = 0; f < 60 * 10 && !lc->FogClosed(); ++f) host->Step();
        ASSERT_TRUE(lc->FogClosed());
    }
};

// The clock ticks every 40 s and the waits look just before and after: nothing at 39.9 s, a tool
// at 40.1 s, nothing at 79.9 s, a tool at 80.1 s and so on. The first tick must bring the money
// bag; after that either tool may come.
TEST_F(PlayTools, TheToolClockOfLevelSevenHandsOutTheMoneyBagThenEitherTool) {
    StartAt(7);
    Quiet();
    ASSERT_EQ(ToolNames(), (std::vector<std::string>{"t1_biscuit", "t11_pocket"}));
    Seconds(39.9);
    EXPECT_TRUE(ToolsInPlay().empty());
    Seconds(0.2);
    ASSERT_EQ(ToolsInPlay().size(), 1u);
    EXPECT_EQ(ToolsInPlay()[0], "t11_pocket(Clone)");
    const auto at = lc->toolParent->transform().GetChild(0)->position();
    EXPECT_GT(std::abs(at.x), 6.5f);  // handed out at x = -7 or 7, drifting in since
    EXPECT_TRUE(at.y >= -0.5f && at.y <= 3);
    // A tool crosses the field in well under 40 s, so each tick shows exactly the new one.
    for (int k = 0; k < 4; ++k) {
        Seconds(39.8);
        EXPECT_TRUE(ToolsInPlay().empty());
        Seconds(0.2);
        auto tools = ToolsInPlay();
        ASSERT_EQ(tools.size(), 1u);
        EXPECT_TRUE(tools[0] == "t1_biscuit(Clone)" || tools[0] == "t11_pocket(Clone)");
    }
}

// The first call hands out t4_leaf, which then leaves the draw. In 30 more calls a draw that still
// held it would hardly miss it, so a count of one shows that it is gone.
TEST_F(PlayTools, SunMatchesHandOutTheNewestToolFirstThenNeverIt) {
    StartAt(20);
    Quiet();
    EventHandler::CallSpawnTool();
    ASSERT_EQ(ToolsInPlay().size(), 1u);
    EXPECT_EQ(ToolsInPlay()[0], "t4_leaf(Clone)");
    for (int k = 0; k < 30; ++k) EventHandler::CallSpawnTool();
    auto tools = ToolsInPlay();
    EXPECT_EQ(std::count(tools.begin(), tools.end(), "t4_leaf(Clone)"), 1);
    EXPECT_EQ(Clips().front(), "sun");
}

TEST_F(PlayTools, LevelFiftySixGivesARandomFirstToolAndTheWindmillUnderFog) {
    StartAt(56);
    Quiet();
    for (int k = 0; k < 20; ++k) EventHandler::CallSpawnTool();
    auto tools = ToolsInPlay();
    EXPECT_EQ(std::count(tools.begin(), tools.end(), "t12_fengche(Clone)"), 0);
    CloseFog();
    EventHandler::CallSpawnTool();
    EXPECT_EQ(lc->toolParent->transform()
                  .GetChild(lc->toolParent->transform().childCount() - 1)
                  ->gameObject()
                  .name(),
              "t12_fengche(Clone)");
}

// The lowest and the highest draw order among the drawn sprites under t, t included.
void Orders(eng::Transform& t, int& lo, int& hi) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (auto* sr = t.gameObject().GetComponent<eng::SpriteRenderer>(); sr && !sr->sprite.empty())
        lo = std::min(lo, sr->sortingOrder), hi = std::max(hi, sr->sortingOrder);
    for (int k = 0; k < t.childCount(); ++k) Orders(*t.GetChild(k), lo, hi);
}

// With the fog closed over a level in play, the tools it brings must be seen to be touched:
// every tool is drawn above the fog, and every piece still under it.
TEST_F(PlayTools, UnderTheClosedFogTheToolsDrawAboveItAndThePiecesBelow) {
    StartAt(56);
    Seconds(12);  // a few drops on the board
    EventHandler::CallSpawnTool();
    CloseFog();
    EventHandler::CallSpawnTool();
    Seconds(0.5);
    ASSERT_TRUE(lc->FogClosed());
    const auto* fog = lc->fog->GetComponent<eng::SpriteRenderer>();
    ASSERT_FALSE(fog->sprite.empty());
    int toolLo = 1 << 30, toolHi = -(1 << 30), pieceLo = 1 << 30, pieceHi = -(1 << 30);
    Orders(lc->toolParent->transform(), toolLo, toolHi);
    Orders(lc->kittyParent->transform(), pieceLo, pieceHi);
    const auto tools = ToolsInPlay();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools.back(), "t12_fengche(Clone)");
    ASSERT_GT(Pieces(), 0);
    EXPECT_GT(toolLo, fog->sortingOrder);
    EXPECT_LT(pieceHi, fog->sortingOrder);
    // Still under the hint, the banner and the top bar.
    EXPECT_LT(toolHi, 70);
}

// Under the closed fog the heap cannot be seen: the fail warning draws above the fog, the
// tools and their effects, still under the hint.
TEST_F(PlayTools, TheFailWarningDrawsAboveTheFogAndTheTools) {
    StartAt(56);
    const eng::GameObject* sign =
        lc->transform().GetChild(0) ? &lc->transform().GetChild(0)->gameObject() : nullptr;
    ASSERT_TRUE(sign);
    ASSERT_EQ(sign->name(), "FailWarning");
    const auto* sr = sign->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(sr);
    EXPECT_GT(sr->sortingOrder, lc->fog->GetComponent<eng::SpriteRenderer>()->sortingOrder);
    EXPECT_GT(sr->sortingOrder, game::kToolOrder + 1);
    EXPECT_LT(sr->sortingOrder, 70);
}

// Three diamonds pay 300 in each case and only the outcome differs: level 1 needs 120 and passes
// on the spot, level 7 is not passed by 300, and endless mode does not pass at all.
TEST_F(PlayTools, TheMoneyBagPaysAHundredPerDiamondAndCanPassOnTheSpot) {
    struct Case {
        int level;
        bool endless;
        bool passes;
    };
    for (const Case c : {Case{1, false, true}, Case{7, false, false}, Case{1, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.endless ? " endless" : ""));
        Start([&](GameData& d) {
            d.level = c.level;
            d.mode = c.endless;
        });
        Quiet();
        for (float x : {-3.0f, 0.0f, 3.0f}) Held("21diamond", {x, 1.5f});
        Tool("t11_pocket", {0, -5});
        Seconds(0.1);
        ASSERT_TRUE(host->Tap("t11_pocket(Clone)"));
        host->Step();
        EXPECT_EQ(lc->food, 300);
        EXPECT_EQ(Text(lc->score), "猫粮:300");
        EXPECT_EQ(Events("pass"), c.passes ? 1 : 0);
        EXPECT_EQ(Clips().front(), "wave");
        // The diamonds fly to the bag and are gone; the bag goes a second after the touch.
        Seconds(0.9);
        int diamonds = 0;
        for (auto& g : host->world().objects())
            diamonds += !g->IsDestroyed() && g->name() == "21diamond(Clone)";
        EXPECT_EQ(diamonds, 0);
        Seconds(0.2);
        EXPECT_TRUE(ToolsInPlay().empty());
        host->Quit();
        host.reset();
        // The trace is kept across hosts; uncleared, the first case's pass and sounds would be
        // counted in the next.
        traces.clear();
    }
}

// One touch sends a Disappear event for each of the four pieces and empties the field within a
// frame. The food must stay at 0, or the tool could pass a level by itself.
TEST_F(PlayTools, GodzillaEmptiesTheFieldWithoutPaying) {
    StartAt(1);
    Quiet();
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) Held("cat00_black", {x, 2});
    Tool("t10_gosila", {0, -5});
    Seconds(0.1);
    const int before = Events("Disappear");
    ASSERT_TRUE(host->Tap("t10_gosila(Clone)"));
    host->Step();
    EXPECT_EQ(Events("Disappear") - before, 4);
    EXPECT_EQ(Pieces(), 0);
    EXPECT_EQ(lc->food, 0);
    EXPECT_TRUE(lc->isPlaying);
}

// Which piece lands where is random, so the sorted places are compared: the same four before and
// after, whoever stands on them. The magnet, last in the list, takes no part and must still be at
// x = 4.
TEST_F(PlayTools, CatnipShufflesThePiecesOverTheSamePlacesAndLeavesMagnets) {
    StartAt(40);
    Quiet();
    const std::vector<std::pair<std::string, eng::Vector2>> placed = {{"cat00_black", {-4, 2}},
                                                                      {"cat01_white", {-2, 3}},
                                                                      {"cat02_blue", {0, 2}},
                                                                      {"21diamond", {2, 3}},
                                                                      {"03plus1", {4, -3}}};
    for (auto& [n, p] : placed) Held(n, p);
    Tool("t4_leaf", {0, -6});
    Seconds(0.1);
    ASSERT_TRUE(host->Tap("t4_leaf(Clone)"));
    Seconds(1.3);
    std::vector<std::pair<float, float>> places, expected;
    std::vector<std::string> kinds;
    auto& t = lc->kittyParent->transform();
    ASSERT_EQ(t.childCount(), 5);
    for (int k = 0; k < t.childCount(); ++k) {
        auto& g = t.GetChild(k)->gameObject();
        kinds.push_back(g.name());
        const auto p = g.transform().position();
        if (g.name() == "03plus1(Clone)") {
            EXPECT_NEAR(p.x, 4, 0.05);
            continue;
        }
        // Rounding to tenths absorbs small drift, 1.98 becoming 2, and the whole numbers used
        // above then compare exactly.
        places.push_back({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
    }
    for (size_t k = 0; k + 1 < placed.size(); ++k)
        expected.push_back({placed[k].second.x, placed[k].second.y});
    std::sort(places.begin(), places.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(places, expected);
    EXPECT_EQ(kinds, (std::vector<std::string>{"cat00_black(Clone)", "cat01_white(Clone)",
                                               "cat02_blue(Clone)", "21diamond(Clone)", "03plus1(Clone)"}));
}

TEST_F(PlayTools, TheWindmillOpensAClosedFogAndDoesNothingElse) {
    StartAt(55);
    Quiet();
    Tool("t12_fengche", {-2, -5});
    Seconds(0.1);
    ASSERT_TRUE(host->Tap("t12_fengche(Clone)"));
    Seconds(0.5);
    EXPECT_EQ(FogState(), "fogOpen");
    EXPECT_EQ(Clips(), std::vector<std::string>{"wave"});
    Seconds(0.6);
    EXPECT_TRUE(ToolsInPlay().empty());
    CloseFog();
    Tool("t12_fengche", {-2, -5});
    Seconds(0.25);  // past the touch lock
    ASSERT_TRUE(host->Tap("t12_fengche(Clone)"));
    host->Step();
    EXPECT_FALSE(lc->FogClosed());
}

// A fog still closing when the level ends, or when the windmill is touched, would finish
// closing and stay over the result panel and the next attempt: both clear it as they clear a
// closed one.
TEST_F(PlayTools, AFogStillClosingIsClearedByTheLevelsEndAndByTheWindmill) {
    for (const bool byWindmill : {false, true}) {
        SCOPED_TRACE(byWindmill ? "the windmill" : "the level's end");
        StartAt(55);
        Quiet();
        if (byWindmill) {
            Tool("t12_fengche", {-2, -5});
            Seconds(0.25);  // past the touch lock
        }
        lc->FogAnimator()->SetTrigger("close");
        Seconds(0.1);
        ASSERT_EQ(FogState(), "fogClosing");
        if (byWindmill)
            ASSERT_TRUE(host->Tap("t12_fengche(Clone)"));
        else
            lc->ClearLevel(false);
        Seconds(2.5);  // it lifts from as thick as it got, over the clearing
        EXPECT_EQ(FogState(), "fogOpen");
        host->Quit();
        host.reset();
    }
}

// The beam takes the three cats at y = 2 and spares the magnet in the same row. This is no match,
// so there is neither a Cancel event nor food.
TEST_F(PlayTools, ALaserClearsItsRowButNotTheMagnetAndPaysNothing) {
    StartAt(40);
    Quiet();
    for (float x : {-4.0f, -1.5f, 1.5f}) Held("cat00_black", {x, 2});
    Held("03plus1", {4, 2});
    Tool("t2_yellow", {0, 2});
    Seconds(0.1);
    ASSERT_TRUE(host->Tap("t2_yellow(Clone)"));
    // Late enough for the beam to be hidden and early enough for the tool, gone at about 1 s, to
    // be read below.
    Seconds(0.3);
    ASSERT_EQ(Pieces(), 1);
    EXPECT_EQ(lc->kittyParent->transform().GetChild(0)->gameObject().name(), "03plus1(Clone)");
    EXPECT_EQ(lc->food, 0);
    EXPECT_EQ(Events("Cancel"), 0);
    // The beam is hidden after 0.2 s; the tool goes 0.8 s later.
    EXPECT_FALSE(lc->toolParent->transform().GetChild(0)->GetChild(1)->gameObject().activeSelf());
}

// The fog rolls in and lifts over a moment, thickening and thinning without a jump; it covers
// the field (the full picture, drawn at its full opacity) exactly while "fogClose" is current,
// and that for most of its nine seconds.
TEST_F(PlayTools, FogTimelinesOfLevelsFiftyFourAndFiftyFive) {
    StartAt(54);
    Quiet();
    const auto* veil = lc->fog->GetComponent<FogVeil>();
    const auto* sprite = lc->fog->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(veil && sprite);
    const float full = veil->pictureOpacity;
    ASSERT_GT(full, 0.5f);
    float was = 0, top = 0;
    int closedFrames = 0;
    double firstClosed = -1, lastClosed = -1;
    for (int f = 0; f < 60 * 20; ++f) {
        host->Step();
        const double t = eng::Time::time();
        const float o = veil->Opacity();
        SCOPED_TRACE("at " + std::to_string(t) + " s, " + FogState());
        ASSERT_EQ(lc->FogClosed(), o >= full - 1e-6f);
        if (t < 4.95) {
            ASSERT_EQ(o, 0.0f);
        }
        if (t > 5.05 && t < 13.95) {
            ASSERT_GE(o, was - 1e-6f);  // only thickens until "open"
        }
        if (t > 14.05) {
            ASSERT_LE(o, was + 1e-6f);  // then only thins
        }
        // A moment's fade, never a sheet dropped: a frame adds or takes at most a tenth.
        ASSERT_LE(std::abs(o - was), 0.1f);
        if (lc->FogClosed()) {
            ++closedFrames;
            if (firstClosed < 0) firstClosed = t;
            lastClosed = t;
        }
        top = std::max(top, o), was = o;
    }
    EXPECT_EQ(top, full);
    EXPECT_GT(firstClosed, 5.5);   // it takes its time to roll in
    EXPECT_LT(lastClosed, 14.05);  // and lifts when "open" fires at 14 s
    EXPECT_GT(closedFrames, 60 * 9 / 2);
    EXPECT_EQ(veil->Opacity(), 0.0f);
    EXPECT_TRUE(sprite->sprite.empty());
    EXPECT_EQ(FogState(), "fogOpen");
    host->Quit();
    host.reset();
    StartAt(55);
    Quiet();
    Seconds(48.9);
    EXPECT_EQ(FogState(), "fogOpen");
    Seconds(0.2);
    EXPECT_EQ(FogState(), "fogClosing");
    Seconds(2.5);
    EXPECT_EQ(FogState(), "fogClose");
    // The windmill clears it 3 s after the closing; the check 6 s later fires nothing, and
    // the next closing comes 35 s after that check.
    Seconds(0.3);  // 51.9 s
    lc->FogAnimator()->SetTrigger("open");
    Seconds(6.6);  // 58.5 s
    EXPECT_EQ(FogState(), "fogOpen");
    Seconds(34.3);  // 92.8 s
    EXPECT_EQ(FogState(), "fogOpen");
    Seconds(0.3);
    EXPECT_EQ(FogState(), "fogClosing");
}

// The hole opens at 25 s, its pieces are growing at 26.1 s and full size at 27.1 s, and it is gone
// by 28.1 s. The next opens at 28 + 25 = 53 s. Its place is drawn, so three seeds are held against
// the bounds.
TEST_F(PlayTools, TheBlackHoleShowsEveryTwentyEightSecondsAndSendsOutThreeGrowingPieces) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Start([](GameData& d) { d.level = 49; }, seed);
        Quiet();
        Seconds(24.9);
        EXPECT_FALSE(lc->hole);
        Seconds(0.2);
        ASSERT_TRUE(lc->hole);
        const auto c = lc->hole->transform().position();
        EXPECT_TRUE(c.x >= -3 && c.x <= 3 && c.y >= -2 && c.y <= 3.5f);
        Seconds(1.0);  // 26.1 s: the pieces are out and growing
        for (auto& p : lc->holeOuts) {
            ASSERT_TRUE(p);
            const float s = p->transform().localScale().x;
            EXPECT_GT(s, 0.2f);
            EXPECT_LT(s, 0.5f);
            EXPECT_EQ(p->transform().parent(), &lc->kittyParent->transform());
        }
        for (auto& o : lc->outPoss) {
            EXPECT_LE(std::abs(o.x - c.x), 2.0f);
            EXPECT_LE(std::abs(o.y - c.y), 2.0f);
        }
        Seconds(1.0);
        for (auto& p : lc->holeOuts) {
            // A piece may be gone by now, which is allowed; only those left are measured.
            if (p) {
                EXPECT_EQ(p->transform().localScale().x, 1.0f);
            }
        }
        Seconds(1.0);  // 28.1 s
        EXPECT_FALSE(lc->hole);
        Seconds(24.9);
        EXPECT_FALSE(lc->hole);
        Seconds(0.2);
        EXPECT_TRUE(lc->hole);
        host->Quit();
        host.reset();
    }
}

// Hidden puffs are parked beyond x = 10, so one at 10 or less counts as shown. Three events show
// three puffs, but only the event sent with true leaves a fire ball.
TEST_F(PlayTools, AMatchShowsPooledPuffsAndABurnOutLeavesAFireBall) {
    StartAt(1);
    Quiet();
    auto* pool = host->world().FindObjectOfType<DisappearManager>();
    ASSERT_TRUE(pool);
    EventHandler::CallDisappear({-2, 1, 0}, false);
    EventHandler::CallDisappear({0, 1, 0}, false);
    EventHandler::CallDisappear({2, 1, 0}, true);
    host->Step();
    int shown = 0;
    for (int k = 0; k < pool->transform().childCount(); ++k)
        shown += pool->transform().GetChild(k)->position().x <= 10;
    EXPECT_EQ(shown, 3);
    eng::Time::SetTimeScale(0);  // the puffs run in real time
    Seconds(0.25);
    shown = 0;
    for (int k = 0; k < pool->transform().childCount(); ++k)
        shown += pool->transform().GetChild(k)->position().x <= 10;
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(Pieces(), 1);
    EXPECT_EQ(lc->kittyParent->transform().GetChild(0)->gameObject().name(), "02fireball1(Clone)");
    // The time scale is global, so it is set back for whatever runs next.
    eng::Time::SetTimeScale(1);
}

// Queued sounds advance with scaled time: fire waits behind miao through 3 s of pause and follows
// once time runs again. The win jingle does not queue; it starts at once, and a sound asked for
// meanwhile is dropped, not delayed.
TEST_F(PlayTools, SoundsQueueInOrderTheWinJingleClearsAndBlocksAndPauseHoldsThem) {
    StartAt(1);
    Quiet();
    EventHandler::CallCancel(0);
    EventHandler::CallPlaySound(1);
    EXPECT_EQ(Clips(), std::vector<std::string>{"miao"});
    eng::Time::SetTimeScale(0);
    Seconds(3);
    EXPECT_EQ(Clips(), std::vector<std::string>{"miao"});  // held by the pause
    eng::Time::SetTimeScale(1);
    Seconds(3);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"miao", "fire"}));
    // The opening match gave 40; the 80 of this one bring the food to 120, the target of level 1.
    EventHandler::CallCancel(1);
    EventHandler::CallCancel(0);  // passes at 160: the jingle cuts in
    EventHandler::CallPlaySound(2);
    auto clips = Clips();
    EXPECT_EQ(clips.back(), "win");
    Seconds(0.3);
    clips = Clips();
    EXPECT_EQ(clips.back(), "win");
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "magn"), 0);  // dropped while the jingle plays alone
}

// The pieces' sound codes play their kinds' clips, one after another; a code that no kind
// makes is not heard.
TEST_F(PlayTools, EachSoundCodePlaysItsKindsClipAndOtherCodesNone) {
    StartAt(1);
    Quiet();
    for (int code : {3, -1, 99}) EventHandler::CallPlaySound(code);
    Seconds(0.2);
    EXPECT_EQ(Clips(), std::vector<std::string>{});
    for (int code : {0, 1, 2, 1}) EventHandler::CallPlaySound(code);
    Seconds(6);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"ice", "fire", "magn", "fire"}));
}

// Themes run one behind the wallpapers: 4 plays theme3 and 1 plays theme0. Wallpaper 0 plays
// theme0 as well.
TEST_F(PlayTools, ThemeMusicFollowsTheWallpaper) {
    for (auto [paper, theme] :
         std::vector<std::pair<int, std::string>>{{0, "theme0"}, {1, "theme0"}, {4, "theme3"}}) {
        SCOPED_TRACE(paper);
        Start([paper](GameData& d) { d.paper = paper; });
        auto* music = host->world().FindObjectOfType<MusicManager>();
        ASSERT_TRUE(music && music->audioSource && music->audioSource->clip);
        EXPECT_EQ(music->audioSource->clip->name, theme);
        host->Quit();
        host.reset();
    }
}

// The effect tools on real pieces: the fish bone takes every cat of the touched kind, the
// mask turns them into a kind present in the field, the yarn ball leaves a rainbow cat.
TEST_F(PlayTools, FishBoneMaskAndYarnActOnTheTouchedKind) {
    struct Case {
        const char* tool;
        std::vector<std::string> after;  // kinds in the field afterwards, sorted
    };
    const std::vector<Case> cases = {
        {"t6_fishbone", {"cat01_white(Clone)"}},
        {"t3_mask", {"cat01_white(Clone)", "cat01_white(Clone)", "cat01_white(Clone)"}},
        {"t7_yarn", {"cat00_black(Clone)", "cat01_white(Clone)", "rCat(Clone)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        StartAt(40);
        Quiet();
        Held("cat00_black", {-3, 2});
        Held("cat00_black", {3, 2});
        Held("cat01_white", {0, 3.5f});
        Tool(c.tool, {-3, 2});
        Seconds(0.1);
        ASSERT_TRUE(host->Tap(piece::InstanceNameOf(c.tool)));
        Seconds(0.5);
        std::vector<std::string> kinds;
        auto& t = lc->kittyParent->transform();
        for (int k = 0; k < t.childCount(); ++k)
            if (!t.GetChild(k)->gameObject().IsPendingDestroy())
                kinds.push_back(t.GetChild(k)->gameObject().name());
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, c.after);
        EXPECT_EQ(lc->food, 0);
        // The trace names each new piece as it stays: a mask's copy of a copy is still of
        // its model's kind.
        for (auto& t : traces) {
            if (t["ev"] != "copy") continue;
            EXPECT_EQ(t["name"].get<std::string>().find(")("), std::string::npos) << t.dump();
        }
        host->Quit();
        host.reset();
    }
}

// Every way a piece leaves the field reports it once: a beam of several parts over a piece, a
// meeting both bodies react to, a match, a burn-out. Each case runs frame by frame, keeps a
// handle on every piece that ever stood in the container, and compares the vanish events
// with the pieces that went.
TEST_F(PlayTools, EveryRemovedPieceRaisesOneDisappear) {
    struct Case {
        const char* what;
        int level;
        std::function<void()> setUp;
        const char* tap;  // the tool tapped after the set-up, if any
        double seconds;
        int removed;  // pieces that must have gone
    };
    auto row = [this] {
        for (float x : {-3.2f, -1.6f, 0.0f, 1.6f, 3.2f}) Held("cat00_black", {x, 2});
    };
    auto cross = [this] {  // the beams' crossing and both diagonals
        for (eng::Vector2 at : {eng::Vector2{0, 2}, {1.6f, 3.6f}, {-1.6f, 0.4f}, {1.6f, 0.4f}, {-1.6f, 3.6f}})
            Held("cat00_black", at);
    };
    const std::vector<Case> cases = {
        {"yellow laser", 40,
         [&] {
             row();
             Tool("t2_yellow", {0, 2});
         },
         "t2_yellow(Clone)", 0.5, 5},
        {"green laser", 40,
         [&] {
             row();
             Tool("t5_green", {0, 2});
         },
         "t5_green(Clone)", 0.5, 1},
        {"red laser", 40,
         [&] {
             cross();
             Tool("t8_red", {0, 2});
         },
         "t8_red(Clone)", 0.5, 5},
        {"fish bone", 40,
         [&] {
             row();
             Tool("t6_fishbone", {0, 2});
         },
         "t6_fishbone(Clone)", 0.5, 5},
        {"Godzilla", 40,
         [&] {
             row();
             Tool("t10_gosila", {0, -5});
         },
         "t10_gosila(Clone)", 0.5, 5},
        {"Godzilla over a magnet ball holding cats", 40,
         [&] {
             eng::GameObject& ball = Held("03plus1", {0, 2});
             Held("cat00_black", {1.49f, 2});
             Held("cat01_white", {-1.49f, 2});
             Held("cat02_blue", {0, 3.49f});
             Tool("t10_gosila", {0, -5});
             Seconds(0.3);
             // The field's first child, then the gripped cats, held as its children.
             EXPECT_EQ(ball.transform().childCount(), 4);
         },
         "t10_gosila(Clone)", 0.5, 4},
        {"match", 1,
         [&] {
             for (float x : {-1.49f, 0.0f, 1.49f}) Held("cat00_black", {x, 2});
         },
         nullptr, 0.5, 3},
        {"burn-out", 1,
         [&] {
             PieceState::SetOnFire(Held("cat00_black", {0, 2}), {1, 0.5f, 0.5f, 1});
         },
         nullptr, 6, 1},
        {"fire meets ice", 1,
         [&] {
             Held("02fireball1", {0, 2});
             Held("01iceball1", {1.49f, 2});
         },
         nullptr, 0.5, 2},
        {"plus meets minus", 1,
         [&] {
             Held("03plus1", {0, 2});
             Held("04minus1", {1.49f, 2});
         },
         nullptr, 0.5, 2},
        {"black hole", 49, [] {}, nullptr, 29, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        traces.clear();
        StartAt(c.level);
        Quiet();
        c.setUp();
        std::vector<eng::Ref<eng::GameObject>> seen;
        // Every piece below the container, also those a magnet ball holds as its children.
        std::function<void(eng::Transform&)> noteBelow = [&](eng::Transform& t) {
            for (int k = 0; k < t.childCount(); ++k) {
                eng::GameObject* g = &t.GetChild(k)->gameObject();
                if (g->CompareTag(piece::kTag) &&
                    std::none_of(seen.begin(), seen.end(), [&](auto& r) { return r.Get() == g; }))
                    seen.emplace_back(g);
                noteBelow(g->transform());
            }
        };
        auto note = [&] { noteBelow(lc->kittyParent->transform()); };
        note();
        const int before = Events("Disappear");
        if (c.tap) {
            host->Step();
            ASSERT_TRUE(host->Tap(c.tap));
        }
        const int frames = static_cast<int>(c.seconds * 60);
        for (int f = 0; f < frames; ++f) {
            host->Step();
            note();
        }
        const int gone =
            static_cast<int>(std::count_if(seen.begin(), seen.end(), [](auto& r) { return !r; }));
        EXPECT_GE(gone, c.removed);
        EXPECT_EQ(Events("Disappear") - before, gone);
        host->Quit();
        host.reset();
    }
}

}  // namespace
}  // namespace play_test
