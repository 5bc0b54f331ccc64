// The game state and the save record: defaults, the balance, the index check of the per-cat
// operations, and the sharing of the three arrays between state and record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "engine/platform/Log.h"

namespace {

// Compares the stored bytes, not the values: == calls 0.0f and -0.0f equal, and a NaN unequal to
// itself. Intervals must survive a save unchanged down to the sign of zero.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Walks the fixed length of the array and names the failing index in the message.
void ExpectZeros(const SharedIntArray& a) {
    for (int i = 0; i < SharedIntArray::size(); ++i) EXPECT_EQ(a[static_cast<std::size_t>(i)], 0) << i;
}

// A record whose every field differs from the defaults and from each other.
GameData Distinct(float interval) {
    // The array values depend on both the array and the index, so swapped arrays or shifted
    // entries show. At index 3 they are 3001, INT32_MAX - 3 and INT32_MIN + 3, which also tries
    // both ends of the range.
    GameData d;
    d.level = 42;
    d.food = -123456;
    d.fail = 3;
    d.paper = 6;
    d.fatcat = 20;
    d.unlockedhome = 17;
    d.unlockedpaper = 5;
    d.musicOn = false;
    d.soundOn = false;
    for (std::size_t i = 0; i < 20; ++i) {
        d.grows[i] = static_cast<std::int32_t>(i * 1000 + 1);
        d.times[i] = INT32_MAX - static_cast<std::int32_t>(i);
        d.feeds[i] = INT32_MIN + static_cast<std::int32_t>(i);
    }
    d.storeTime = 20000;
    d.reward = 3;
    d.mode = true;
    d.maxScore = 98765;
    d.interval = interval;
    return d;
}

// A template because the record and the state are separate types with the same field names; either
// may stand on either side. Arrays are compared by content here; whether they share storage is
// asked separately with SharesWith.
template <class A, class B>
void ExpectSameValues(const A& a, const B& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.food, b.food);
    EXPECT_EQ(a.fail, b.fail);
    EXPECT_EQ(a.paper, b.paper);
    EXPECT_EQ(a.fatcat, b.fatcat);
    EXPECT_EQ(a.unlockedhome, b.unlockedhome);
    EXPECT_EQ(a.unlockedpaper, b.unlockedpaper);
    EXPECT_EQ(a.musicOn, b.musicOn);
    EXPECT_EQ(a.soundOn, b.soundOn);
    EXPECT_EQ(a.grows, b.grows);
    EXPECT_EQ(a.times, b.times);
    EXPECT_EQ(a.feeds, b.feeds);
    EXPECT_EQ(a.storeTime, b.storeTime);
    EXPECT_EQ(a.reward, b.reward);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.maxScore, b.maxScore);
    EXPECT_TRUE(SameBits(a.interval, b.interval)) << a.interval << " vs " << b.interval;
}

}  // namespace

TEST(GameData, NewRecordAndNewStateDefaults) {
    const GameData d;
    EXPECT_EQ(d.level, 1);
    EXPECT_EQ(d.food, 0);
    EXPECT_TRUE(d.musicOn);
    EXPECT_TRUE(d.soundOn);
    EXPECT_FALSE(d.mode);
    EXPECT_TRUE(SameBits(d.interval, 1.8f));
    for (std::int32_t v :
         {d.fail, d.paper, d.fatcat, d.unlockedhome, d.unlockedpaper, d.storeTime, d.reward, d.maxScore})
        EXPECT_EQ(v, 0);
    ExpectZeros(d.grows);
    ExpectZeros(d.times);
    ExpectZeros(d.feeds);
    // Equal contents are not enough: if two of a new record's arrays had the same storage, writing
    // a cat's growth would change its times or feeds too.
    EXPECT_FALSE(d.grows.SharesWith(d.times) || d.times.SharesWith(d.feeds) || d.grows.SharesWith(d.feeds));

    // The state differs from a new record only in `level`, until the first load.
    GameManager gm;
    GameData expected;
    // Level 0 marks a state that has not been loaded, while a new record starts at 1. Adjusting
    // this one field lets the rest be compared in one go.
    expected.level = 0;
    ExpectSameValues(gm, expected);
    EXPECT_FALSE(gm.grows.SharesWith(expected.grows));
}

