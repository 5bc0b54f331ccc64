// The boot, title and home scenes in the headless host with set wall clocks: the boot wait,
// the cover cat, the endless-mode button, navigation with the state and the audio managers
// surviving, the home panels, the store's daily limit, wallpapers, switches and the reset.
#include <cmath>

#include "tests/scenarios/FrontEndFixture.h"
#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "Scripts/SceneControl/BeginningControl.h"
#include "Scripts/SceneControl/HomeControl.h"
#include "Scripts/SceneControl/StartControl.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

using namespace frontend_test;

namespace {

// ---- clocks ----

TEST(FrontEndClocks, MinuteClockRoundsHalfToEvenAndStoreDayTurnsAt1600Utc) {
    // MinuteClockAt is expected to return 0 at this instant, so the table writes its inputs as
    // millisecond distances from it. One minute is 60000 ms, which makes 90000 ms past it 1.5
    // minutes.
    constexpr std::int64_t epoch = 1756684800;  // 2025-09-01 00:00 UTC
    struct Case {
        std::int64_t ms;
        std::int32_t minute;
    } minutes[] = {
        {epoch * 1000, 0},          {epoch * 1000 + 29999, 0},
        {epoch * 1000 + 30000, 0},                              // 0.5: to the even 0
        {epoch * 1000 + 90000, 2},                              // 1.5: to the even 2
        {epoch * 1000 + 150000, 2},                             // 2.5: to the even 2
        {epoch * 1000 + 150001, 3}, {epoch * 1000 - 30000, 0},  // -0.5: to the even 0
        {epoch * 1000 - 90000, -2},
    };
    // The cases on exact halves pin the rounding rule. Rounding half up would turn 30000 ms into 1
    // and 150000 ms into 3, and both would fail here.
    for (const auto& c : minutes) EXPECT_EQ(catgrowth::MinuteClockAt(c.ms), c.minute) << c.ms;

    // Store day 0 begins 16 hours after the minute clock's zero, so the two clocks share a date
    // but not a starting moment.
    const std::int64_t day0 = (epoch + 16 * 3600) * 1000;
    EXPECT_EQ(catgrowth::StoreDayAt(day0), 0);
    // One second before day 0 a floor would give -1. Truncation gives 0, so the stretch just
    // before the first day counts as part of it.
    EXPECT_EQ(catgrowth::StoreDayAt(day0 - 1000), 0) << "truncated toward zero before the first day";
    EXPECT_EQ(catgrowth::StoreDayAt(day0 + 86400000 - 60000), 0);
    EXPECT_EQ(catgrowth::StoreDayAt(day0 + 86400000), 1);
}

// ---- boot ----

TEST_F(FrontEnd, BootActivatesTheTitleNoEarlierThan13Point1SecondsAndSurvivesIdle) {
    // SetUp has switched fast-boot off, so this run takes the full wait.
    Start("Boot");
    ASSERT_NE(Find("BeginningControl"), nullptr);
    EXPECT_EQ(eng::Application::targetFrameRate(), 60);
    // The limit of 20 leaves room past the expected 13.1, so a late switch fails on the time
    // checks below and a switch that does not come fails here.
    ASSERT_TRUE(host->RunUntil([] { return eng::SceneManager::ActiveSceneName() == "Start"; }, 20));
    // The small tolerance absorbs rounding in the summed frame times. The upper bound of 13.3
    // allows for the switch landing a few frames after the wait ends.
    EXPECT_GE(host->hostTime(), 13.1 - 1e-6);
    EXPECT_LT(host->hostTime(), 13.3);
    EXPECT_NE(Find("BeginningControl"), nullptr) << "the boot object survives, idle";
    EXPECT_NE(Find("StartControl"), nullptr);
    // One more frame runs before the title's frame rate is read, because the scene has just become
    // active when RunUntil returns.
    host->Step();
    EXPECT_EQ(eng::Application::targetFrameRate(), 30) << "the title runs at its digest speed";
    // A further second shows that the surviving boot object is neither duplicated nor destroyed
    // once the title is running.
    host->RunSeconds(1);
    EXPECT_EQ(world().FindObjectsOfType<BeginningControl>().size(), 1u);
}

TEST_F(FrontEnd, FastBootShortensTheWait) {
    // The flag has to be set before the boot scene starts, since SetUp has just turned it off for
    // this test.
    eng::Application::SetLaunchFlag("fast-boot");
    Start("Boot");
    ASSERT_TRUE(host->RunUntil([] { return eng::SceneManager::ActiveSceneName() == "Start"; }, 20));
    EXPECT_LT(host->hostTime(), 1.0);
}

TEST_F(FrontEnd, TheGameStartsAtTheBootScene) {
    EXPECT_EQ(game::FirstSceneName(), "Boot");
}

// ---- the title scene's cover cat ----

struct CoverCase {
    const char* what;
    std::int32_t cat;  // cat number
    // Saved growth, food not yet digested, and the age in minutes of the saved time stamp.
    // Together they decide how much digestion the title has to work out.
    std::int32_t grows, feeds, minutesAgo;
    int localHour;
    // Expected total after digestion. Food turns into growth at 30 a minute up to what was fed:
    // 500 with 100 fed gives 560 after 2 minutes, but 600 after 4, as 120 is capped at 100.
    std::int64_t growth;
    float scale;
    // A growing cat is expected to sleep once its food is used up. An adult goes by the local hour
    // instead, so it is awake at 08:00 and 22:59 and asleep at 07:59 and 23:30.
    bool sleep;
};

TEST_F(FrontEnd, TitleShowsTheCoverCatAtItsStageAndSleepState) {
    // The stage thresholds are multiples of this unit. For cat 0 they lie at 1, 3, 6 and 10 units;
    // cat 19 needs far more, so it still has scale 0.6 just below 20 units.
    const std::int32_t N = 900;
    const CoverCase cases[] = {
        {"digesting: 2 min x 30 < 100", 0, 500, 100, 2, 12, 560, 0.6f, false},
        {"hungry: 4 min x 30 >= 100", 0, 500, 100, 4, 12, 600, 0.6f, true},
        {"stage 0.7 from N", 0, N, 0, 0, 12, N, 0.7f, true},
        {"below N stays 0.6", 0, N - 1, 0, 0, 12, N - 1, 0.6f, true},
        {"stage 0.8 from 3N (cat 0)", 0, 3 * N, 0, 0, 12, 3 * N, 0.8f, true},
        {"stage 0.9 from 6N (cat 0)", 0, 6 * N, 0, 0, 12, 6 * N, 0.9f, true},
        {"cat 19 below 20N", 19, 20 * N - 1, 0, 0, 12, 20 * N - 1, 0.6f, true},
        {"cat 19 at 63N is 0.9", 19, 63 * N, 0, 0, 12, 63 * N, 0.9f, true},
        {"adult at 10N, 23:30", 0, 10 * N, 0, 0, 23, 10 * N, 1, true},
        {"adult, 07:59", 0, 10 * N, 0, 0, 7, 10 * N, 1, true},
        {"adult, 08:00", 0, 10 * N, 0, 0, 8, 10 * N, 1, false},
        {"adult, 22:59", 0, 10 * N, 0, 0, 22, 10 * N, 1, false},
        {"digestion reaches adulthood, by day", 0, 10 * N - 100, 300, 10, 12, 10 * N + 200, 1, false},
        {"digestion reaches adulthood, at night", 0, 10 * N - 100, 300, 10, 23, 10 * N + 200, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The local hour is set through the offset; at 12:00 UTC that is hour - 12 hours.
        const int minute = c.localHour == 7 ? 59 : (c.localHour == 22 ? 59 : (c.localHour == 23 ? 30 : 0));
        // UTC stays at noon in all cases, so the digestion sums do not depend on the local hour
        // under test.
        const std::int64_t utc = kNoonUtc;
        // For 07:59 this gives -5 x 3600 + 59 x 60 = -14460 seconds, and noon UTC minus that is
        // 07:59 local time.
        const int offset = (c.localHour - 12) * 3600 + minute * 60;
        GameData d;
        // fatcat counts from one while the grows, feeds and times slots count from zero, so cat 0
        // is saved as 1 and cat 19 as 20.
        d.fatcat = c.cat + 1;
        d.grows.Set(c.cat, c.grows);
        d.feeds.Set(c.cat, c.feeds);
        // The stamp is in the same minute clock the scene reads. Putting it minutesAgo back makes
        // the scene see that much time passed since the last feeding update.
        d.times.Set(c.cat, MinutesAt(utc) - c.minutesAgo);
        // The save must be written before Start, because the scene takes its state from the file.
        // WriteSave also ends the previous case's host.
        WriteSave(d);
        Start("Start", utc, offset);
        auto* sc = Get<StartControl>("StartControl");
        ASSERT_NE(sc, nullptr);
        eng::GameObject* cat = sc->fatcat.Get();
        ASSERT_NE(cat, nullptr);
        // In the last two cases 8900 grown plus 10 x 30 digested makes 9200, which passes the
        // adult mark of 9000. The scale and the sleep rule below must follow this total and not
        // the saved growth.
        EXPECT_EQ(sc->totalGrow, c.growth);
        EXPECT_FLOAT_EQ(cat->transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(cat->transform().localScale().y, c.scale);
        EXPECT_NEAR(cat->transform().position().x, 1.95f, 1e-4);
        EXPECT_NEAR(cat->transform().position().y, -3.86f, 1e-4);
        EXPECT_EQ(cat->GetComponent<eng::Animator>()->GetBool("sleep"), c.sleep);
        // Only read: the stored values are the cat home's to bring up to date.
        EXPECT_EQ(State()->GetGrow(c.cat).value(), c.grows);
        EXPECT_EQ(State()->GetFeed(c.cat).value(), c.feeds);
    }
}

TEST_F(FrontEnd, TouchingTheCoverCatMakesItReactAndWithoutOneTouchesDoNothing) {
    GameData d;
    d.fatcat = 3;
    WriteSave(d);
    Start("Start");
    auto* sc = Get<StartControl>("StartControl");
    eng::GameObject* cat = sc->fatcat.Get();
    ASSERT_NE(cat, nullptr);
    host->RunFrames(2);
    // The touch is given in world coordinates and lands on the spot where the cover cat is placed.
    host->TouchDownWorld(0, {1.95f, -3.86f});
    host->Step();
    EXPECT_TRUE(cat->GetComponent<eng::Animator>()->IsInState("touched"));
    host->TouchUpWorld(0, {1.95f, -3.86f});
    // Two seconds are enough for the reaction to play out, so the cat must have left the touched
    // state by itself.
    host->RunSeconds(2);
    EXPECT_FALSE(cat->GetComponent<eng::Animator>()->IsInState("touched"));

    // Writing the save ends the first host, so the cat and scene pointers from the first half must
    // not be used after this. That is why sc is fetched again below.
    WriteSave(GameData{});
    Start("Start");
    sc = Get<StartControl>("StartControl");
    EXPECT_EQ(sc->fatcat.Get(), nullptr);
    // An unchanged object count shows that a touch without a cat neither spawns nor removes
    // anything.
    const int before = world().liveObjectCount();
    host->TouchDownWorld(0, {1.95f, -3.86f});
    host->Step();
    host->TouchUpWorld(0, {1.95f, -3.86f});
    host->Step();
    EXPECT_EQ(world().liveObjectCount(), before);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Start");
}

TEST_F(FrontEnd, EndlessButtonAppearsWithTwentyCatHomesOnly) {
    // The order matters: the last pass leaves the host running with 20 homes, and the tap after
    // the loop needs the button from that pass.
    for (int homes : {19, 20}) {
        GameData d;
        d.unlockedhome = homes;
        WriteSave(d);
        Start("Start");
        EXPECT_EQ(Find("GoodModeButton") != nullptr, homes == 20) << homes;
    }
    Tap("GoodModeButton");
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Play");
    // The flag is read after the scene change, so it also shows that the chosen mode is carried
    // into Play.
    EXPECT_TRUE(State()->mode);
}

TEST_F(FrontEnd, BackKeyOnTheTitleSavesThenQuits) {
    WriteSave(GameData{});
    Start("Start");
    // This changes the state in memory only. The file can hold 4321 later only if something saves
    // it.
    State()->food = 4321;
    host->PressBack();
    host->Step();
    EXPECT_TRUE(eng::Application::quitRequested());
    // The host is still alive here, so the value was written by the back key and not by the
    // scene's teardown.
    EXPECT_EQ(ReadSave().food, 4321);
}

// ---- navigation ----

TEST_F(FrontEnd, TitleToPlayAndHomeAndBackKeepsTheStateAndTheAudioManagers) {
    GameData d;
    d.food = 700;
    d.level = 6;
    WriteSave(d);
    Start("Start");
    GameManager* gm = State();
    SoundManager* sound = world().FindObjectOfType<SoundManager>();
    MusicManager* music = world().FindObjectOfType<MusicManager>();
    ASSERT_TRUE(gm && sound && music);
    // These handles become empty when their object is destroyed. A raw pointer kept across scene
    // changes could dangle and still compare equal to a new object at the same address.
    eng::Ref<GameManager> gmRef(gm);
    eng::Ref<SoundManager> soundRef(sound);
    eng::Ref<MusicManager> musicRef(music);
    // Checks both halves of surviving a scene change: there is exactly one manager of each kind,
    // and it is the very one found at the start. A count alone would miss a replaced manager.
    auto same = [&] {
        EXPECT_EQ(world().FindObjectsOfType<GameManager>().size(), 1u);
        EXPECT_EQ(world().FindObjectsOfType<SoundManager>().size(), 1u);
        EXPECT_EQ(world().FindObjectsOfType<MusicManager>().size(), 1u);
        EXPECT_EQ(world().FindObjectOfType<GameManager>(), gmRef.Get());
        EXPECT_EQ(world().FindObjectOfType<SoundManager>(), soundRef.Get());
        EXPECT_EQ(world().FindObjectOfType<MusicManager>(), musicRef.Get());
    };

    Tap("HomeButton");
    host->Step();
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Home");
    same();
    EXPECT_EQ(eng::Application::targetFrameRate(), 30);
    // The title loads from the file again, so without a save on leaving the home this would fall
    // back to 700.
    gm->food = 800;  // changed in the home, saved when the home is left
    Tap("BackButton");
    host->Step();
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Start");
    same();
    EXPECT_EQ(gm->food, 800) << "the title read back what the home saved";

    Tap("HomeButton");
    host->PressBack();  // the home's back key returns to the title
    host->RunFrames(2);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Start");

    Tap("PlayButton");
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Play");
    EXPECT_FALSE(gmRef->mode);
    ASSERT_NE(gmRef.Get(), nullptr);
    // The level from the save is still in the state after several scene changes.
    EXPECT_EQ(gmRef->level, 6);
    host->RunFrames(2);
    same();

    // And back, as the Play scene's home button does.
    eng::SceneManager::LoadScene("Start");
    // The scene is requested directly and not by a tap, so frames must run before the active scene
    // is checked.
    host->RunFrames(2);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Start");
    same();
}

// ---- home panels ----

TEST_F(FrontEnd, HomeListAndWallpaperContentFollowWhatIsUnlocked) {
    struct Case {
        // The heights grow by started pairs. Three homes give 2 x 275 = 550 and twenty give 10 x
        // 275 = 2750. Wallpapers take one extra 490: five give (3 + 1) x 490 = 1960, and none
        // still give 490.
        std::int32_t homes, papers;
        float listHeight, paperHeight;
    } cases[] = {{0, 0, 0, 490}, {3, 1, 550, 980}, {20, 5, 2750, 1960}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.homes);
        GameData d;
        d.unlockedhome = c.homes;
        d.unlockedpaper = c.papers;
        WriteSave(d);
        Start("Home");
        auto* hc = Get<HomeControl>("HomeControl");
        ASSERT_NE(hc, nullptr);
        EXPECT_EQ(hc->selected.Get(), hc->home.Get()) << "the scene starts on the cat-home list";
        // The empty notice and the list stand in for each other, so exactly one of them can be
        // found for any count.
        EXPECT_EQ(Find("HomeEmpty") != nullptr, c.homes == 0);
        EXPECT_EQ(Find("HomeList") != nullptr, c.homes != 0);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(hc->homes[i]->activeSelf(), i < c.homes) << i;
        // Without homes there is no list to be found and so no content to measure. The 0 in the
        // first case is therefore not compared.
        if (c.homes) {
            EXPECT_EQ(Get<eng::UIRect>("HomeContent")->sizeDelta, eng::Vector2(507, c.listHeight));
        }

        // The scene opens on the home list, so the wallpaper panel is brought up before its
        // content is measured.
        Tap("TabPaper");
        EXPECT_EQ(hc->selected.Get(), hc->paper.Get());
        EXPECT_FALSE(hc->home->activeSelf());
        EXPECT_EQ(Get<eng::UIRect>("PaperContent")->sizeDelta, eng::Vector2(507, c.paperHeight));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(hc->papersLittle[i]->activeSelf(), i < c.papers) << i;
    }
}

// Counts out of their range in the save (they once overflowed the list's height) are damage:
// the home scene shows nothing unlocked and the load error names them.
// Counts beyond their range in a save take the nearest end: every home, no wallpaper.
TEST_F(FrontEnd, OutOfRangeUnlockCountsTakeTheNearestEnd) {
    GameData d;
    // SaveData writes the number as it is. The range is applied when the file is loaded, which is
    // why the error can quote 2147483647.
    d.unlockedhome = INT32_MAX;
    d.unlockedpaper = -1;
    WriteSave(d);
    // Clearing after the save and before the start leaves just the lines logged while the scene
    // loads.
    eng::Log::Clear();
    Start("Home");
    auto* hc = Get<HomeControl>("HomeControl");
    ASSERT_NE(hc, nullptr);
    // The error lines are joined so that the checks do not depend on how many there are or in
    // which order they come.
    std::string error;
    for (auto& l : eng::Log::Lines())
        if (l.level == eng::Log::Level::Error) error += l.text;
    EXPECT_NE(error.find("\"unlockedhome\" is 2147483647, outside 0 to 20: taken as 20"), std::string::npos)
        << error;
    EXPECT_NE(error.find("\"unlockedpaper\" is -1, outside 0 to 5: taken as 0"), std::string::npos) << error;
    Tap("TabHome");
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(hc->homes[i]->activeSelf()) << i;
    Tap("TabPaper");
    // 490 is the height for no wallpapers, so -1 was taken as 0.
    EXPECT_EQ(Get<eng::UIRect>("PaperContent")->sizeDelta, eng::Vector2(507, 490));
}

TEST_F(FrontEnd, EveryTabShowsExactlyOnePanel) {
    WriteSave(GameData{});
    Start("Home");
    auto* hc = Get<HomeControl>("HomeControl");
    // Home comes last on purpose. The scene opens on it, so tapping it first would prove nothing,
    // while here it has to replace another panel.
    const std::pair<const char*, eng::GameObject*> tabs[] = {{"TabStore", hc->store.Get()},
                                                             {"TabSetting", hc->setting.Get()},
                                                             {"TabCopyright", hc->copyright.Get()},
                                                             {"TabPaper", hc->paper.Get()},
                                                             {"TabHome", hc->home.Get()}};
    for (auto [tab, panel] : tabs) {
        Tap(tab);
        int shown = 0;
        // Each active panel adds one to the sum. Together with the check on the expected panel
        // this catches both a panel left open and the wrong one shown.
        for (eng::GameObject* p :
             {hc->home.Get(), hc->paper.Get(), hc->store.Get(), hc->setting.Get(), hc->copyright.Get()})
            shown += p->activeSelf();
        EXPECT_EQ(shown, 1) << tab;
        EXPECT_TRUE(panel->activeSelf()) << tab;
    }
}

// ---- store ----

TEST_F(FrontEnd, StoreCountsPerStoreDayThatBeginsAt1600Utc) {
    // The two times are one minute apart but fall on different store days, so the day count alone
    // can explain a different offer.
    const std::int64_t before = At(15, 59), after = At(16, 0);
    const std::int32_t dayBefore = catgrowth::StoreDayAt(before * 1000);
    ASSERT_EQ(catgrowth::StoreDayAt(after * 1000), dayBefore + 1);

    // Two rewards stored today: one left.
    GameData d;
    // Today's store day with two rewards used leaves 3 - 2 = 1, which the label below shows as
    // 1/3.
    d.storeTime = dayBefore;
    d.reward = 2;
    d.food = 100;
    WriteSave(d);
    {
        // The counter has to exist before the scene starts, or it would miss the requests raised
        // while the home sets itself up. The block ends its subscription, so the next block counts
        // from zero.
        AdnRequests adn;
        Start("Home", before);
        EXPECT_EQ(adn.seen, (std::vector<std::int32_t>{0, 1})) << "init, then load a video";
        auto* hc = Get<HomeControl>("HomeControl");
        EXPECT_EQ(hc->ConvertDatatimeToDays(), dayBefore);
        Tap("TabStore");
        EXPECT_EQ(Text("StoreWatch"), "观看30s广告\r\n获得5000猫粮\r\n（1/3）");
        Tap("StoreGetFood");
        EXPECT_EQ(adn.Count(2), 1) << "one video asked for";
        // The test plays the part of the finished video. The tap only asked for one; the food
        // comes with this event.
        EventHandler::CallGetAdnReward();
        EXPECT_EQ(State()->food, 5100);
        EXPECT_EQ(Text("StoreWatch"), "观看30s广告\r\n获得5000猫粮\r\n（0/3）");
        EXPECT_EQ(Text("StoreHaode"), "今日已领完");
        EXPECT_EQ(adn.Count(1), 2) << "the next video is loaded after a reward";
        const GameData saved = ReadSave();
        EXPECT_EQ(saved.food, 5100) << "a reward is saved at once";
        EXPECT_EQ(saved.reward, 3);
        EXPECT_EQ(saved.storeTime, dayBefore);
        // The label already shows 0/3, so this tap must not raise another request and the count
        // stays at one.
        Tap("StoreGetFood");
        EXPECT_EQ(adn.Count(2), 1) << "the day's three are used up";
    }

    // The same save a minute later, on the next store day: the full offer again.
    {
        AdnRequests adn;
        // The file now holds three used rewards under the previous store day. A stored count
        // belongs to its stored day, so the full three are offered again.
        Start("Home", after);
        Tap("TabStore");
        EXPECT_EQ(Text("StoreWatch"), "观看30s广告\r\n获得5000猫粮\r\n（3/3）");
        EXPECT_NE(Text("StoreHaode"), "今日已领完");
        Tap("StoreGetFood");
        EXPECT_EQ(adn.Count(2), 1);
        EventHandler::CallGetAdnReward();
        const GameData saved = ReadSave();
        EXPECT_EQ(saved.reward, 1) << "the first reward of the day overwrites the stored count";
        EXPECT_EQ(saved.storeTime, dayBefore + 1);
        // 5100 from the day before plus 5000 for this reward.
        EXPECT_EQ(saved.food, 10100);
        EXPECT_EQ(Text("StoreWatch"), "观看30s广告\r\n获得5000猫粮\r\n（2/3）");
    }
    // Once the home is gone, a reward reaches nobody.
    host->Quit();
    host.reset();
    // There is nothing to compare here: the event must simply return. A home still subscribed
    // after its host was destroyed would be called through a dead pointer.
    EventHandler::CallGetAdnReward();
}

// ---- wallpapers, switches, reset ----

TEST_F(FrontEnd, SetPaperAppliesTheThemeAndPlaysItsMusic) {
    struct Case {
        std::int32_t paper;
        bool musicOn;
        // The expected theme is the wallpaper number less one, with wallpaper 0 also taking theme
        // 0. Wallpaper 3 gives theme 2 and wallpaper 6 gives theme 5.
        std::int32_t theme;  // -1: the music is not touched
    } cases[] = {{1, true, 0}, {3, true, 2}, {0, true, 0}, {6, true, 5}, {3, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        GameData d;
        d.unlockedpaper = 5;
        // No case expects theme 3, so a matching clip afterwards proves that the button changed
        // the music.
        d.paper = 4;  // theme 3 plays at start when music is on
        d.musicOn = c.musicOn;
        WriteSave(d);
        Start("Home");
        auto* hc = Get<HomeControl>("HomeControl");
        auto* music = world().FindObjectOfType<MusicManager>();
        eng::AudioSource* src = music->audioSource.Get();
        ASSERT_NE(src, nullptr);
        // Kept for the case with music off, where setting a wallpaper must leave the clip as it
        // was.
        const eng::AudioClipPtr before = src->clip;
        Tap("TabPaper");
        Tap("PaperThumb" + std::to_string(c.paper));
        EXPECT_TRUE(hc->paperPreview->activeSelf());
        EXPECT_EQ(hc->paperNum, c.paper);
        EXPECT_EQ(Get<eng::UIImage>("PaperPreviewImage")->sprite, hc->papers[static_cast<size_t>(c.paper)]);
        // The label is back to its offer on each newly opened preview. After the tap it says the
        // wallpaper is set and the button is disabled, so the same choice cannot be pressed twice.
        EXPECT_EQ(Text("SetPaper"), "设为壁纸");
        Tap("SetPaper");
        EXPECT_EQ(Text("SetPaper"), "已设置");
        EXPECT_FALSE(Get<eng::UIButton>("SetPaper")->interactable);
        EXPECT_EQ(State()->paper, c.paper);
        EXPECT_EQ(ReadSave().paper, c.paper);
        if (c.theme >= 0) {
            EXPECT_EQ(src->clip, music->themes[static_cast<size_t>(c.theme)]);
        } else {
            EXPECT_EQ(src->clip, before);
        }
        // The background sprite is compared for wallpapers 0 to 5. The case with number 6 is
        // covered by the preview, the saved number and the music.
        if (c.paper <= 5) {
            EXPECT_EQ(Get<eng::SpriteRenderer>("Background")->sprite,
                      hc->papers[static_cast<size_t>(c.paper)]);
        }
        Tap("ClosePaperPreview");
        EXPECT_FALSE(hc->paperPreview->activeSelf());
    }
}

TEST_F(FrontEnd, MusicAndSoundSwitchesMoveTheTicksTheSourcesAndTheSave) {
    GameData d;
    // Both start off, so the taps below see each switch go on and then off again.
    d.musicOn = false;
    d.soundOn = false;
    WriteSave(d);
    Start("Home");
    auto* sound = world().FindObjectOfType<SoundManager>();
    auto* music = world().FindObjectOfType<MusicManager>();
    // A tick is shown or hidden through its image's alpha, 1 or 0; the object itself stays and can
    // be found either way.
    auto tick = [&](const char* n) { return Get<eng::UIImage>(n)->color.a; };
    auto usable = [&](const char* n) { return Get<eng::UIButton>(n)->interactable; };
    Tap("TabSetting");
    EXPECT_EQ(tick("音乐On"), 0);
    EXPECT_EQ(tick("音乐Off"), 1);
    EXPECT_TRUE(usable("音乐On"));
    // The button of the current setting is disabled, so just the opposite choice can be tapped.
    EXPECT_FALSE(usable("音乐Off"));
    EXPECT_EQ(tick("音效Off"), 1);

    Tap("音乐On");
    EXPECT_EQ(tick("音乐On"), 1);
    EXPECT_EQ(tick("音乐Off"), 0);
    EXPECT_FALSE(music->audioSource->mute());
    EXPECT_TRUE(music->audioSource->isPlaying());
    EXPECT_TRUE(ReadSave().musicOn);

    // Without this precondition the check for the unmute after the tap would pass on a source that
    // was never muted.
    ASSERT_TRUE(sound->audioSource->mute());
    Tap("音效On");
    EXPECT_FALSE(sound->audioSource->mute());
    EXPECT_EQ(sound->nextClip, sound->wave) << "the sample is heard after the unmute";
    EXPECT_TRUE(ReadSave().soundOn);
    Tap("音效Off");
    EXPECT_TRUE(sound->audioSource->mute());
    EXPECT_FALSE(ReadSave().soundOn);
    Tap("音乐Off");
    EXPECT_TRUE(music->audioSource->mute());
    // Switching music off stops it as well as muting it, unlike the sound source, for which the
    // test looks at the mute alone.
    EXPECT_FALSE(music->audioSource->isPlaying());
    EXPECT_FALSE(ReadSave().musicOn);
}

TEST_F(FrontEnd, ResetAsksFirstAndKeepsFoodCatsAndUnlocks) {
    GameData d;
    // Of the values set here the level is the one the reset may change; the others must come back
    // as written.
    d.level = 37;
    d.food = 12345;
    d.unlockedhome = 9;
    d.unlockedpaper = 3;
    d.fatcat = 2;
    d.grows.Set(1, 4000);
    d.feeds.Set(1, 300);
    WriteSave(d);
    Start("Home");
    auto* hc = Get<HomeControl>("HomeControl");
    Tap("TabSetting");
    Tap("ResetButton");
    EXPECT_TRUE(hc->reallyReset->activeSelf());
    // Declining closes the question and leaves the level at 37, so opening the question has
    // changed nothing by itself.
    Tap("ResetNo");
    EXPECT_FALSE(hc->reallyReset->activeSelf());
    EXPECT_EQ(State()->level, 37);
    Tap("ResetButton");
    Tap("ResetYes");
    EXPECT_FALSE(hc->reallyReset->activeSelf());
    EXPECT_TRUE(hc->resetSuccessful->activeSelf());
    // Read from the file straight after the confirmation, with the host still running, so the
    // reset itself must have saved.
    const GameData saved = ReadSave();
    EXPECT_EQ(saved.level, 1);
    EXPECT_EQ(saved.food, 12345);
    EXPECT_EQ(saved.unlockedhome, 9);
    EXPECT_EQ(saved.unlockedpaper, 3);
    EXPECT_EQ(saved.fatcat, 2);
    EXPECT_EQ(saved.grows.Get(1).value(), 4000);
    EXPECT_EQ(saved.feeds.Get(1).value(), 300);
    // Another tab is opened and the settings entered again, because the success box is expected to
    // be cleared on entering them.
    Tap("TabStore");
    Tap("TabSetting");
    EXPECT_FALSE(hc->resetSuccessful->activeSelf()) << "the settings open without the boxes";
}

}  // namespace
