#pragma once
// The values each field of the save record may hold. Reading a save brings a value outside its
// range back inside (GameDataFields.h says how, field by field), and the game never writes one
// outside: whatever adds to a saved number stops at the ends of its range instead of wrapping.
#include <cstdint>
#include <limits>

namespace gamedata {

struct Range {
    std::int32_t lo, hi;
    constexpr bool Holds(std::int64_t v) const { return v >= lo && v <= hi; }
    constexpr std::int32_t Clamp(std::int64_t v) const {
        return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
    }
};

inline constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Far beyond anything a player reaches, far below where the level's own sums could overflow.
inline constexpr Range kLevel{1, 1'000'000};
inline constexpr Range kFood{kInt32Min, kInt32Max};  // a balance: spending may take it below 0
inline constexpr Range kFail{0, 1'000'000};
inline constexpr Range kPaper{0, 6};    // passing level 60 chooses wallpaper 6
inline constexpr Range kFatcat{0, 20};  // 0: none; else a cat-home cat plus one
inline constexpr Range kUnlockedHome{0, 20};
inline constexpr Range kUnlockedPaper{0, 5};  // one for each twelve of the sixty levels
inline constexpr Range kGrow{0, kInt32Max};
inline constexpr Range kTime{kInt32Min, kInt32Max};  // a minute stamp; a wrong clock may go below 0
inline constexpr Range kFeed{0, kInt32Max};
inline constexpr Range kStoreTime{kInt32Min, kInt32Max};  // a day stamp, as the minute stamps
inline constexpr Range kReward{0, 3};
inline constexpr Range kMaxScore{0, kInt32Max};
// Seconds between two drops: not below a tenth of a second; any finite longer time only slows
// the drops.
inline constexpr float kMinInterval = 0.1f;

// What a value read from a save may be (see GameDataFields.h).
struct Bound {
    enum class Kind { Quantity, Index, Flag, AtLeast } kind;
    Range range{0, 0};  // Quantity, Index
    float atLeast = 0;  // AtLeast
};
constexpr Bound Quantity(Range r) {
    return {Bound::Kind::Quantity, r};
}
constexpr Bound Index(Range r) {
    return {Bound::Kind::Index, r};
}
constexpr Bound Flag() {
    return {Bound::Kind::Flag};
}
constexpr Bound AtLeast(float x) {
    return {Bound::Kind::AtLeast, {0, 0}, x};
}

// a + b, stopped at the 32-bit limits: a rich player does not become poor.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    return Range{kInt32Min, kInt32Max}.Clamp(static_cast<std::int64_t>(a) + b);
}

}  // namespace gamedata