TEST(GameManager, BalanceHasNoBoundsEitherWay) {
    // The balance is set directly to start, then changed through one operation. Sums that fit are
    // plain arithmetic, so -200 + 5000 gives 4800; those that do not fit stop at the nearest end
    // of the 32-bit range.
    struct Case {
        std::int32_t start;
        std::function<void(GameManager&)> op;
        std::int32_t expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {300, [](GameManager& g) { g.EatFood(500); }, -200, "spending more than the balance"},
        {100, [](GameManager& g) { g.AddFood(-150); }, -50, "adding a negative amount"},
        {-200, [](GameManager& g) { g.AddFood(5000); }, 4800, "a reward on a negative balance"},
        {0, [](GameManager& g) { g.EatFood(-40); }, 40, "eating a negative amount"},
        {INT32_MAX, [](GameManager& g) { g.AddFood(1); }, INT32_MAX, "a rich player stays rich"},
        {INT32_MAX - 5, [](GameManager& g) { g.AddFood(INT32_MAX); }, INT32_MAX, "stops at the top"},
        {INT32_MIN, [](GameManager& g) { g.EatFood(1); }, INT32_MIN, "stops at the bottom"},
        {INT32_MIN + 3, [](GameManager& g) { g.AddFood(INT32_MIN); }, INT32_MIN,
         "a negative amount stops too"},
        {INT32_MIN, [](GameManager& g) { g.EatFood(INT32_MIN); }, 0, "no overflow on the most negative"},
        {0, [](GameManager& g) { g.EatFood(INT32_MIN); }, INT32_MAX,
         "eating the most negative stops at the top"},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so that no result depends on the order of the table.
        GameManager gm;
        gm.food = c.start;
        c.op(gm);
        EXPECT_EQ(gm.GetFood(), c.expected) << c.what;
    }
}

TEST(GameManager, IndexedOperationsCheckTheIndex) {
    // Bundles the getter, the setter and the array behind them, so the same checks run for grows,
    // feeds and times. The getter returns an empty optional for a bad index and the setter returns
    // false.
    struct Ops {
        const char* name;
        std::function<std::optional<std::int32_t>(GameManager&, int)> get;
        std::function<bool(GameManager&, int, std::int32_t)> set;
        std::function<SharedIntArray&(GameManager&)> array;
    };
    const std::vector<Ops> ops = {
        {"grows", [](GameManager& g, int i) { return g.GetGrow(i); },
         [](GameManager& g, int i, std::int32_t v) { return g.SetGrow(i, v); },
         [](GameManager& g) -> SharedIntArray& { return g.grows; }},
        {"feeds", [](GameManager& g, int i) { return g.GetFeed(i); },
         [](GameManager& g, int i, std::int32_t v) { return g.SetFeed(i, v); },
         [](GameManager& g) -> SharedIntArray& { return g.feeds; }},
        {"times", [](GameManager& g, int i) { return g.GetTime(i); },
         [](GameManager& g, int i, std::int32_t v) { return g.SetTime(i, v); },
         [](GameManager& g) -> SharedIntArray& { return g.times; }},
    };
    for (const Ops& op : ops) {
        GameManager gm;
        // The first and the last valid index, given the different values 700 and 719, so that a
        // write to the wrong end is noticed.
        for (int i : {0, 19}) {
            EXPECT_TRUE(op.set(gm, i, 700 + i)) << op.name << i;
            EXPECT_EQ(op.get(gm, i), 700 + i) << op.name << i;
        }
        // The snapshot needs storage of its own: one that shared the array would follow any change
        // and compare equal no matter what the rejected calls did.
        const SharedIntArray before = op.array(gm).Clone();
        // -1 and 20 lie just outside the valid 0 to 19; the two extremes catch a check that does
        // arithmetic on the index and overflows.
        for (int bad : {-1, 20, INT_MIN, INT_MAX}) {
            eng::Log::Clear();
            EXPECT_FALSE(op.get(gm, bad).has_value()) << op.name << bad;
            EXPECT_FALSE(op.set(gm, bad, 5)) << op.name << bad;
            // One line for the rejected read and one for the rejected write. The log is cleared
            // for each index, so the count covers just these two calls.
            ASSERT_EQ(eng::Log::Lines().size(), 2u) << op.name << bad;
            EXPECT_EQ(eng::Log::Lines()[0].level, eng::Log::Level::Error);
        }
        EXPECT_EQ(op.array(gm), before) << op.name << ": a rejected index changed nothing";
    }
}

