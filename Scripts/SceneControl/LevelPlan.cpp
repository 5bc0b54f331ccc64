// LevelPlan: the setup of one attempt, as data.
#include "Scripts/SceneControl/LevelPlan.h"

#include <algorithm>
#include <cmath>

#include "Scripts/DataAndSave/GameDataRanges.h"
#include "Scripts/DataAndSave/LevelData.h"
#include "engine/platform/PortableMath.h"

namespace {

constexpr std::int32_t kLastDesignedLevel = LevelTable::kLevelCount;  // 60
constexpr int kPlankVariants = 15;                                    // drawn from 0 to 14
// A generated attempt gets the black hole, the fog and each special piece with a chance of
// 2 in 7: a draw from 0 to 6 that comes up 0 or 1.
bool DrawTwoInSeven(const RandomDraw& draw) {
    return draw(0, 6) <= 1;
}

bool IsSpecialEntry(int e) {
    return std::find(std::begin(piece::entry::kSpecials), std::end(piece::entry::kSpecials), e) !=
           std::end(piece::entry::kSpecials);
}

void RemoveRandomEntries(std::vector<int>& list, int count, int keepCount, const RandomDraw& draw) {
    for (int n = 0; n < count && !list.empty(); ++n) {
        const int k = LevelPlan::DrawRemoval(static_cast<int>(list.size()), keepCount, draw);
        list.erase(list.begin() + k);
    }
}

}  // namespace

// Both formulas are defined for the levels a save can hold; any other number is taken as the
// nearest of them, so that no level number can make a logarithm of nothing or an overflow.
std::int32_t LevelPlan::AddForLevel(std::int32_t i) {
    i = gamedata::kLevel.Clamp(i);
    const double x = static_cast<double>(i) / 5.0 + 0.9;
    return 10 * static_cast<std::int32_t>(std::trunc(eng::pmath::Log(x) / eng::pmath::Log(1.02)));
}

std::int32_t LevelPlan::TimesForLevel(std::int32_t i) {
    i = gamedata::kLevel.Clamp(i);
    if (i > 17) return 13;
    return static_cast<std::int32_t>(
               std::trunc(eng::pmath::Log(static_cast<double>(i)) / eng::pmath::Log(1.3))) +
           3;
}

int LevelPlan::RepeatThreshold(std::int32_t f) {
    return static_cast<int>(
        std::floor(100.0 - 100.0 * eng::pmath::Pow(static_cast<double>(f) / 15.0 + 1.0, -1.8)));
}

int LevelPlan::DrawRemoval(int length, int keepCount, const RandomDraw& draw) {
    const int hi = length - keepCount - 1;
    // An empty range gives 0, as the endless mode's sixth removal relies on.
    return hi < 0 ? 0 : draw(0, hi);
}

int LevelPlan::DrawNextPiece(int i, int n, bool special, std::int32_t fail, const RandomDraw& draw) {
    if (n <= 0) return 0;
    if (special) {
        // A list of one cannot avoid the piece itself.
        if (n < 2) return 0;
        int j = i;
        while (j == i) j = draw(0, n - 1);
        return j;
    }
    const int a = draw(1, 100);
    if (RepeatThreshold(fail) >= a) return i;
    return draw(0, n - 1);
}

