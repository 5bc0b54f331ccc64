#pragma once
// RollingDrag: on the pieces' container. Round cats on a rigid plank roll without any loss,
// so the plank's gentle idle rocking alone would roll the heap off its end and a tilt would
// shoot cats away faster than a player can follow. Every piece under the container gets an
// angular drag, a stand-in for the rolling resistance of a soft cat: a cat on a tilted plank
// then creeps at about 2·g·sin(tilt)/drag units per second. The Play scene sets a drag of 20:
// 0.05 at the idle rocking's 3 degrees, so a heap left alone stays where the cats landed, 0.25
// at 15 and 0.4 at 25, so that a tilt held for a few seconds moves it where the player wants.
#include "engine/core/Behaviour.h"

class RollingDrag : public eng::Behaviour {
    ENGINE_COMPONENT(RollingDrag)
public:
    float angularDrag = 3;

    void FixedUpdate() override;
};