TEST(GameManager, LoadAndSaveShareTheArraysWithTheRecord) {
    GameData r;
    GameManager gm;
    // Loading takes over the record's arrays themselves, so the three writes below, made through
    // the state, appear in the record without a save.
    gm.LoadData(r);
    EXPECT_TRUE(gm.SetFeed(3, 2000));
    EXPECT_TRUE(gm.SetGrow(0, 7));
    EXPECT_TRUE(gm.SetTime(19, 99));
    EXPECT_EQ(r.feeds[3], 2000);
    EXPECT_EQ(r.grows[0], 7);
    EXPECT_EQ(r.times[19], 99);

    // A save hands the state's arrays to the record the same way.
    GameData other;
    gm.SaveData(other);
    EXPECT_TRUE(other.grows.SharesWith(gm.grows));
    EXPECT_TRUE(other.times.SharesWith(gm.times));
    EXPECT_TRUE(other.feeds.SharesWith(gm.feeds));
    // Sharing works in both directions: a write to the record after the save is seen by the state.
    // Code that keeps a record as an unchanging snapshot has to clone the arrays.
    other.feeds[4] = 1;
    EXPECT_EQ(gm.GetFeed(4), 1);

    // A copied scene object (Instantiate) gets arrays of its own.
    GameManager copy(gm);
    EXPECT_EQ(copy.feeds, gm.feeds);
    EXPECT_FALSE(copy.feeds.SharesWith(gm.feeds));
}

TEST(GameManager, SaveThenLoadGivesBackEveryField) {
    // Besides the three speeds of the game, 0.1f and -0.0f are included to show that saving and
    // loading pass an interval on as it is, without rounding it to a known speed.
    for (float interval : {1.8f, 2.5f, 3.5f, 0.1f, -0.0f}) {
        const GameData source = Distinct(interval);
        GameManager a;
        a.LoadData(source);
        GameData record;
        a.SaveData(record);
        ExpectSameValues(record, source);
        // A second state loaded from the saved record closes the circle, source to a to record to
        // b, so a field dropped in either direction shows up.
        GameManager b;
        b.LoadData(record);
        ExpectSameValues(b, a);
    }
    // Every getter and setter reaches its own field.
    GameManager g;
    g.SetLevel(5);
    g.SetFail(2);
    // Music and sound start as true in a new state, so setting them to false proves that the
    // setters had an effect.
    g.SetMusic(false);
    g.SetSound(false);
    g.SetPaper(3);
    g.SetFatcat(4);
    g.SetUnlockedHome(6);
    g.SetUnlockedPaper(7);
    g.SetStoreTime(8);
    g.SetReward(2);
    g.SetMode(true);
    g.SetMaxScore(9);
    g.SetInterval(3.5f);
    EXPECT_EQ(std::vector<std::int32_t>({g.GetLevel(), g.GetFail(), g.GetPaper(), g.GetFatcat(),
                                         g.GetUnlockedHome(), g.GetUnlockedPaper(), g.GetStoreTime(),
                                         g.GetReward(), g.GetMaxScore()}),
              std::vector<std::int32_t>({5, 2, 3, 4, 6, 7, 8, 2, 9}));
    // Reads the fields directly as well. A getter and a setter that both used the same wrong field
    // would agree with each other above and be found out here.
    EXPECT_EQ(std::vector<std::int32_t>({g.level, g.fail, g.paper, g.fatcat, g.unlockedhome, g.unlockedpaper,
                                         g.storeTime, g.reward, g.maxScore}),
              std::vector<std::int32_t>({5, 2, 3, 4, 6, 7, 8, 2, 9}));
    EXPECT_FALSE(g.GetMusic() || g.GetSound() || g.musicOn || g.soundOn);
    EXPECT_TRUE(g.GetMode() && g.mode);
    EXPECT_EQ(g.GetInterval(), 3.5f);
}
