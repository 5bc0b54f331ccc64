#pragma once
// FieldDrain: the trigger band under the play field. A piece that falls off the plank (or is
// tossed out of the field) drops through the empty lower half of the screen, where the
// player's finger works the plank, and is removed when it reaches the band, with a vanish
// puff at the screen's bottom edge like every removal of a piece.
#include "engine/core/Behaviour.h"

namespace eng {
class Collider2D;
}

class FieldDrain : public eng::Behaviour {
    ENGINE_COMPONENT(FieldDrain)
public:
    void OnTriggerEnter2D(eng::Collider2D& other) override;
};
