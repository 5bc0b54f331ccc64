// The Play scene as a whole on the headless host: level setup, scoring, pass and fail, the
// result panel, the buttons and the touch lock, with the real frame loop and physics.
#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "Scripts/Bots/FieldView.h"
#include "Scripts/DataAndSave/LevelData.h"
#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "Scripts/PieceKinds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Share.h"
#include "scenes/Play.h"
#include "tests/scenarios/PlayFixture.h"

namespace play_test {
namespace {

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(PlayScene, LevelOneStartsWithThreeKindsTheBannerAndTheHint) {
    StartAt(1);
    EXPECT_EQ(DropNames(), (std::vector<std::string>{"cat00_black", "cat01_white", "cat02_blue"}));
    EXPECT_TRUE(lc->tools.empty());
    EXPECT_EQ(Text(lc->levelText), "第1关");
    EXPECT_EQ(Text(lc->aim), "目标:120");
    EXPECT_EQ(lc->begin->GetComponentInChildren<eng::TextLabel>(true)->text, "目标: 120");
    EXPECT_TRUE(lc->begin->activeSelf());
    ASSERT_TRUE(lc->tutorialItem);
    ASSERT_EQ(Events("level"), 1);
    for (auto& t : traces)
        if (t["ev"] == "level") {
            EXPECT_EQ(t["level"], 1);
            EXPECT_EQ(t["target"], 120);
            EXPECT_EQ(t["mode"], "normal");
        }
    Seconds(2.9);
    EXPECT_TRUE(lc->begin->activeSelf());
    EXPECT_TRUE(lc->tutorialItem);
    Seconds(0.2);
    EXPECT_FALSE(lc->begin->activeSelf());
    EXPECT_FALSE(lc->tutorialItem);
    // Drops come down the lanes into the pieces' container.
    Seconds(4);
    EXPECT_GE(Pieces(), 1);
}

// What a level's lists must hold whatever is drawn: their sizes and the names that turn up under
// each seed.
struct DropCase {
    int level;
    size_t drops;
    std::vector<std::string> always;  // entries every draw keeps
    size_t tools;
};

// Every piece of the drop list that is not a cat, from its one row of the kinds table: the
// scene's template and preview lists hold it at its entry, its face is a picture the game has,
// the bots read that face back as the piece, the scene's sound manager holds the clip of its
// sound, and the setup's lists keep their order.
TEST_F(PlayScene, EveryDropKindHasItsTemplatePreviewAndReading) {
    Start();
    const SoundManager* sound = lc->soundManager.Get();
    ASSERT_TRUE(sound);
    for (const piece::DropKind& k : piece::kDropKinds) {
        SCOPED_TRACE(std::string(k.templateName));
        const auto e = static_cast<size_t>(k.entry);
        ASSERT_LT(e, lc->allKitty.size());
        ASSERT_LT(e, lc->allFaces.size());
        ASSERT_TRUE(lc->allKitty[e]);
        EXPECT_EQ(lc->allKitty[e]->name(), k.templateName);
        EXPECT_TRUE(eng::Assets::Find(lc->allFaces[e]).has_value()) << lc->allFaces[e];
        EXPECT_EQ(KindOfFace(lc->allFaces[e]), k.templateName);
        if (k.sound.code != piece::sound::kNone) {
            const eng::AudioClipPtr clip = sound->ClipNamed(k.sound.clip);
            ASSERT_TRUE(clip) << k.sound.clip;
            EXPECT_EQ(clip->name, k.sound.clip);
        }
    }
    using namespace piece::entry;
    EXPECT_EQ(std::vector<int>(kSpecials.begin(), kSpecials.end()),
              (std::vector<int>{kDiamond, kIceBall, kFireBall, kPlusBall, kMinusBall}));
    EXPECT_EQ(std::vector<int>(kCollectables.begin(), kCollectables.end()),
              (std::vector<int>{kDiamond, kIceBall, kFireBall}));
}

// The two listed levels are checked against a table. At level 61 the lists are drawn, so the test
// derives from what came out where the sun must stand and how many tools must be left.
TEST_F(PlayScene, DropAndToolListsFollowTheTable) {
    const std::vector<DropCase> cases = {
        {3, 4, {"cat03_calico", "21diamond"}, 0},
        {12, 6, {"cat06_british", "22sun", "21diamond"}, 3},
    };
    for (const auto& c : cases)
        for (uint64_t seed : {1, 2, 3}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(seed));
            Start([&](GameData& d) { d.level = c.level; }, seed);
            auto drops = DropNames();
            EXPECT_EQ(drops.size(), c.drops);
            for (auto& n : c.always) EXPECT_TRUE(Has(drops, n)) << n;
            // The fixed entries of level 12 stand at indices 3 to 5, which leaves 0 to 2 to the
            // draw.
            if (c.level == 12) {
                EXPECT_EQ(drops[4], "22sun");
                EXPECT_EQ(drops[5], "21diamond");
                EXPECT_EQ(drops[3], "cat06_british");
            }
            EXPECT_EQ(lc->tools.size(), c.tools);
            if (c.tools) {
                EXPECT_EQ(ToolNames()[1], "t11_pocket");
            }
            host->Quit();
            host.reset();
        }
    // Generated levels: six of the twenty kinds, the sun, then drawn special pieces; twelve
    // tools less the windmill without fog and the money bag without anything to collect.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("level 61 seed " + std::to_string(seed));
        Start([](GameData& d) { d.level = 61; }, seed);
        auto drops = DropNames();
        ASSERT_EQ(drops.size(), 6u);
        // specialDrop is one more than the number of special pieces. These end the list, with the
        // sun just before them: a specialDrop of 3 means 2 specials at indices 4 and 5 and the sun
        // at 5 - 2 = 3.
        const int specials = static_cast<int>(lc->specialDrop) - 1;
        EXPECT_GE(specials, 0);
        EXPECT_EQ(drops[static_cast<size_t>(5 - specials)], "22sun");
        const bool fog = Has(ToolNames(), "t12_fengche");  // kept exactly when the fog runs
        const bool collectable =
            Has(drops, "21diamond") || Has(drops, "01iceball1") || Has(drops, "02fireball1");
        EXPECT_EQ(Has(ToolNames(), "t11_pocket"), collectable);
        // The two exclusions are independent: 12 tools with both fog and something to collect, 11
        // when one of them is lacking, 10 when both are.
        EXPECT_EQ(lc->tools.size(), 12u - (fog ? 0 : 1) - (collectable ? 0 : 1));
        host->Quit();
        host.reset();
    }
}

