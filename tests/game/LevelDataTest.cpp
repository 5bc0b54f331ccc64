// The level table: the design's own rules (rewards, growth of kinds and tools, where each
// feature appears, what the texts announce) checked over all sixty rows, the rows the rest of
// the game leans on checked by value, and the range check of every getter.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/LevelData.h"
#include "Scripts/DataAndSave/LevelTable.h"
#include "Scripts/PieceKinds.h"
#include "engine/platform/Log.h"

namespace {

constexpr int kN = LevelTable::kLevelCount;

int Item(int n) {
    return *LevelTable::GetItemNum(n);
}
int Col(int n, int c) {
    return *LevelTable::GetMatrix(n, c);
}
std::string End(int n) {
    return *LevelTable::GetEndNotice(n);
}
std::string Begin(int n) {
    return *LevelTable::GetBeginNotice(n);
}

std::vector<int> Range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
}
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}
std::vector<int> LevelsWith(int column) {
    std::vector<int> v;
    for (int n = 1; n <= kN; ++n)
        if (Col(n, column) == 1) v.push_back(n);
    return v;
}

// What a reward id stands for, by the ranges the pass and the result panel use.
using reward::Kind;
using reward::KindOf;

}  // namespace

TEST(LevelTable, EveryRewardIdHasItsPlace) {
    std::map<int, std::vector<int>> levelsOf;
    for (int n = 1; n <= kN; ++n) levelsOf[Item(n)].push_back(n);
    for (int id = reward::kFirstCatKind; id <= reward::kBlackHoleTheme; ++id)
        EXPECT_EQ(levelsOf[id].size(), 1u) << "reward id " << id;
    EXPECT_EQ(levelsOf[0], (std::vector<int>{23, 40, 44, 53}));
    EXPECT_TRUE(levelsOf[1].empty()) << "picture 1 belongs to the failure panel";
    for (auto& [id, levels] : levelsOf) EXPECT_TRUE(id >= 0 && id < reward::kCount) << id;
}

TEST(LevelTable, KindsAndToolsGrowOnlyAfterTheLevelThatUnlocksThem) {
    EXPECT_EQ(*LevelTable::GetKittyNum(1), 3);
    EXPECT_EQ(*LevelTable::GetToolNum(1), 0);
    for (int n = 1; n <= kN; ++n) {
        const int k = *LevelTable::GetKittyNum(n), t = *LevelTable::GetToolNum(n);
        EXPECT_TRUE(k >= 3 && k <= 20) << n;
        EXPECT_TRUE(t >= 0 && t <= 12) << n;
        if (n >= 56) {
            EXPECT_EQ(k, 20) << n;
        }
        if (n >= 55) {
            EXPECT_EQ(t, 12) << n;
        }
        if (n == kN) continue;
        const int dk = *LevelTable::GetKittyNum(n + 1) - k, dt = *LevelTable::GetToolNum(n + 1) - t;
        // A pass that unlocks a cat kind (or a tool) adds exactly that one to the next level.
        EXPECT_EQ(dk, KindOf(Item(n)) == Kind::CatKind ? 1 : 0) << "kinds after level " << n;
        EXPECT_EQ(dt, KindOf(Item(n)) == Kind::Tool ? 1 : 0) << "tools after level " << n;
    }
}

TEST(LevelTable, CatRewardsComeInTheOrderOfTheirIds) {
    // Cat kinds are unlocked in the order of the template list, cat homes in the order of the
    // twenty homes (unlockedhome becomes id - 18), so each range rises with the level.
    for (Kind kind : {Kind::CatKind, Kind::CatHome, Kind::Tool}) {
        std::vector<int> ids;
        for (int n = 1; n <= kN; ++n)
            if (KindOf(Item(n)) == kind) ids.push_back(Item(n));
        if (kind == Kind::Tool) {
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids, Range(reward::kFirstTool, reward::kLastTool));
        } else {
            EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << static_cast<int>(kind);
        }
    }
}

