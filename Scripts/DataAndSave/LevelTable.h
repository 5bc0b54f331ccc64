#pragma once
// LevelTable: the design of the sixty designed levels, compiled into the program and never
// changed. The Play scene reads it through its LevelData behaviour; the table itself is plain
// data so that tools and tests can read it without a scene.
//
// Every getter takes a level number n from 1 to 60 and returns row n - 1. A number outside
// 1..60 is a caller error: the getter returns no value (std::nullopt) and reads nothing
// outside the table. Levels above 60 and the endless mode do not use the table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class LevelTable {
public:
    static constexpr int kLevelCount = 60;
    static constexpr int kMatrixColumns = 8;
    // The level's switches and plank as numbered columns, in the order the level design
    // numbers them: five special pieces, two hazard routines, the plank variant.
    enum Column : int {
        kDiamond = 0,
        kIceball = 1,
        kFireball = 2,
        kPlus = 3,
        kMinus = 4,
        kBlackhole = 5,
        kFog = 6,
        kDown = 7,
    };

    // One level of the design. A new column is a field here, a value in every row of
    // LevelTable.cpp and, for the scene, a getter in LevelData.h.
    struct Row {
        std::int32_t kittyNum;                                 // cat kinds drawn from
        std::int32_t toolNum;                                  // tools offered
        std::int32_t itemNum;                                  // reward id
        std::int32_t diamond, iceball, fireball, plus, minus;  // special pieces in the drop list
        std::int32_t blackhole, fog;                           // hazard routines
        std::int32_t down;                                     // plank variant
        std::string_view beginNotice;                          // shown after a failure
        std::string_view endNotice;                            // shown after a pass
    };
    // Row n - 1 is level n.
    static const std::array<Row, kLevelCount> rows;

    static constexpr bool InRange(int n) { return n >= 1 && n <= kLevelCount; }
    // Level n's row, or null outside 1..60.
    static const Row* At(int n) { return InRange(n) ? &rows[static_cast<std::size_t>(n - 1)] : nullptr; }

    static std::optional<std::int32_t> GetKittyNum(int n) { return Pick(n, &Row::kittyNum); }
    static std::optional<std::int32_t> GetToolNum(int n) { return Pick(n, &Row::toolNum); }
    static std::optional<std::int32_t> GetItemNum(int n) { return Pick(n, &Row::itemNum); }
    static std::optional<std::string> GetBeginNotice(int n) { return Text(n, &Row::beginNotice); }
    static std::optional<std::string> GetEndNotice(int n) { return Text(n, &Row::endNotice); }
    // Column c (0..7) for level n; no value when either is out of range.
    static std::optional<std::int32_t> GetMatrix(int n, int c) {
        if (c < 0 || c >= kMatrixColumns) return std::nullopt;
        return Pick(n, kColumns[static_cast<std::size_t>(c)]);
    }

private:
    static constexpr std::array<std::int32_t Row::*, kMatrixColumns> kColumns = {
        &Row::diamond, &Row::iceball,   &Row::fireball, &Row::plus,
        &Row::minus,   &Row::blackhole, &Row::fog,      &Row::down,
    };
    static std::optional<std::int32_t> Pick(int n, std::int32_t Row::*field) {
        if (const Row* r = At(n)) return r->*field;
        return std::nullopt;
    }
    static std::optional<std::string> Text(int n, std::string_view Row::*field) {
        if (const Row* r = At(n)) return std::string(r->*field);
        return std::nullopt;
    }
};