// The stored level 9 must not leak into endless mode: the attempt runs as level 1, and the aim
// label shows the stored best score in place of a target.
TEST_F(PlayScene, EndlessModeTexts) {
    Start([](GameData& d) {
        d.mode = true;
        d.maxScore = 800;
        d.level = 9;
    });
    EXPECT_EQ(Text(lc->levelText), "无限模式");
    EXPECT_EQ(Text(lc->aim), "纪录:800");
    EXPECT_EQ(Text(lc->score), "猫粮:0");
    EXPECT_FALSE(lc->begin->activeSelf());
    EXPECT_FALSE(lc->tutorialItem);
    EXPECT_EQ(lc->level, 1);
    EXPECT_EQ(lc->add, 100);
    for (auto& t : traces) {
        if (t["ev"] == "level") {
            EXPECT_EQ(t["mode"], "endless");
        }
    }
}

// A basic match at level 1 pays 40, so two leave 80 and the third reaches the target of 120
// exactly. The pass is handled inside that third call, before another frame runs: playing stops
// and the saved state takes level 2 and the 120. The second step adds what lies above the target.
TEST_F(PlayScene, ThreeMatchesPassLevelOneAndTheStateGainsFoodInTwoSteps) {
    StartAt(1);
    Seconds(1);
    EventHandler::CallCancel(0);
    EventHandler::CallCancel(0);
    EXPECT_EQ(Text(lc->score), "猫粮:80");
    EXPECT_TRUE(lc->isPlaying);
    EventHandler::CallCancel(0);
    EXPECT_FALSE(lc->isPlaying);
    EXPECT_EQ(Events("pass"), 1);
    EXPECT_EQ(State().level, 2);
    EXPECT_EQ(State().food, 120);
    EXPECT_EQ(lc->level, 2);
    // The clear-out: pieces vanish one by one, then the panel shows the reward of level 1.
    ASSERT_TRUE(host->RunUntil([&] { return lc->semi->activeSelf(); }, 10));
    EXPECT_EQ(Pieces(), 0);
    // Unchanged by the second step, since the surplus is 120 - 120 = 0.
    EXPECT_EQ(State().food, 120);
    EXPECT_TRUE(PanelChild(0)->activeSelf());
    EXPECT_EQ(PanelChild(1)->GetComponent<eng::SpriteRenderer>()->sprite,
              "rewards/reward02_newcat_calico.svg");
    EXPECT_EQ(PanelText(), "解锁三花猫");
    EXPECT_FALSE(PanelChild(3)->activeSelf());
    Seconds(1.6);
    EXPECT_TRUE(PanelChild(3)->activeSelf());
    EXPECT_TRUE(lc->canTouch);
    // The next button starts level 2.
    ASSERT_TRUE(host->Tap("NextButton"));
    Seconds(0.1);
    EXPECT_FALSE(lc->semi->activeSelf());
    EXPECT_TRUE(lc->isPlaying);
    EXPECT_EQ(Text(lc->levelText), "第2关");
    EXPECT_EQ(lc->target, 650);
    Seconds(0.1);
    // Counts live root objects only; a destroyed plank still in the world's list would otherwise
    // be taken for a double.
    int planks = 0;
    for (auto& g : host->world().objects())
        planks += !g->IsDestroyed() && g->name().rfind("plank", 0) == 0 && g->transform().parent() == nullptr;
    EXPECT_EQ(planks, 1);  // the plank of level 1 was replaced, not doubled
}

