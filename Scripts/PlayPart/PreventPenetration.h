#pragma once
// PreventPenetration: on a solid with a trigger collider inside it. A piece (tag "Respawn")
// found overlapping that trigger has sunk into the solid; every physics step it stays there
// it is lifted one unit straight up, past its body, until it sits on top again.
#include "engine/core/Behaviour.h"

class PreventPenetration : public eng::Behaviour {
    ENGINE_COMPONENT(PreventPenetration)
public:
    void OnTriggerStay2D(eng::Collider2D& other) override;
};