TEST(LevelTable, FeatureSwitchesAgreeWithTheDesignSummary) {
    EXPECT_EQ(LevelsWith(LevelTable::kDiamond), Join({Range(3, 12), {24, 36}}));
    EXPECT_EQ(LevelsWith(LevelTable::kIceball), Join({Range(13, 24), {44, 57}}));
    EXPECT_EQ(LevelsWith(LevelTable::kFireball), Join({Range(25, 36), {48, 58}}));
    EXPECT_EQ(LevelsWith(LevelTable::kPlus), Join({{37}, Range(39, 43), Range(45, 48), {59, 60}}));
    EXPECT_EQ(LevelsWith(LevelTable::kMinus), Join({Range(38, 47), {59, 60}}));
    EXPECT_EQ(LevelsWith(LevelTable::kBlackhole), Range(49, 60));
    EXPECT_EQ(LevelsWith(LevelTable::kFog), Range(54, 60));
    for (int n = 1; n <= kN; ++n) {
        for (int c = 0; c < LevelTable::kDown; ++c)
            EXPECT_TRUE(Col(n, c) == 0 || Col(n, c) == 1) << n << "/" << c;
        EXPECT_TRUE(Col(n, LevelTable::kDown) >= 0 && Col(n, LevelTable::kDown) <= 14) << n;
    }
    // The highest plank variant appears once, in level 47.
    std::vector<int> top;
    for (int n = 1; n <= kN; ++n)
        if (Col(n, LevelTable::kDown) == 14) top.push_back(n);
    EXPECT_EQ(top, std::vector<int>{47});
}

TEST(LevelTable, TextsAnnounceWhatTheRewardsUnlock) {
    const std::string home = "请在小窝查看";
    for (int n = 1; n <= kN; ++n) {
        EXPECT_FALSE(Begin(n).empty()) << n;
        EXPECT_FALSE(End(n).empty()) << n;
        const Kind kind = KindOf(Item(n));
        // Every cat-home reward points to the cat home, except the last, which announces the
        // endless mode instead.
        EXPECT_EQ(End(n).find(home) != std::string::npos, kind == Kind::CatHome && n != kN) << n;
        if (kind == Kind::CatHome) {
            EXPECT_EQ(End(n).rfind("获得", 0), 0u) << n;
        }
        if (kind == Kind::CatKind || kind == Kind::Tool) {
            EXPECT_EQ(End(n).rfind("解锁", 0), 0u) << n;
        }
    }
    // "再过k关<verb>新<thing>" before level n promises the k-th pass from n: that level gives
    // the thing, and none of the levels before it does.
    const std::vector<std::pair<std::string, std::function<bool(int)>>> promises = {
        {"解锁新道具", [](int m) { return KindOf(Item(m)) == Kind::Tool; }},
        {"解锁新猫咪", [](int m) { return KindOf(Item(m)) == Kind::CatKind; }},
        {"获得新猫咪", [](int m) { return KindOf(Item(m)) == Kind::CatHome; }},
        {"解锁新主题", [](int m) { return End(m).find("解锁主题") == 0; }},
        {"解锁新板子", [](int m) { return Item(m) == 0 && End(m).find("板子") != std::string::npos; }},
    };
    int checked = 0;
    for (int n = 1; n <= kN; ++n) {
        const std::string b = Begin(n);
        if (b.rfind("再过", 0) != 0) continue;
        const int k = b[std::string("再过").size()] - '0';
        ASSERT_TRUE(k == 1 || k == 2) << n;
        const std::string promise = b.substr(std::string("再过1关").size());
        auto it = std::find_if(promises.begin(), promises.end(), [&](auto& p) { return p.first == promise; });
        ASSERT_NE(it, promises.end()) << "level " << n << ": " << b;
        const int m = n + k - 1;
        ASSERT_LE(m, kN);
        EXPECT_TRUE(it->second(m)) << "level " << n << " promises " << promise << " at level " << m;
        for (int j = n; j < m; ++j) EXPECT_FALSE(it->second(j)) << "level " << n << " promises too late";
        ++checked;
    }
    EXPECT_EQ(checked, kN - 1);  // only level 1 explains the rules instead
}