// Saves that once loaded as clean and then overflowed or played a level that does not exist:
// each out-of-range field starts from the nearest end of its range, a pass saves a level the
// game can load, and a balance at the top stays at the top.
TEST_F(PlayScene, SavedNumbersOutOfRangeArePlayedFromTheNearestEndAndNeverOverflow) {
    struct Case {
        const char* what;
        std::function<void(GameData&)> edit;
        std::int32_t playedLevel, savedLevel, savedFood;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"level -5", [](GameData& d) { d.level = -5; }, 1, 2, -1, true},
        {"level 0", [](GameData& d) { d.level = 0; }, 1, 2, -1, true},
        {"the largest level", [](GameData& d) { d.level = INT32_MAX; }, 1000000, 1000000, -1, true},
        {"the last level a save holds", [](GameData& d) { d.level = 1000000; }, 1000000, 1000000, -1, false},
        {"a full purse", [](GameData& d) { d.food = INT32_MAX - 50; }, 1, 2, INT32_MAX, false},
        {"every cat home and more", [](GameData& d) { d.unlockedhome = INT32_MAX; }, 1, 2, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Log::Clear();
        Start(c.edit);
        bool reported = false;
        for (auto& l : eng::Log::Lines())
            reported |= l.level == eng::Log::Level::Error && l.text.find("outside") != std::string::npos;
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(lc->level, c.playedLevel);
        EXPECT_GT(lc->target, 0);
        const std::int32_t before = State().food;
        while (lc->isPlaying) EventHandler::CallCancel(1);
        EXPECT_EQ(State().level, c.savedLevel);
        auto saved =
            FileDataHandler((root / "Save").string(), DataPersistenceManager::kGameFileName).LoadData();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->level, c.savedLevel);
        EXPECT_EQ(saved->food, c.savedFood < 0 ? before + lc->food : c.savedFood);
        EXPECT_GE(saved->unlockedhome, 0);
        EXPECT_LE(saved->unlockedhome, 20);
        host->Quit();
        host.reset();
        fs::remove_all(root / "Save");
    }
}

