#pragma once
// Clock: the wall clock, in UTC and local time, which tests and the runner can set.
#include <cstdint>
#include <string>

namespace eng {

class Clock {
public:
    // Seconds since 1970-01-01 UTC.
    static int64_t UtcNowSeconds();
    // Milliseconds since 1970-01-01 UTC.
    static int64_t UtcNowMillis();
    // The local hour 0..23.
    static int LocalHour();
    // Local time minus UTC, in seconds (the pinned offset, or the system's now).
    static int LocalOffsetSeconds();
    // Pins the clock (tests): UTC seconds and the local time's offset from UTC in seconds.
    static void Set(int64_t utcSeconds, int localOffsetSeconds = 0);
    // Advances a pinned clock.
    static void Advance(int64_t seconds);
    static void Unset();
    static bool IsSet();
    // Reads a UTC time in ISO 8601, "YYYY-MM-DDTHH:MM:SSZ" or "YYYY-MM-DDTHH:MMZ" (years 1970 to
    // 9999), as seconds since 1970-01-01 UTC. False, and out unchanged, on anything else.
    static bool ParseUtc(const std::string& text, int64_t& out);
};

}  // namespace eng
