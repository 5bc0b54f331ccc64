/*
 * Computes a cat's growth from its stored values and the clock, without keeping any state. Current
 * and Digest both take the digested amount from Digested and cap it at the food in the stomach;
 * Current describes the result for display, while Digest returns values to store. AdultThreshold
 * supplies the adult limit to both Current and StageScale.
 */
#include "Scripts/SceneControl/CatGrowth.h"

#include <cmath>
#include <limits>

#include "Scripts/DataAndSave/GameDataRanges.h"
#include "engine/platform/Clock.h"

namespace catgrowth {

namespace {

constexpr std::int64_t kMinuteEpochSeconds = 1756684800;                      // 2025-09-01 00:00 UTC
constexpr std::int64_t kStoreEpochSeconds = kMinuteEpochSeconds + 16 * 3600;  // 16:00 UTC

// Clamps first, because casting a double outside the int32 range is undefined behaviour.
std::int32_t ToInt32(double x) {
    if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

// Round half to even, written out so that it does not depend on the floating-point mode.
double RoundHalfEven(double x) {
    const double f = std::floor(x);
    const double frac = x - f;
    if (frac > 0.5) return f + 1;
    if (frac < 0.5) return f;
    // Exactly halfway: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// Food digested since the stamp. A stamp in the future (clock set back) is no time passed.
std::int64_t Digested(const Stored& s, std::int32_t m, std::int32_t v) {
    // Widened before subtracting and multiplying, so that distant stamps cannot overflow 32 bits.
    const std::int64_t minutes = static_cast<std::int64_t>(m) - s.times;
    return minutes > 0 ? static_cast<std::int64_t>(v) * minutes : 0;
}

}  // namespace

std::int32_t MinuteClockAt(std::int64_t utcMillis) {
    const double minutes = static_cast<double>(utcMillis - kMinuteEpochSeconds * 1000) / 60000.0;
    return ToInt32(RoundHalfEven(minutes));
}

std::int32_t StoreDayAt(std::int64_t utcMillis) {
    const double days = static_cast<double>(utcMillis - kStoreEpochSeconds * 1000) / 86400000.0;
    // 1.9 days give 1, and half a day before the start gives 0, not -1.
    return ToInt32(std::trunc(days));
}

std::int32_t MinuteClock() {
    return MinuteClockAt(eng::Clock::UtcNowMillis());
}
std::int32_t StoreDay() {
    return StoreDayAt(eng::Clock::UtcNowMillis());
}

std::int64_t AdultThreshold(std::int32_t N, std::int32_t i) {
    return static_cast<std::int64_t>(N) * (4 * i + 10);
}

// The limits rise with i. With N = 100 and i = 1 they are 200, 500, 900 and 1400, so a growth of
// 450 is drawn at 0.7.
float StageScale(std::int64_t g, std::int32_t N, std::int32_t i) {
    const std::int64_t n = N;
    if (g >= AdultThreshold(N, i)) return 1.0f;
    if (g >= n * (3 * i + 6)) return 0.9f;
    if (g >= n * (2 * i + 3)) return 0.8f;
    if (g < n * (i + 1)) return 0.6f;
    return 0.7f;
}

bool IsNightHour(int localHour) {
    // The range crosses midnight, hence "or" rather than "and".
    return localHour >= 23 || localHour < 8;
}

Look Current(const Stored& s, std::int32_t m, std::int32_t N, std::int32_t v, std::int32_t i, int localHour) {
    Look look;
    const std::int64_t adultAt = AdultThreshold(N, i);
    // A cat stored as adult no longer digests: food left in its stomach adds nothing.
    if (s.grows >= adultAt) {
        look.growth = s.grows;
    } else {
        const std::int64_t d = Digested(s, m, v);
        // Strictly less: once the digested amount equals the food, the stomach is empty and the
        // cat is hungry.
        if (d < s.feeds) {
            look.digesting = true;
            look.growth = s.grows + d;
        } else {
            look.sleep = true;  // hungry
            look.growth = static_cast<std::int64_t>(s.grows) + s.feeds;
        }
    }
    // Tested again, since the food digested since the stamp may have carried the cat over the
    // threshold; the hour then decides its sleep, not hunger.
    look.adult = look.growth >= adultAt;
    if (look.adult) {
        look.digesting = false;
        look.sleep = IsNightHour(localHour);
    }
    return look;
}

Stored Digest(const Stored& s, std::int32_t m, std::int32_t v) {
    Stored out = s;
    const std::int64_t d = Digested(s, m, v);
    // With 300 in the stomach, 10 a minute and 12 minutes passed, 120 moves to growth and 180
    // stays. After 40 minutes only the 300 eaten is added, not 400.
    if (d < s.feeds) {
        // Growth stops at the top of its range rather than wrapping to nothing.
        out.grows = gamedata::kGrow.Clamp(s.grows + d);
        out.feeds = static_cast<std::int32_t>(s.feeds - d);
    } else {
        out.grows = gamedata::kGrow.Clamp(static_cast<std::int64_t>(s.grows) + s.feeds);
        out.feeds = 0;
    }
    if (m >= s.times) out.times = m;  // never back: a clock set back must not undo growth later
    return out;
}

}  // namespace catgrowth