// Pieces spawned where no body can be simulated (as a script once did: Box2D hung at
// y = -3.4e38 and aborted at x = 1e308) are removed with an error line; the level plays on.
TEST_F(PlayScene, APieceSpawnedOutsideTheWorldIsRemovedAndTheLevelPlaysOn) {
    StartAt(1);
    Seconds(1);
    eng::Log::Clear();
    // One value near the limit of float, one beyond it (1e308 becomes infinity as an IEEE float)
    // and NaN, for which comparisons such as < and > are false, so a plain range test can miss it.
    const std::vector<eng::Vector2> places = {
        {0, -3.4e38f}, {static_cast<float>(1e308), 0}, {0, std::numeric_limits<float>::quiet_NaN()}};
    for (eng::Vector2 at : places) ASSERT_NE(host->Spawn("cat00_black", at), nullptr);
    // Includes the three bad pieces, so before - 3 is what stood in the field properly; a higher
    // count later means new drops.
    const int before = Pieces();
    Seconds(6);
    int removed = 0;
    for (auto& l : eng::Log::Lines())
        removed += l.level == eng::Log::Level::Error &&
                   l.text.rfind("physics: removed 'cat00_black(Clone)'", 0) == 0;
    EXPECT_EQ(removed, 3);
    EXPECT_TRUE(lc->isPlaying);
    EXPECT_GT(Pieces(), before - 3) << "the drops go on";
    for (int k = 0; k < lc->kittyParent->transform().childCount(); ++k) {
        const eng::Vector3 p = lc->kittyParent->transform().GetChild(k)->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

// A match called with 1 pays double: 40 + 40 + 80 = 160. All of it is saved at once, and the
// surplus over the target, 160 - 120 = 40, follows with the clear-out, hence 200. The score label
// keeps to the attempt's own 160.
TEST_F(PlayScene, AMatchOfFourAtEightyPassesAtOneSixtyAndBanksTheSurplus) {
    StartAt(1);
    EventHandler::CallCancel(0);
    EventHandler::CallCancel(0);
    EventHandler::CallCancel(1);
    EXPECT_EQ(lc->food, 160);
    EXPECT_EQ(State().food, 160);
    ASSERT_TRUE(host->RunUntil([&] { return lc->semi->activeSelf(); }, 10));
    EXPECT_EQ(State().food, 200);
    EXPECT_EQ(Text(lc->score), "猫粮:160");
}

// One piece in the middle of the band is enough to run the check. The waits add up to 0.45, 0.6,
// 1.6 and 1.8 s, so they lie on both sides of the limits of 0.5 and 1.7 s.
TEST_F(PlayScene, FailZoneWarnsAtHalfASecondAndFailsAtOnePointSeven) {
    StartAt(1);
    eng::GameObject* sign = &lc->transform().GetChild(0)->gameObject();
    const float y = (game::kFailZoneBottom + game::kFailZoneTop) / 2;
    Held("cat00_black", {-2, y});
    Seconds(0.45);
    EXPECT_FALSE(sign->activeSelf());
    Seconds(0.15);
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_TRUE(lc->isPlaying);
    Seconds(1.0);
    EXPECT_TRUE(lc->isPlaying);
    Seconds(0.2);
    EXPECT_FALSE(lc->isPlaying);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_EQ(Events("fail"), 1);
    EXPECT_TRUE(lc->semi->activeSelf());
    EXPECT_FALSE(PanelChild(0)->activeSelf());
    EXPECT_EQ(PanelChild(1)->GetComponent<eng::SpriteRenderer>()->sprite, "rewards/reward01_fail.svg");
    Seconds(0.1);
    EXPECT_EQ(Pieces(), 0);
    Seconds(1.5);
    EXPECT_TRUE(PanelChild(4)->activeSelf());
}

// The second piece enters at 0.3 s and stays in the band, yet nothing fails in the 3 s after the
// first has left. One piece leaving ends the other's check too, and merely staying inside does not
// start a new one.
TEST_F(PlayScene, APieceLeavingStopsEveryFailCheck) {
    StartAt(1);
    const float y = (game::kFailZoneBottom + game::kFailZoneTop) / 2;
    // The piece is used again after frames in which it could be destroyed; a Ref notices that, a
    // plain reference does not.
    eng::Ref<eng::GameObject> first(&Held("cat00_black", {-2, y}));
    Seconds(0.3);
    Held("cat01_white", {2, y});
    Seconds(0.3);
    first->transform().SetPosition({-2, 0});  // out of the band
    Seconds(3);
    EXPECT_TRUE(lc->isPlaying);
    EXPECT_EQ(Events("fail"), 0);
    EXPECT_FALSE(lc->transform().GetChild(0)->gameObject().activeSelf());
}

// The check counts scaled time: the 5 s of pause add nothing to the 0.2 s already spent, and 1.6 s
// more make 1.8 s, past the limit of 1.7 s.
TEST_F(PlayScene, NoFailCheckAdvancesWhilePaused) {
    StartAt(1);
    Held("cat00_black", {-2, (game::kFailZoneBottom + game::kFailZoneTop) / 2});
    Seconds(0.2);
    eng::Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_TRUE(lc->isPlaying);
    eng::Time::SetTimeScale(1);
    Seconds(1.6);
    EXPECT_FALSE(lc->isPlaying);
}

// The failure text depends on the failure counter after the failure (it rises on about half
// of the failures) and on the level.
TEST_F(PlayScene, FailureTextsByFailureCount) {
    struct Case {
        int level, failBefore;
    };
    // The counters sit at the borders between the texts: 0 keeps the opening notice even if it
    // rises, 1 may move on to the text of 2, 2 and 3 share one, and 4 has the last. Level 61 gets
    // the general text whatever the count.
    for (const Case c : {Case{3, 0}, Case{3, 1}, Case{3, 2}, Case{3, 4}, Case{61, 0}})
        for (uint64_t seed : {1, 2}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " fail " + std::to_string(c.failBefore));
            Start(
                [&](GameData& d) {
                    d.level = c.level;
                    d.fail = c.failBefore;
                },
                seed);
            Held("cat00_black", {-2, (game::kFailZoneBottom + game::kFailZoneTop) / 2});
            Seconds(1.8);
            ASSERT_FALSE(lc->isPlaying);
            const int f = lc->fail;
            EXPECT_TRUE(f == c.failBefore || f == c.failBefore + 1);
            EXPECT_EQ(State().fail, f);
            // The level is tested along with the first counts, so the opening notice is
            // dereferenced only for levels up to 60.
            std::string expected;
            if (f == 2 || f == 3 || c.level > 60)
                expected = "要继续努力喵~";
            else if (f >= 4)
                expected = "你一定行的喵~";
            else
                expected = *LevelData().GetBeginNotice(c.level);
            EXPECT_EQ(PanelText(), expected);
            host->Quit();
            host.reset();
        }
}

// Level 5 brings a cat home, level 12 a wallpaper and level 60 both, the homes going straight to
// 20. The theme number runs one behind the wallpaper: 2 plays theme1 and 6 plays theme5, while
// wallpaper 0 plays theme0.
TEST_F(PlayScene, PassesUnlockCatHomesWallpapersAndThemes) {
    struct Case {
        int level, paperBefore;
        int home, paper, unlockedPaper;
        std::string theme;
    };
    for (const Case& c :
         {Case{5, 0, 1, 0, 0, "theme0"}, Case{12, 0, 0, 2, 1, "theme1"}, Case{60, 4, 20, 6, 5, "theme5"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Start([&](GameData& d) {
            d.level = c.level;
            d.unlockedpaper = c.paperBefore;
        });
        // The bound keeps a target that is never reached from hanging the test; the checks below
        // then report it.
        for (int k = 0; k < 20 && lc->isPlaying; ++k) EventHandler::CallCancel(1);
        EXPECT_EQ(State().unlockedhome, c.home);
        EXPECT_EQ(State().paper, c.paper);
        EXPECT_EQ(State().unlockedpaper, c.unlockedPaper);
        auto* music = host->world().FindObjectOfType<MusicManager>();
        ASSERT_TRUE(music && music->audioSource);
        EXPECT_EQ(music->audioSource->clip->name, c.theme);
        host->Quit();
        host.reset();
    }
}

// The first tap sets the time scale to 0, so a lock on scaled time would never end. A tap 0.1 s
// later has no effect and one after another 0.15 s works, which puts the end of the lock between
// the two.
TEST_F(PlayScene, PauseButtonAndTheTouchLockRunInRealTime) {
    StartAt(1);
    auto label = [&] { return Find("PauseButton")->GetComponent<eng::TextLabel>()->text; };
    // Only the label tells paused from running: the button keeps its wide orange picture.
    auto picture = [&] { return Find("PauseButton")->GetComponent<eng::SpriteRenderer>()->sprite; };
    const std::string wide = "ui/btn_wide_orange.svg";
    EXPECT_EQ(picture(), wide);
    ASSERT_TRUE(host->Tap("PauseButton"));
    host->Step();
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(label(), "继续");
    EXPECT_EQ(picture(), wide);
    Seconds(0.1);
    ASSERT_TRUE(host->Tap("PauseButton"));
    host->Step();
    EXPECT_EQ(eng::Time::timeScale(), 0);  // still locked
    Seconds(0.15);
    ASSERT_TRUE(host->Tap("PauseButton"));
    host->Step();
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(label(), "暂停");
    EXPECT_EQ(picture(), wide);
}

// The first tap leads from fast to medium, then come slow and fast again. Parsing the file after
// each tap shows that the step is saved right away, not on leaving the scene.
TEST_F(PlayScene, TheDropSpeedButtonCyclesAndSavesEachStep) {
    StartAt(1);
    const fs::path save = root / "Save" / DataPersistenceManager::kGameFileName;
    for (auto [text, value] :
         std::vector<std::pair<std::string, float>>{{"中速", 2.5f}, {"慢速", 3.5f}, {"快速", 1.8f}}) {
        ASSERT_TRUE(host->Tap("SpeedButton"));
        host->Step();
        EXPECT_EQ(Find("SpeedButton")->GetComponent<eng::TextLabel>()->text, text);
        EXPECT_EQ(lc->intervalTime, value);
        std::ifstream in(save);
        auto j = nlohmann::json::parse(in);
        EXPECT_EQ(j["interval"].get<float>(), value);
        // Waits out the touch lock, or the next tap would be ignored.
        Seconds(0.25);
    }
}

// The button steps on from the speed it stands at: the stored one, or, for an interval that is
// none of the three, the one its label shows.
TEST_F(PlayScene, TheDropSpeedButtonStartsFromTheStoredSpeed) {
    // The 2.0 is none of the three steps: it is shown as fast but still used as 2.0 until a tap
    // moves on to medium.
    const struct {
        float stored;
        const char* shown;
        const char* next;
        float nextSeconds;
    } cases[] = {{3.5f, "慢速", "快速", 1.8f}, {2.5f, "中速", "慢速", 3.5f}, {2.0f, "快速", "中速", 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Start([&](GameData& d) { d.interval = c.stored; });
        EXPECT_EQ(Find("SpeedButton")->GetComponent<eng::TextLabel>()->text, c.shown);
        EXPECT_EQ(lc->intervalTime, c.stored);
        ASSERT_TRUE(host->Tap("SpeedButton"));
        host->Step();
        EXPECT_EQ(Find("SpeedButton")->GetComponent<eng::TextLabel>()->text, c.next);
        EXPECT_EQ(lc->intervalTime, c.nextSeconds);
        host->Quit();
        host.reset();
    }
}

// The reward event is global and can come when this scene waits for none. The revive button sets
// rebornAsked, which lets one answer through. Level events tell a restart from an ignored reward:
// the four rewards raised here add just one.
TEST_F(PlayScene, ARevivePaysOnlyWhenThisSceneAskedForIt) {
    StartAt(3);
    // A reward nobody here asked for, in the middle of an attempt: nothing restarts.
    EventHandler::CallCancel(0);
    const int before = Events("level");
    EventHandler::CallGetAdnReward();
    EXPECT_EQ(Events("level"), before);
    EXPECT_EQ(lc->food, lc->add);
    // Fail, then ask for the video from the failure panel.
    Held("cat00_black", {-2, (game::kFailZoneBottom + game::kFailZoneTop) / 2});
    Seconds(1.8);
    ASSERT_FALSE(lc->isPlaying);
    EventHandler::CallGetAdnReward();  // not asked yet: ignored
    EXPECT_FALSE(lc->isPlaying);
    Seconds(1.6);
    ASSERT_TRUE(host->Tap("ReviveButton"));
    host->Step();
    EXPECT_TRUE(lc->rebornAsked);
    EventHandler::CallGetAdnReward();
    EXPECT_TRUE(lc->isPlaying);
    EXPECT_FALSE(lc->semi->activeSelf());
    EXPECT_EQ(Text(lc->score), "猫粮:" + std::to_string(lc->add));  // the food is kept
    EventHandler::CallGetAdnReward();  // a second answer to the same request: ignored
    EXPECT_EQ(Events("level"), before + 1);
}

// The time scale is global and outlives the scene, so leaving while paused has to set it back to
// 1, or the title scene would stand still.
TEST_F(PlayScene, BackLeavesForTheTitleSceneAndUnpauses) {
    StartAt(1);
    Seconds(0.2);  // the title scene is loading in the background by now
    ASSERT_TRUE(lc->async);
    ASSERT_TRUE(host->Tap("PauseButton"));
    host->Step();
    ASSERT_EQ(eng::Time::timeScale(), 0);
    Seconds(0.3);
    ASSERT_TRUE(host->Tap("BackButton"));
    host->Step();
    host->Step();
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Start");
    EXPECT_FALSE(lc);  // the controller went with its scene
    // It unsubscribed: a match raised now reaches no level controller.
    EXPECT_EQ(EventHandler::Cancel.Count(), 0);
    EXPECT_EQ(EventHandler::GetAdnReward.Count(), 0);
}

// A revive keeps the food, so the second failure sees the whole total. The first banks 6 x 100 =
// 600; three more matches make 900, and the saved balance must become 900, not 600 + 900. The best
// stays at 800 until 900 beats it.
TEST_F(PlayScene, EndlessFailuresBankOnlyWhatIsNewAndRaiseTheBest) {
    Start([](GameData& d) {
        d.mode = true;
        d.maxScore = 800;
    });
    const float y = (game::kFailZoneBottom + game::kFailZoneTop) / 2;
    auto failNow = [&] {
        // Keeps falling pieces out of the timing. The ASSERT below leaves only this lambda, not
        // the test.
        lc->StopCoroutine(std::string("BuildKitty"));
        Held("cat00_black", {-2, y});
        Seconds(1.8);
        ASSERT_FALSE(lc->isPlaying);
    };
    for (int k = 0; k < 6; ++k) EventHandler::CallCancel(0);
    failNow();
    EXPECT_EQ(State().food, 600);
    EXPECT_EQ(State().maxScore, 800);
    EXPECT_EQ(PanelChild(5)->GetComponent<eng::TextLabel>()->text, "本关得分:600\n最高纪录:800");
    EXPECT_TRUE(PanelChild(5)->activeSelf());
    EXPECT_FALSE(PanelChild(2)->activeSelf());
    Seconds(1.6);
    ASSERT_TRUE(host->Tap("ReviveButton"));
    host->Step();
    EventHandler::CallGetAdnReward();
    ASSERT_TRUE(lc->isPlaying);
    EXPECT_EQ(lc->food, 600);
    for (int k = 0; k < 3; ++k) EventHandler::CallCancel(0);
    failNow();
    EXPECT_EQ(State().food, 900);
    EXPECT_EQ(State().maxScore, 900);
}

// Whether the platform shares decides whether the result panel's share button is drawn, never
// what the physics world holds: a collider one build makes and another does not reshapes
// Box2D's broad-phase tree, the tree's shape orders the contacts a step finds and solves, and
// the builds would play one replay to different ends. The tree's measures, frame by frame over
// a failed attempt, its panel, a tap on the button and the next attempt, are the same either
// way; the button is drawn and offers the attempt only where there is somewhere to send it.
TEST_F(PlayScene, WhetherThePlatformSharesLeavesThePhysicsWorldAlike) {
    struct Tree {
        int proxies, height, balance;
        float quality;
        bool operator==(const Tree&) const = default;
    };
    std::vector<Tree> trees[2];
    for (const bool shares : {false, true}) {
        SCOPED_TRACE(shares ? "a platform that shares" : "a platform that does not");
        std::vector<std::string> offered;
        if (shares) eng::Share::SetHook([&](const std::string& bytes) { offered.push_back(bytes); });
        struct Unhook {
            ~Unhook() { eng::Share::SetHook(nullptr); }
        } unhook;
        StartAt(1);
        auto frames = [&](int n) {
            for (int f = 0; f < n; ++f) {
                host->Step();
                const b2World& w = eng::PhysicsWorld::Current().b2();
                trees[shares].push_back(
                    {w.GetProxyCount(), w.GetTreeHeight(), w.GetTreeBalance(), w.GetTreeQuality()});
            }
        };
        Held("cat00_black", {-2, (game::kFailZoneBottom + game::kFailZoneTop) / 2});
        frames(210);  // the fail, then the panel until its buttons take touches
        ASSERT_TRUE(lc->semi->activeSelf());
        // On every platform it is there to be found, and taken, at the same place.
        eng::GameObject* button = Find("ShareButton");
        EXPECT_NE(button, nullptr);
        if (button) {
            EXPECT_EQ(button->GetComponent<eng::SpriteRenderer>()->IsEnabled(), shares);
            EXPECT_EQ(button->GetComponent<eng::TextLabel>()->IsEnabled(), shares);
        }
        EXPECT_TRUE(host->Tap("ShareButton"));
        frames(1);
        EXPECT_EQ(offered.size(), shares ? 1u : 0u);
        EXPECT_TRUE(offered.empty() || !offered[0].empty());
        ASSERT_TRUE(host->Tap("ReplayButton"));
        frames(240);  // the next attempt and its first drops
        EXPECT_TRUE(lc->isPlaying);
        EXPECT_FALSE(lc->semi->activeSelf());
        host->Quit();
        host.reset();
    }
    ASSERT_EQ(trees[0].size(), trees[1].size());
    for (size_t f = 0; f < trees[0].size(); ++f)
        ASSERT_TRUE(trees[0][f] == trees[1][f])
            << "the trees part at frame " << f + 1 << ": " << trees[0][f].proxies << " proxies against "
            << trees[1][f].proxies;
}

}  // namespace
}  // namespace play_test
