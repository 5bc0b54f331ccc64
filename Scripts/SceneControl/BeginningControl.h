#pragma once
// BeginningControl: the boot scene. Sets the frame rate, survives every scene change (idle
// afterwards) and opens the title scene "Start" after the title card has been shown for its
// full time: the title loads in the background right away, but its activation is held back
// until 13 s of real time have passed, however fast the load is.
//
// The launch flag "fast-boot" (--fast-boot, for development) shortens that wait.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace eng {
class AsyncOperation;
}

class BeginningControl : public eng::Behaviour {
    ENGINE_COMPONENT(BeginningControl)
public:
    static constexpr float kFirstWait = 0.1f;  // real seconds before the load starts
    static constexpr float kCardTime = 13.0f;  // real seconds the title card stays
    static constexpr float kFastCardTime = 0.5f;

    std::shared_ptr<eng::AsyncOperation> async;  // the pending load of "Start"

    void Awake() override;
    void Start() override;

    eng::Routine ShowStartUI();

    // How far the boot wait has come, 0 to 1 (for the progress bar).
    float Progress() const;

private:
    double startedAt_ = -1;  // unscaled time at which the wait began
    float cardTime_ = kCardTime;
};
