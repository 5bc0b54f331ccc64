#pragma once
// RollingDrag: on the pieces' container. Round cats on a rigid plank roll without any loss,
// so the plank's gentle idle rocking alone would roll the heap off its end and a tilt would
// shoot cats away faster than a player can follow. Every piece under the container gets an
// angular drag, a stand-in for the rolling resistance of a soft cat: a cat on a tilted plank
// then creeps at about 2·g·sin(tilt)/drag units per second (0.3 at the rocking's 3 degrees,
// 1.7 at 15, 2.8 at 25 with the drag of 3), which the player can steer.
#include "engine/core/Behaviour.h"

class RollingDrag : public eng::Behaviour {
    ENGINE_COMPONENT(RollingDrag)
public:
    float angularDrag = 3;

    void FixedUpdate() override;
};
