/*
 * Answers time queries from one of two sources: the system clock, or a pinned UTC second and local
 * offset held in shared statics. Set switches every reader to the pinned pair, Advance moves its
 * seconds, and Unset hands the readers back to the system. ParseUtc stands apart from that state
 * and turns a strict UTC text into epoch seconds by plain calendar arithmetic.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace eng {
namespace {
bool gSet = false;
int64_t gUtc = 0;
int gOffset = 0;
}  // namespace

int64_t Clock::UtcNowSeconds() {
    return gSet ? gUtc : static_cast<int64_t>(std::time(nullptr));
}

int64_t Clock::UtcNowMillis() {
    if (gSet) return gUtc * 1000;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int Clock::LocalHour() {
    if (gSet) {
        int64_t local = gUtc + gOffset;
        // C++ remainders take the sign of the dividend, so a local time before 1970 needs the
        // second wrap. With UTC 0 and offset -3600, local is -3600, the wrap gives 82800, and the
        // hour is 23.
        int64_t secOfDay = ((local % 86400) + 86400) % 86400;
        return static_cast<int>(secOfDay / 3600);
    }
    std::time_t t = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    return tmv.tm_hour;
}

int Clock::LocalOffsetSeconds() {
    if (gSet) return gOffset;
    std::time_t t = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    return static_cast<int>(tmv.tm_gmtoff);
}

void Clock::Set(int64_t utcSeconds, int localOffsetSeconds) {
    gSet = true;
    gUtc = utcSeconds;
    gOffset = localOffsetSeconds;
}
void Clock::Advance(int64_t seconds) {
    // Only the pinned value moves; unpinned readers ignore it, and the next Set overwrites it.
    gUtc += seconds;
}
void Clock::Unset() {
    gSet = false;
}
bool Clock::IsSet() {
    return gSet;
}

namespace {
// Days from 1970-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end of its year. 1970-01-01 becomes
    // year 1969, era 4, year of era 369, day of year 306, and the sum comes to 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
int DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}
}  // namespace

bool Clock::ParseUtc(const std::string& s, int64_t& out) {
    // Fixed positions: YYYY-MM-DDTHH:MM[:SS]Z
    if (s.size() != 17 && s.size() != 20) return false;
    const bool withSeconds = s.size() == 20;
    const std::string shape = withSeconds ? "dddd-dd-ddTdd:dd:ddZ" : "dddd-dd-ddTdd:ddZ";
    for (size_t i = 0; i < shape.size(); ++i) {
        const char c = s[i];
        if (shape[i] == 'd' ? (c < '0' || c > '9') : c != shape[i]) return false;
    }
    auto num = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2);
    const int sec = withSeconds ? num(17, 2) : 0;
    // The month is checked before DaysInMonth uses it as an array index. A leap second written as
    // 60 is refused.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || sec > 59)
        return false;
    out = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec;
    return true;
}

}  // namespace eng
