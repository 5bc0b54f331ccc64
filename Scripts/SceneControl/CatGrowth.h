#pragma once
// CatGrowth: how a cat-home cat grows, shared by the title scene (which only shows the cover
// cat) and the home scene (which feeds cats and writes the stored values back).
//
// Food a cat eats goes into its stomach (`feeds`) and turns into growth (`grows`) at a fixed
// rate per minute of wall-clock time, also while the game is closed; the stamp (`times`) is
// the minute clock at which the two were last brought up to date. Both scenes compute from
// the same three stored values, so they show the same stage for the same moment.
//
// All clocks are read through eng::Clock, so tests (and the headless host) can set them.
#include <cstdint>

namespace catgrowth {

// Minutes from 2025-09-01 00:00 UTC to now, rounded to the nearest minute (a value exactly
// halfway goes to the even neighbour).
std::int32_t MinuteClock();
// Whole days from 2025-09-01 16:00 UTC to now, truncated toward zero: a store day begins at
// 16:00 UTC (midnight in UTC+8) wherever the device is.
std::int32_t StoreDay();
// Same two, for a given UTC time in milliseconds (tests).
std::int32_t MinuteClockAt(std::int64_t utcMillis);
std::int32_t StoreDayAt(std::int64_t utcMillis);

// Growth at which cat i (0 to 19) is adult: N x (4i + 10).
std::int64_t AdultThreshold(std::int32_t N, std::int32_t i);
// The drawn size of a cat of growth g: 0.6, 0.7, 0.8, 0.9, or 1 for an adult.
float StageScale(std::int64_t g, std::int32_t N, std::int32_t i);
// Adults sleep from 23:00 to 07:59 local time.
bool IsNightHour(int localHour);

struct Stored {
    std::int32_t grows = 0;
    std::int32_t feeds = 0;
    std::int32_t times = 0;
};

struct Look {
    std::int64_t growth = 0;  // what the cat has grown to by now
    bool adult = false;       // growth has reached the threshold
    bool digesting = false;   // not adult and food still in the stomach
    bool sleep = false;       // "sleep" of its animator
};

// The cat as it is at minute m, without changing anything. v is the food digested a minute.
Look Current(const Stored& s, std::int32_t m, std::int32_t N, std::int32_t v, std::int32_t i, int localHour);

// Brings the stored values of a cat that is not yet adult up to minute m. A clock that reads
// earlier than the stamp (the device clock set back) counts as no time passed: the cat loses
// no growth and the stamp is not moved back.
Stored Digest(const Stored& s, std::int32_t m, std::int32_t v);

}  // namespace catgrowth
