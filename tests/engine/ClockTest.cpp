// The wall clock the runner pins: --clock reads an exact UTC time or nothing, and the local
// hour follows the offset across midnight in both directions.
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

TEST(Clock, ParseUtcReadsExactTimesOnly) {
    struct Case {
        const char* text;
        int64_t want;  // -1: refused
    };
    // Seconds may be left out, so 00:01Z reads as 60, but the T, the Z and two-digit fields are
    // required. Days are checked against the month and leap year: 29 February passes in 2028 and
    // is refused in 2027.
    for (Case c : {Case{"1970-01-01T00:00:00Z", 0}, Case{"1970-01-01T00:01Z", 60},
                   Case{"2026-01-01T12:00:00Z", 1767268800}, Case{"2028-02-29T23:59:59Z", 1835481599},
                   Case{"9999-12-31T23:59:59Z", 253402300799}, Case{"2027-02-29T00:00:00Z", -1},
                   Case{"2026-02-30T12:00:00Z", -1}, Case{"1969-12-31T23:59:59Z", -1},
                   Case{"2026-13-01T00:00:00Z", -1}, Case{"2026-12-24T24:00:00Z", -1},
                   Case{"2026-12-24T16:60:00Z", -1}, Case{"2026-12-24T16:00:60Z", -1},
                   Case{"2026-12-24T16:00:00", -1}, Case{"2026-12-24 16:00:00Z", -1},
                   Case{"2026-12-24T16:00:00+08", -1}, Case{" 2026-12-24T16:00Z", -1},
                   Case{"2026-1-24T16:00:00Z", -1}, Case{"", -1}, Case{"yesterday", -1}}) {
        // Starts at -1 because 0 is a valid time, the epoch itself; a refused text must leave -1
        // here.
        int64_t got = -1;
        EXPECT_EQ(eng::Clock::ParseUtc(c.text, got), c.want >= 0) << c.text;
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(Clock, LocalHourFollowsTheOffsetAcrossMidnight) {
    const int64_t noon = 1767268800;  // 2026-01-01 12:00 UTC
    struct Case {
        int64_t utc;
        int offset;
        int hour;
    };
    // The hour is floored and wrapped into 0 to 23: noon less 13 hours is -1, so 23 the day
    // before, and 17:30 gives 17. The last case makes the shifted seconds negative, -3600, where a
    // plain remainder would give -1.
    for (Case c : {Case{noon, 0, 12}, Case{noon, 8 * 3600, 20}, Case{noon, 12 * 3600, 0},
                   Case{noon, 14 * 3600, 2}, Case{noon, -13 * 3600, 23}, Case{noon - 12 * 3600, -3600, 23},
                   Case{noon, 5 * 3600 + 1800, 17}, Case{0, -3600, 23}}) {
        eng::Clock::Set(c.utc, c.offset);
        EXPECT_EQ(eng::Clock::LocalHour(), c.hour) << c.utc << " " << c.offset;
        // The offset moves the local hour only; UTC reads back as set.
        EXPECT_EQ(eng::Clock::UtcNowSeconds(), c.utc);
    }
    // The pinned time outlives the loop, so it is released before later tests in this process read
    // the clock.
    eng::Clock::Unset();
    EXPECT_FALSE(eng::Clock::IsSet());
}