TEST(LevelTable, RowsTheGameLeansOn) {
    EXPECT_EQ(Item(1), 2);
    for (int c = 0; c < LevelTable::kMatrixColumns; ++c) EXPECT_EQ(Col(1, c), 0) << c;
    EXPECT_EQ(*LevelTable::GetKittyNum(60), 20);
    EXPECT_EQ(*LevelTable::GetToolNum(60), 12);
    EXPECT_EQ(Item(60), 38);
    std::array<std::int32_t, LevelTable::kMatrixColumns> last{};
    for (int c = 0; c < LevelTable::kMatrixColumns; ++c) last[static_cast<std::size_t>(c)] = Col(60, c);
    EXPECT_EQ(last, (std::array<std::int32_t, 8>{0, 0, 0, 1, 1, 1, 1, 12}));
    EXPECT_EQ(Col(24, LevelTable::kDiamond) + Col(24, LevelTable::kIceball), 2);
    EXPECT_EQ(Col(36, LevelTable::kDiamond) + Col(36, LevelTable::kFireball), 2);
    EXPECT_EQ(Begin(1), "同时消除3只猫咪");
    EXPECT_EQ(End(10), "解锁阳光\n<size=7>消除后出现道具</size>");
    EXPECT_EQ(End(23), "再过1关解锁新主题");
    EXPECT_EQ(End(60),
              "获得缅因猫 解锁无限模式\n<size=7>您已通关，后续关卡不再解锁新物件，可在设置中重置关卡</size>");
}

TEST(LevelData, EveryGetterRejectsLevelsOutsideTheTable) {
    LevelData ld;
    using IntGetter = std::optional<std::int32_t> (LevelData::*)(int) const;
    const std::vector<std::pair<IntGetter, int>> ints = {
        {&LevelData::GetKittyNum, -1},
        {&LevelData::GetToolNum, -1},
        {&LevelData::GetItemNum, -1},
        {&LevelData::GetDiamond, LevelTable::kDiamond},
        {&LevelData::GetIceball, LevelTable::kIceball},
        {&LevelData::GetFireball, LevelTable::kFireball},
        {&LevelData::GetPlus, LevelTable::kPlus},
        {&LevelData::GetMinus, LevelTable::kMinus},
        {&LevelData::GetBlackhole, LevelTable::kBlackhole},
        {&LevelData::GetFog, LevelTable::kFog},
        {&LevelData::GetDown, LevelTable::kDown},
    };
    for (int bad : {0, -1, 61, INT_MIN, INT_MAX}) {
        eng::Log::Clear();
        for (auto& [get, col] : ints) EXPECT_FALSE((ld.*get)(bad).has_value()) << bad;
        EXPECT_FALSE(ld.GetBeginNotice(bad).has_value()) << bad;
        EXPECT_FALSE(ld.GetEndNotice(bad).has_value()) << bad;
        EXPECT_EQ(eng::Log::Lines().size(), ints.size() + 2) << "each misuse is reported";
        for (auto& line : eng::Log::Lines()) EXPECT_EQ(line.level, eng::Log::Level::Error);
        EXPECT_FALSE(LevelTable::GetMatrix(bad, 0).has_value());
    }
    EXPECT_FALSE(LevelTable::GetMatrix(1, -1).has_value());
    EXPECT_FALSE(LevelTable::GetMatrix(1, 8).has_value());
    // In range the behaviour answers exactly as the table does, silently.
    eng::Log::Clear();
    for (int n : {1, 47, 60}) {
        for (auto& [get, col] : ints) {
            if (col >= 0) {
                EXPECT_EQ((ld.*get)(n), LevelTable::GetMatrix(n, col)) << n;
            }
        }
        EXPECT_EQ(ld.GetKittyNum(n), LevelTable::GetKittyNum(n));
        EXPECT_EQ(ld.GetEndNotice(n), LevelTable::GetEndNotice(n));
    }
    EXPECT_EQ(*ld.GetDown(47), 14);
    EXPECT_TRUE(eng::Log::Lines().empty());
}
