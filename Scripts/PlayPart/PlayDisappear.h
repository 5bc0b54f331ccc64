#pragma once
// PlayDisappear: on a pooled vanish-effect object. Parks its object at its pool place
// (local (14, 3 * sibling index, 0)) before the first frame and, once, t seconds of real time
// after it became enabled, then switches itself off (the object stays active). Scene data
// decides which objects carry it.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class PlayDisappear : public eng::Behaviour {
    ENGINE_COMPONENT(PlayDisappear)
public:
    float t = 0.2f;  // seconds of real time until the object parks itself

    void OnEnable() override;
    void Start() override;

private:
    eng::Routine Disappear();
    void Park();
};
