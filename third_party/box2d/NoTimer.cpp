// b2Timer without a clock: Box2D times every step and island for its b2Profile, which the
// game never reads, and on Linux each reading is a gettimeofday. Built in place of Box2D's
// b2_timer.cpp (see CMakeLists.txt); every reading is 0 ms, as on a platform without timers.
#include "box2d/b2_timer.h"

b2Timer::b2Timer() {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
