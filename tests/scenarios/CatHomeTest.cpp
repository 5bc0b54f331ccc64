// The cat home in the home scene, on set wall clocks: digestion while the game was closed and
// while the home is open, the notices, the stage look at the thresholds, night sleep of
// adults, the three portions and the lucky one, too little food, the cover cat, the
// remaining-food text, and a device clock set back.
#include "tests/scenarios/FrontEndFixture.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "Scripts/SceneControl/HomeControl.h"
#include "engine/anim/Animator.h"

using namespace frontend_test;

namespace {

constexpr std::int32_t N = 900;

class CatHome : public FrontEnd {
protected:
    // A save with cat `cat` unlocked and its three stored values, then the home scene, opened
    // on that cat's home by tapping its entry.
    HomeControl& Open(std::int32_t cat, std::int32_t grows, std::int32_t feeds, std::int32_t minutesAgo,
                      std::int32_t food = 0, std::int64_t utc = kNoonUtc, int offset = 0,
                      std::int32_t fatcat = 0, std::uint64_t seed = 1) {
        GameData d;
        d.unlockedhome = 20;
        d.food = food;
        d.fatcat = fatcat;
        d.grows.Set(cat, grows);
        d.feeds.Set(cat, feeds);
        d.times.Set(cat, MinutesAt(utc) - minutesAgo);
        WriteSave(d);
        Start("Home", utc, offset, seed);
        Tap("HomeEntry" + std::to_string(cat));
        auto* hc = Get<HomeControl>("HomeControl");
        EXPECT_NE(hc, nullptr);
        EXPECT_EQ(hc->fatcatNum, cat);
        return *hc;
    }
    eng::GameObject* Cat(HomeControl& hc) { return hc.fatcat.Get(); }
    bool Sleeping(HomeControl& hc) { return Cat(hc)->GetComponent<eng::Animator>()->GetBool("sleep"); }
    float Scale(HomeControl& hc) { return Cat(hc)->transform().localScale().x; }
    float Slider() { return Get<eng::UISlider>("GrowSlider")->value(); }
    // The notice shown within `seconds` (empty if none), found by running the host.
    std::string NoticeWithin(double seconds) {
        if (!host->RunUntil([this] { return Find("NoticeBox") != nullptr; }, seconds)) return {};
        return Text("NoticeText");
    }
    std::int32_t Grows(int i) { return State()->GetGrow(i).value(); }
    std::int32_t Feeds(int i) { return State()->GetFeed(i).value(); }
    std::int32_t Times(int i) { return State()->GetTime(i).value(); }
};

TEST_F(CatHome, FiveMinutesAfterA300PortionHalfIsDigested) {
    HomeControl& hc = Open(2, 1000, 300, 5);
    const std::int32_t now = MinutesAt(kNoonUtc);
    EXPECT_EQ(Grows(2), 1150);
    EXPECT_EQ(Feeds(2), 150);
    EXPECT_EQ(Times(2), now);
    EXPECT_EQ(hc.totalGrow, 1150);
    EXPECT_FALSE(Sleeping(hc));
    EXPECT_EQ(Find("NoticeBox"), nullptr) << "the notice comes after 0.2 s";
    EXPECT_EQ(NoticeWithin(0.3), "猫咪正在健康成长");
    const GameData saved = ReadSave();
    EXPECT_EQ(saved.grows.Get(2).value(), 1150) << "opening saves";
    EXPECT_EQ(saved.times.Get(2).value(), now);
    host->RunSeconds(2.6);
    EXPECT_EQ(Find("NoticeBox"), nullptr) << "shown for 2.5 s";
}

TEST_F(CatHome, TenMinutesOrMoreEmptyTheStomachAndTheCatSleepsFromHunger) {
    for (std::int32_t ago : {10, 600}) {
        SCOPED_TRACE(ago);
        HomeControl& hc = Open(2, 1000, 300, ago);
        EXPECT_EQ(Grows(2), 1300);
        EXPECT_EQ(Feeds(2), 0);
        EXPECT_EQ(Times(2), MinutesAt(kNoonUtc));
        EXPECT_TRUE(Sleeping(hc));
        EXPECT_EQ(NoticeWithin(0.3), "猫咪太饿了，不想起床");
    }
}

TEST_F(CatHome, ClosingBringsTheDigestionUpToDateAndTakesTheCatAway) {
    HomeControl& hc = Open(1, 0, 300, 8);  // 240 digested, 60 left
    EXPECT_EQ(Feeds(1), 60);
    eng::Ref<eng::GameObject> cat(Cat(hc));
    host->RunSeconds(150);  // the stomach empties while the home is open
    Tap("CloseCatHome");
    EXPECT_EQ(Grows(1), 300);
    EXPECT_EQ(Feeds(1), 0);
    EXPECT_EQ(ReadSave().grows.Get(1).value(), 300);
    EXPECT_EQ(cat.Get(), nullptr);
    EXPECT_EQ(hc.fatcat.Get(), nullptr);
    EXPECT_TRUE(hc.menu->activeSelf());
    EXPECT_FALSE(hc.house->activeSelf());
}

// Saved numbers at the top of their range stay there: a full stomach fed again, and growth
// that digests past the largest number, stop at it instead of wrapping to a negative.
TEST_F(CatHome, AFullStomachAndFullGrowthStopAtTheTop) {
    // A stomach of nearly 2^31 left for 80 million minutes: all of it digested, on top of 1000.
    Open(2, 1000, INT32_MAX - 5, 80'000'000);
    EXPECT_EQ(Grows(2), INT32_MAX);
    EXPECT_EQ(Feeds(2), 0);
    Open(4, 100, INT32_MAX - 100, 0, 20000);
    host->RunSeconds(3);
    Tap("FeedLarge");
    EXPECT_EQ(State()->food, 10000);
    EXPECT_EQ(Feeds(4), INT32_MAX);
    EXPECT_EQ(ReadSave().feeds.Get(4).value(), INT32_MAX);
}

TEST_F(CatHome, GrowthLabelSliderAndScaleAtTheThresholds) {
    struct Case {
        std::int32_t cat, grows;
        const char* label;
        float slider, scale;
    } cases[] = {
        {0, N - 1, "成长值：899", (N - 1) / (10.0f * N), 0.6f},
        {0, N, "成长值：900", N / (10.0f * N), 0.7f},
        {0, 3 * N, "成长值：2700", 0.3f, 0.8f},
        {0, 6 * N, "成长值：5400", 0.6f, 0.9f},
        {0, 10 * N - 1, "成长值：8999", (10 * N - 1) / (10.0f * N), 0.9f},
        {0, 10 * N, "已成年", 1, 1},
        {5, 6 * N - 1, "成长值：5399", (6 * N - 1) / (30.0f * N), 0.6f},
        {5, 13 * N, "成长值：11700", 13 / 30.0f, 0.8f},
        {19, 86 * N, "已成年", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HomeControl& hc = Open(c.cat, c.grows, 0, 0);
        EXPECT_EQ(Text("GrowLabel"), c.label);
        EXPECT_FLOAT_EQ(Slider(), c.slider);
        EXPECT_FLOAT_EQ(Scale(hc), c.scale);
        EXPECT_LT(Slider(), c.grows < 10 * N || c.cat != 0 ? 1.0f + 1e-6f : 2);
    }
}

TEST_F(CatHome, OneBelowAdulthoodA300PortionMakesAnAdult) {
    GameData d;
    HomeControl* hc = &Open(0, 10 * N - 1, 0, 0, 1000);
    EXPECT_FLOAT_EQ(Scale(*hc), 0.9f);
    Tap("FeedSmall");
    EXPECT_EQ(Feeds(0), 300);
    EXPECT_EQ(State()->food, 700);
    Tap("CloseCatHome");

    // Ten minutes later the portion is digested.
    d = ReadSave();
    d.times.Set(0, MinutesAt(kNoonUtc) - 10);
    WriteSave(d);
    Start("Home");
    Tap("HomeEntry0");
    hc = Get<HomeControl>("HomeControl");
    EXPECT_EQ(Text("GrowLabel"), "已成年");
    EXPECT_FLOAT_EQ(Slider(), 1);
    EXPECT_FLOAT_EQ(Scale(*hc), 1);
    EXPECT_EQ(Grows(0), 10 * N - 1 + 300);
    EXPECT_EQ(NoticeWithin(0.3), "猫咪已经成年啦") << "no hunger notice for a cat that became adult";
}

TEST_F(CatHome, AdultsSleepFrom2300To0759) {
    struct Case {
        int hour, minute;
        bool sleep;
        const char* notice;
        double delay;
    } cases[] = {
        {22, 59, false, "猫咪已经成年啦", 0.2},
        {23, 0, true, "该睡觉了，晚安~", 1.0},
        {7, 59, true, "该睡觉了，晚安~", 1.0},
        {8, 0, false, "猫咪已经成年啦", 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        // Local time in UTC+8, as on most of the game's phones.
        const std::int64_t utc = At(c.hour, c.minute) - 8 * 3600;
        HomeControl& hc = Open(3, 22 * N, 0, 0, 0, utc, 8 * 3600);
        EXPECT_EQ(Text("GrowLabel"), "已成年");
        EXPECT_EQ(Sleeping(hc), c.sleep);
        EXPECT_EQ(NoticeWithin(c.delay - 0.05), "") << "not before its delay";
        EXPECT_EQ(NoticeWithin(0.1), c.notice);
    }
}

TEST_F(CatHome, ThePortionsPayTheirPriceFillTheStomachAndSayThankYou) {
    struct Case {
        const char* button;
        std::int32_t price, amount;
        const char* notice;
    } cases[] = {{"FeedSmall", 300, 300, "投喂300猫粮，静候成长"},
                 {"FeedLarge", 10000, 10000, "成功投喂1万猫粮"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        HomeControl& hc = Open(4, 100, 50, 0, 20000);
        host->RunSeconds(3);  // the opening notice is over
        auto* sound = world().FindObjectOfType<SoundManager>();
        const std::int32_t stamp = Times(4);
        Tap(c.button);
        EXPECT_EQ(State()->food, 20000 - c.price);
        EXPECT_EQ(Feeds(4), 50 + c.amount);
        EXPECT_EQ(Times(4), stamp) << "the stamp is not moved by feeding";
        EXPECT_EQ(sound->nextClip, sound->miao);
        EXPECT_FALSE(Sleeping(hc));
        EXPECT_TRUE(Cat(hc)->GetComponent<eng::Animator>()->IsInState("eating"));
        EXPECT_EQ(Get<eng::ClipPlayer>(c.button)->currentClip(), hc.clips[0].name);
        EXPECT_EQ(ReadSave().food, 20000 - c.price);
        EXPECT_EQ(Text("FoodLabel"), HomeControl::RemainingFoodText(20000 - c.price));
        EXPECT_EQ(NoticeWithin(2.9), "") << "the thank-you comes after 3 s";
        EXPECT_EQ(NoticeWithin(0.2), c.notice);
        EXPECT_EQ(Text("GrowLabel"), "成长值：100") << "feeding does not refresh the growth";
    }
}

TEST_F(CatHome, TooLittleFoodTakesNothing) {
    struct Case {
        const char* button;
        std::int32_t food;
        const char* notice;
    } cases[] = {{"FeedLarge", 9999, "猫粮不足，试试喂别的"},
                 {"FeedMedium", 1999, "猫粮不足，试试喂别的"},
                 {"FeedLarge", 299, "猫粮不足，再攒攒吧"},
                 {"FeedMedium", 0, "猫粮不足，再攒攒吧"},
                 {"FeedSmall", 299, "猫粮不足，再攒攒吧"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.food));
        HomeControl& hc = Open(6, 500, 0, 0, c.food);
        host->RunSeconds(3);
        Tap(c.button);
        EXPECT_EQ(State()->food, c.food);
        EXPECT_EQ(Feeds(6), 0);
        EXPECT_EQ(Get<eng::ClipPlayer>(c.button)->currentClip(), hc.clips[1].name);
        EXPECT_EQ(NoticeWithin(0.3), c.notice);
    }
}

TEST_F(CatHome, TheMiddlePortionAlwaysCosts2000AndIsLuckyAboutOneTimeInEight) {
    HomeControl& hc = Open(7, 0, 0, 0, 400 * 2000);
    (void)hc;
    int lucky = 0;
    std::string lastNotice;
    for (int k = 0; k < 400; ++k) {
        const std::int32_t before = Feeds(7);
        const std::int32_t food = State()->food;
        hc.FeedCat(1);
        const std::int32_t added = Feeds(7) - before;
        ASSERT_EQ(State()->food, food - 2000);
        ASSERT_TRUE(added == 2000 || added == 20000) << added;
        lucky += added == 20000;
        if (added == 20000 && lastNotice.empty()) {
            lastNotice = NoticeWithin(3.2);
            EXPECT_EQ(lastNotice, "幸运！投喂效果翻10倍");
        }
    }
    EXPECT_GT(lucky, 25);
    EXPECT_LT(lucky, 80);
}

TEST_F(CatHome, CoverCatIsStoredAndShownAsSuch) {
    HomeControl& hc = Open(4, 0, 0, 0);
    (void)hc;
    EXPECT_EQ(Text("CoverButton"), "设为封面");
    EXPECT_TRUE(Get<eng::UIButton>("CoverButton")->interactable);
    Tap("CoverButton");
    EXPECT_EQ(State()->fatcat, 5);
    EXPECT_EQ(ReadSave().fatcat, 5);
    EXPECT_EQ(Text("CoverButton"), "已是封面");
    Tap("CloseCatHome");
    Tap("HomeEntry4");
    EXPECT_EQ(Text("CoverButton"), "已是封面");
    EXPECT_FALSE(Get<eng::UIButton>("CoverButton")->interactable);
    Tap("CloseCatHome");
    Tap("HomeEntry5");
    EXPECT_EQ(Text("CoverButton"), "设为封面");
}

TEST_F(CatHome, RemainingFoodReadsInTenThousandsFrom10000) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "剩余猫粮：0"},          {9999, "剩余猫粮：9999"},    {10000, "剩余猫粮：1.00万"},
        {12345, "剩余猫粮：1.23万"}, {15550, "剩余猫粮：1.55万"}, {1234567, "剩余猫粮：123.46万"}};
    for (auto [food, text] : cases) EXPECT_EQ(HomeControl::RemainingFoodText(food), text) << food;
    Open(0, 0, 0, 0, 12345);
    EXPECT_EQ(Text("FoodLabel"), "剩余猫粮：1.23万");
}

