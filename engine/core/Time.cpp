/*
 * Puts the clocks back to their starting values; maximumDeltaTime_ keeps its value.
 */
#include "engine/core/Time.h"

namespace eng {
void Time::Reset() {
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    unscaledDeltaDouble_ = 0;
    time_ = 0;
    unscaledTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    frameCount_ = 0;
    inFixedStep_ = false;
}
}  // namespace eng
