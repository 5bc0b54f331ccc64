// The level plan without a scene: the score of designed and generated levels, the drop list,
// the tools, the hazards and the order of the random draws that a seed replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "Scripts/DataAndSave/LevelData.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/SceneControl/LevelPlan.h"

namespace {

namespace entry = piece::entry;

// A seeded uniform source, the same mapping as the game's (both ends included).
struct Seeded {
    explicit Seeded(unsigned seed) : gen(seed) {}
    std::mt19937 gen;
    RandomDraw Draw() {
        return [this](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    }
};

// Every draw comes up at the bottom of its range; the ranges asked for are kept.
struct Lowest {
    std::vector<std::pair<int, int>> asked;
    RandomDraw Draw() {
        return [this](int lo, int hi) {
            asked.emplace_back(lo, hi);
            return lo;
        };
    }
};

bool Has(const std::vector<int>& v, int e) {
    return std::find(v.begin(), v.end(), e) != v.end();
}

class Plan : public ::testing::Test {
protected:
    LevelPlan For(int level, const RandomDraw& draw, bool endless = false, int fail = 0) {
        LevelPlan::Input in;
        in.level = level;
        in.endless = endless;
        in.table = &table;
        in.fail = fail;
        return LevelPlan::For(in, draw);
    }
    LevelData table;
};

struct Score {
    int level, add, times;
};

TEST_F(Plan, ScoreOfDesignedAndGeneratedLevels) {
    const Score cases[] = {{1, 40, 3},    {2, 130, 5},   {5, 320, 9},    {10, 530, 11},  {17, 730, 13},
                           {18, 750, 13}, {30, 970, 13}, {60, 1290, 13}, {61, 1290, 13}, {100, 1530, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Seeded s(1);
        const LevelPlan p = For(c.level, s.Draw());
        EXPECT_EQ(p.add, c.add);
        ASSERT_TRUE(p.times && p.target);
        EXPECT_EQ(*p.times, c.times);
        EXPECT_EQ(*p.target, c.add * c.times);
        EXPECT_EQ(p.generated, c.level > 60);
    }
    EXPECT_EQ(*For(1, Seeded(1).Draw()).target, 120);
}

TEST_F(Plan, DesignedLevelsTakeTheirKindsToolsAndHazardsFromTheTable) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Seeded s(seed);
        // Level 1: the three first kinds, no sun, no tools; the hint and the banner.
        const LevelPlan one = For(1, s.Draw());
        EXPECT_EQ(one.kinds, (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(one.tools.empty());
        EXPECT_TRUE(one.tutorial && one.banner);
        EXPECT_FALSE(one.toolClock || one.blackHole || one.fog);
        // Level 3: the diamond pushes one of four kinds out, never the newest.
        const LevelPlan three = For(3, s.Draw());
        ASSERT_EQ(three.kinds.size(), 4u);
        EXPECT_EQ(three.kinds[2], 3);
        EXPECT_EQ(three.kinds[3], entry::kDiamond);
        EXPECT_EQ(three.specialDrop, 1);
        EXPECT_FALSE(three.tutorial);
        // Level 7: the tool clock and two tools, the money bag kept for the diamond.
        const LevelPlan seven = For(7, s.Draw());
        EXPECT_TRUE(seven.toolClock);
        EXPECT_EQ(seven.tools, (std::vector<int>{0, 1}));
        // Level 12: seven kinds cut to six, then the sun and the diamond push two older ones
        // out; the newest kind stays just before them.
        const LevelPlan twelve = For(12, s.Draw());
        ASSERT_EQ(twelve.kinds.size(), 6u);
        EXPECT_EQ(std::vector<int>(twelve.kinds.end() - 3, twelve.kinds.end()),
                  (std::vector<int>{6, entry::kSun, entry::kDiamond}));
        EXPECT_TRUE(std::is_sorted(twelve.kinds.begin(), twelve.kinds.end()));
        EXPECT_FALSE(twelve.toolClock);
        // Level 55: fog and black hole by the table; every tool but the money bag (nothing
        // drops that it answers to), the windmill last.
        const LevelPlan late = For(55, s.Draw());
        EXPECT_TRUE(late.fog && late.blackHole);
        EXPECT_EQ(late.tools.size(), 11u);
        EXPECT_FALSE(Has(late.tools, piece::tool::kMoneyBag));
        EXPECT_EQ(late.tools.back(), piece::tool::kWindmill);
        EXPECT_EQ(late.downNum, *table.GetDown(55));
    }
}

TEST_F(Plan, GeneratedLevelsDrawSixKindsSpecialsAndHazards) {
    int withFog = 0, withoutBag = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Seeded s(seed);
        const LevelPlan p = For(61, s.Draw());
        ASSERT_EQ(p.kinds.size(), 6u);
        const int specials = p.specialDrop - 1;
        ASSERT_GE(specials, 0);
        // The cat kinds first, then the sun and the drawn special pieces in their order.
        EXPECT_EQ(p.kinds[static_cast<size_t>(5 - specials)], entry::kSun);
        for (int k = 0; k < 5 - specials; ++k) EXPECT_LT(p.kinds[static_cast<size_t>(k)], entry::kCatKinds);
        EXPECT_TRUE(std::is_sorted(p.kinds.begin(), p.kinds.end()));
        EXPECT_TRUE(p.downNum >= 0 && p.downNum <= 14);
        const bool collectable =
            Has(p.kinds, entry::kDiamond) || Has(p.kinds, entry::kIceBall) || Has(p.kinds, entry::kFireBall);
        // Twelve tools, less the windmill without fog and the money bag with nothing to collect.
        EXPECT_EQ(p.tools.size(), 12u - (p.fog ? 0 : 1) - (collectable ? 0 : 1));
        EXPECT_EQ(Has(p.tools, piece::tool::kWindmill), p.fog);
        EXPECT_EQ(Has(p.tools, piece::tool::kMoneyBag), collectable);
        EXPECT_FALSE(p.tutorial || p.toolClock);
        withFog += p.fog;
        withoutBag += !collectable;
    }
    // Two chances in seven each: both ways come up in two hundred attempts.
    EXPECT_GT(withFog, 0);
    EXPECT_LT(withFog, 200);
    EXPECT_GT(withoutBag, 0);
}

TEST_F(Plan, TheDrawsComeInTheOrderASeedReplays) {
    Lowest low;
    const LevelPlan p = For(61, low.Draw());
    std::vector<std::pair<int, int>> expected = {{0, 14}};                            // the plank
    for (int len = 20; len > 6; --len) expected.emplace_back(0, len - 1);             // 14 kinds out
    for (int k = 0; k < 5; ++k) expected.emplace_back(0, 6);                          // five specials
    for (int len = 12; len > 6; --len) expected.emplace_back(0, len - 6 - 1);         // room for six
    expected.emplace_back(0, 5);                                                      // preview 0
    for (int k = 0; k < 2; ++k) expected.insert(expected.end(), {{1, 100}, {0, 5}});  // 1 and 2
    expected.insert(expected.end(), {{0, 6}, {0, 6}});                                // hole, fog
    EXPECT_EQ(low.asked, expected);
    // Every draw at its lowest: the sun and all five special pieces, the hole and the fog.
    EXPECT_EQ(p.kinds, (std::vector<int>{entry::kSun, entry::kDiamond, entry::kIceBall, entry::kFireBall,
                                         entry::kPlusBall, entry::kMinusBall}));
    EXPECT_EQ(p.preview, (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(p.blackHole && p.fog);
}

TEST_F(Plan, EndlessModeHasNoTargetAndItsSixthRemovalTakesTheFirstEntry) {
    Lowest low;
    const LevelPlan p = For(1, low.Draw(), /*endless=*/true);
    EXPECT_EQ(p.add, 100);
    EXPECT_FALSE(p.times || p.target);
    EXPECT_TRUE(p.generated);
    EXPECT_FALSE(p.banner || p.tutorial || p.toolClock);
    // Level number 1 keeps one entry more than a generated level: with all six added pieces
    // the sixth removal has an empty range and takes entry 0 without a draw.
    std::vector<std::pair<int, int>> expected = {{0, 14}};
    for (int len = 20; len > 6; --len) expected.emplace_back(0, len - 1);
    for (int k = 0; k < 5; ++k) expected.emplace_back(0, 6);
    for (int hi = 4; hi >= 0; --hi) expected.emplace_back(0, hi);  // five draws for six removals
    expected.emplace_back(0, 5);
    for (int k = 0; k < 2; ++k) expected.insert(expected.end(), {{1, 100}, {0, 5}});
    expected.insert(expected.end(), {{0, 6}, {0, 6}});
    EXPECT_EQ(low.asked, expected);
    EXPECT_EQ(p.kinds, (std::vector<int>{entry::kSun, entry::kDiamond, entry::kIceBall, entry::kFireBall,
                                         entry::kPlusBall, entry::kMinusBall}));
}

TEST_F(Plan, ShortTemplateListsLeaveOutWhatIsMissing) {
    LevelPlan::Input in;
    in.level = 13;  // the sun, the diamond and the ice ball (entry 22)
    in.table = &table;
    in.pieceTemplates = entry::kIceBall;  // the list ends before the ice ball
    in.toolTemplates = 2;
    const LevelPlan p = LevelPlan::For(in, Seeded(3).Draw());
    EXPECT_EQ(p.missing, (std::vector<int>{entry::kIceBall}));
    for (int e : p.kinds) EXPECT_LT(e, in.pieceTemplates);
    for (int t : p.tools) EXPECT_LT(t, in.toolTemplates);
    // No table at all: the controller's first values, no special pieces.
    in.table = nullptr;
    in.level = 5;
    const LevelPlan bare = LevelPlan::For(in, Seeded(3).Draw());
    EXPECT_EQ(bare.kinds, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(bare.tools.empty());
    EXPECT_EQ(bare.downNum, 0);
}

TEST(NextPiece, RepeatThresholdsByFailureCount) {
    const std::pair<int, int> cases[] = {{0, 0},  {1, 10}, {2, 20},  {3, 27},  {4, 34}, {5, 40},
                                         {6, 45}, {8, 53}, {10, 60}, {15, 71}, {30, 86}};
    for (auto [fail, t] : cases) EXPECT_EQ(LevelPlan::RepeatThreshold(fail), t) << "fail " << fail;
}

TEST(NextPiece, ASpecialPieceIsNeverFollowedByItself) {
    // The draw offers the piece's own entry twice before another; only the other is taken.
    std::vector<int> offers = {2, 2, 4};
    size_t at = 0;
    const RandomDraw draw = [&](int, int) { return offers[at++]; };
    EXPECT_EQ(LevelPlan::DrawNextPiece(2, 6, true, 0, draw), 4);
    EXPECT_EQ(at, 3u);
    // A list of one cannot avoid it, and draws nothing.
    EXPECT_EQ(LevelPlan::DrawNextPiece(0, 1, true, 0, draw), 0);
    EXPECT_EQ(at, 3u);
    // A cat repeats when the threshold reaches the draw of 1 to 100, else draws afresh.
    offers = {15, 5};
    at = 0;
    EXPECT_EQ(LevelPlan::DrawNextPiece(2, 6, false, 1, draw), 5);  // threshold 10 < 15
    offers = {10};
    at = 0;
    EXPECT_EQ(LevelPlan::DrawNextPiece(2, 6, false, 1, draw), 2);  // 10 >= 10: the same again
}

}  // namespace