LevelPlan LevelPlan::For(const Input& in, const RandomDraw& draw) {
    namespace entry = piece::entry;
    LevelPlan p;
    const std::int32_t i = in.level;
    const LevelData* table = in.table;
    p.generated = in.endless || i > kLastDesignedLevel;

    // Score, kinds, tools and plank.
    if (in.endless) {
        p.add = 100;
    } else {
        p.add = AddForLevel(i);
        p.times = TimesForLevel(i);
        p.target = *p.times * p.add;
    }
    if (p.generated) {
        p.kittyNum = entry::kCatKinds;
        p.toolNum = piece::kToolCount;
        p.downNum = draw(0, kPlankVariants - 1);
    } else if (table) {
        p.kittyNum = table->GetKittyNum(i).value_or(3);
        p.toolNum = table->GetToolNum(i).value_or(0);
        p.downNum = table->GetDown(i).value_or(0);
    }

    // The drop list: the first kinds, cut to maxCatNum. A designed level keeps its newest kind
    // (the last entry); a generated one keeps any six of the twenty.
    for (int k = 0; k < p.kittyNum && k < in.pieceTemplates; ++k) p.kinds.push_back(k);
    if (p.generated) {
        RemoveRandomEntries(p.kinds, entry::kCatKinds - in.maxCatNum, 0, draw);
    } else if (static_cast<int>(p.kinds.size()) > in.maxCatNum) {
        RemoveRandomEntries(p.kinds, static_cast<int>(p.kinds.size()) - in.maxCatNum, 1, draw);
    }

    // The added pieces: the sun from level 11 on and in the endless mode, then the special
    // pieces the table switches on or a generated level draws.
    const auto addPiece = [&](int e) {
        if (e < 0 || e >= in.pieceTemplates) {
            p.missing.push_back(e);
            return;
        }
        p.kinds.push_back(e);
        ++p.specialDrop;
    };
    if (in.endless || i > 10) addPiece(entry::kSun);
    if (!p.generated) {
        if (table) {
            if (table->GetDiamond(i).value_or(0) == 1) addPiece(entry::kDiamond);
            if (table->GetIceball(i).value_or(0) == 1) addPiece(entry::kIceBall);
            if (table->GetFireball(i).value_or(0) == 1) addPiece(entry::kFireBall);
            if (table->GetPlus(i).value_or(0) == 1) addPiece(entry::kPlusBall);
            if (table->GetMinus(i).value_or(0) == 1) addPiece(entry::kMinusBall);
        }
    } else {
        for (int e : entry::kSpecials)
            if (DrawTwoInSeven(draw)) addPiece(e);
    }
    // Each added piece pushes a cat kind out. In a designed level (and the endless mode, whose
    // level number is 1) the entry just before the added ones, the newest kind, stays too.
    if (p.specialDrop > 0)
        RemoveRandomEntries(p.kinds, p.specialDrop,
                            i <= kLastDesignedLevel ? p.specialDrop + 1 : p.specialDrop, draw);

    for (int k = 0; k < p.toolNum && k < in.toolTemplates; ++k) p.tools.push_back(k);

    // The first three previews, each drawn against the one before it.
    if (!p.kinds.empty()) {
        const int n = static_cast<int>(p.kinds.size());
        const auto next = [&](int at) {
            const bool special = at >= 0 && at < n && IsSpecialEntry(p.kinds[static_cast<size_t>(at)]);
            return DrawNextPiece(at, n, special, in.fail, draw);
        };
        std::array<int, 3> r{};
        r[0] = draw(0, n - 1);
        r[1] = next(r[0]);
        r[2] = next(r[1]);
        p.preview = r;
    }

    p.tutorial = i == 1 && !in.endless;
    p.banner = !in.endless;
    p.toolClock = i >= 4 && i <= 10 && !in.endless;

    // Hazards. A generated attempt without fog has no use for the windmill.
    if (p.generated) {
        p.blackHole = DrawTwoInSeven(draw);
        p.fog = DrawTwoInSeven(draw);
        if (!p.fog && p.tools.size() > static_cast<size_t>(piece::tool::kWindmill))
            p.tools.erase(p.tools.begin() + piece::tool::kWindmill);
    } else if (table) {
        p.blackHole = table->GetBlackhole(i).value_or(0) == 1;
        p.fog = table->GetFog(i).value_or(0) == 1;
    }

    // Nor, from level 7 on, for the money bag when nothing of what it answers to drops. This
    // comes after the windmill's removal, so it counts in the list already shortened.
    if (i > 6 || in.endless) {
        bool collectable = false;
        for (int e : entry::kCollectables)
            if (e < in.pieceTemplates && std::find(p.kinds.begin(), p.kinds.end(), e) != p.kinds.end())
                collectable = true;
        if (!collectable && p.tools.size() > static_cast<size_t>(piece::tool::kMoneyBag))
            p.tools.erase(p.tools.begin() + piece::tool::kMoneyBag);
    }
    return p;
}
