#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace eng {
namespace {
bool gSet = false;
int64_t gUtc = 0;
int gOffset = 0;
}  // namespace

int64_t Clock::UtcNowSeconds() { return gSet ? gUtc : static_cast<int64_t>(std::time(nullptr)); }

int64_t Clock::UtcNowMillis() {
    if (gSet) return gUtc * 1000;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int Clock::LocalHour() {
    if (gSet) {
        int64_t local = gUtc + gOffset;
        int64_t secOfDay = ((local % 86400) + 86400) % 86400;
        return static_cast<int>(secOfDay / 3600);
    }
    std::time_t t = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    return tmv.tm_hour;
}

void Clock::Set(int64_t utcSeconds, int localOffsetSeconds) {
    gSet = true;
    gUtc = utcSeconds;
    gOffset = localOffsetSeconds;
}
void Clock::Advance(int64_t seconds) { gUtc += seconds; }
void Clock::Unset() { gSet = false; }
bool Clock::IsSet() { return gSet; }

}  // namespace eng
