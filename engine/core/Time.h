#pragma once
#include <cmath>
// Time: the clocks of the frame loop. Scaled time stops at time scale 0 (pause); real time
// always runs. The frame loop updates these; game code reads them.
namespace eng {

class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // This frame's length as the host gave it, unrounded (what a replay keeps).
    static double unscaledDeltaTimeAsDouble() { return unscaledDeltaDouble_; }
    // A real clock's frame length on a grid of 1/7200 s (60, 90, 120 and 144 frames a second
    // fall on it): what a replay can write down and give back exactly.
    static constexpr int kTicksPerSecond = 7200;
    static double OnTickGrid(double seconds) {
        const double ticks = std::floor(seconds * kTicksPerSecond + 0.5);
        return (ticks < 1 ? 1 : ticks) / kTicksPerSecond;
    }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static unsigned long long frameCount() { return frameCount_; }
    // Longest scaled step of one frame, so that a stall does not explode into many physics steps.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static bool inFixedStep() { return inFixedStep_; }

    static void Reset();

private:
    friend class Engine;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double unscaledDeltaDouble_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1;
    static inline float maximumDeltaTime_ = 0.3333333f;
    static inline unsigned long long frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace eng
