#pragma once
// LevelTable: the design of the sixty designed levels, compiled into the program and never
// changed. The Play scene reads it through its LevelData behaviour; the table itself is plain
// data so that tools and tests can read it without a scene.
//
// Every getter takes a level number n from 1 to 60 and returns row n - 1. A number outside
// 1..60 is a caller error: the getter returns no value (std::nullopt) and reads nothing
// outside the arrays. Levels above 60 and the endless mode do not use the table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class LevelTable {
public:
    static constexpr int kLevelCount = 60;
    static constexpr int kMatrixColumns = 8;
    // The columns of `matrix`: five special pieces, two hazard routines, the plank variant.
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

    // The six fields in their declaration order; row n - 1 is level n.
    static const std::array<std::int32_t, kLevelCount> kittyNum;         // cat kinds drawn from
    static const std::array<std::string_view, kLevelCount> beginNotice;  // shown after a failure
    static const std::array<std::string_view, kLevelCount> endNotice;    // shown after a pass
    static const std::array<std::int32_t, kLevelCount> toolNum;          // tools offered
    static const std::array<std::int32_t, kLevelCount> itemNum;          // reward id
    static const std::array<std::array<std::int32_t, kMatrixColumns>, kLevelCount> matrix;

    static constexpr bool InRange(int n) { return n >= 1 && n <= kLevelCount; }

    static std::optional<std::int32_t> GetKittyNum(int n) { return Pick(kittyNum, n); }
    static std::optional<std::int32_t> GetToolNum(int n) { return Pick(toolNum, n); }
    static std::optional<std::int32_t> GetItemNum(int n) { return Pick(itemNum, n); }
    static std::optional<std::string> GetBeginNotice(int n) { return Text(beginNotice, n); }
    static std::optional<std::string> GetEndNotice(int n) { return Text(endNotice, n); }
    // Column c (0..7) of `matrix` for level n; no value when either is out of range.
    static std::optional<std::int32_t> GetMatrix(int n, int c) {
        if (!InRange(n) || c < 0 || c >= kMatrixColumns) return std::nullopt;
        return matrix[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(c)];
    }

private:
    template <class T>
    static std::optional<T> Pick(const std::array<T, kLevelCount>& a, int n) {
        if (!InRange(n)) return std::nullopt;
        return a[static_cast<std::size_t>(n - 1)];
    }
    static std::optional<std::string> Text(const std::array<std::string_view, kLevelCount>& a, int n) {
        if (!InRange(n)) return std::nullopt;
        return std::string(a[static_cast<std::size_t>(n - 1)]);
    }
};