TEST_F(CatHome, TouchingTheCatMakesItReact) {
    HomeControl& hc = Open(8, 0, 0, 0);
    host->RunFrames(2);
    host->TouchDownWorld(0, {1.95f, -3.86f});
    host->Step();
    EXPECT_TRUE(Cat(hc)->GetComponent<eng::Animator>()->IsInState("touched"));
    host->TouchUpWorld(0, {1.95f, -3.86f});
    host->Step();
}

// The device clock set back behind the stamp: no time has passed. Without this the digested
// amount came out negative, the cat shrank and its stomach filled up again.
TEST_F(CatHome, ClockSetBackCountsAsNoTimePassed) {
    const std::int32_t now = MinutesAt(kNoonUtc);
    HomeControl& hc = Open(9, 2000, 300, -120);  // stamped two hours "in the future"
    EXPECT_EQ(Grows(9), 2000);
    EXPECT_EQ(Feeds(9), 300);
    EXPECT_EQ(Times(9), now + 120) << "the stamp is not moved back";
    EXPECT_EQ(hc.totalGrow, 2000);
    EXPECT_FALSE(Sleeping(hc)) << "the food is still in the stomach";
    Tap("CloseCatHome");
    EXPECT_EQ(Grows(9), 2000);
    EXPECT_EQ(Feeds(9), 300);
    EXPECT_EQ(Times(9), now + 120);

    // The title scene agrees.
    GameData d = ReadSave();
    d.fatcat = 10;
    WriteSave(d);
    Start("Start");
    host->Step();
    GameManager* gm = State();
    EXPECT_EQ(gm->GetGrow(9).value(), 2000);

    // Once the clock has passed the stamp again, digestion goes on from there.
    catgrowth::Stored s{2000, 300, now + 120};
    EXPECT_EQ(catgrowth::Digest(s, now + 125, 30).grows, 2150);
    EXPECT_EQ(catgrowth::Current(s, now + 60, N, 30, 9, 12).growth, 2000);
}

}  // namespace
