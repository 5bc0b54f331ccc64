#pragma once
// FieldBounds: on the pieces' container. A piece flung wide of the drain, or past the floor of
// a scene without one, would fall for ever: still simulated every step, still a piece, and
// over a long evening a pile of them far below the screen. A piece that leaves the bounds
// (beyond halfWidth on either side, or under bottom) is removed as the drain removes pieces,
// with its vanish event.
#include "engine/core/Behaviour.h"

class FieldBounds : public eng::Behaviour {
    ENGINE_COMPONENT(FieldBounds)
public:
    float halfWidth = 30;  // the drain's own half width
    float bottom = -20;    // under the lowest place any piece can rest

    void FixedUpdate() override;
};
