#pragma once
// FogVeil: on the fog overlay, after its Animator. The animator leaves the last frame of the
// clearing clip on the sprite when the fog has gone; this hides the sprite while the fog is
// open, so that nothing covers the field then.
#include <string>

#include "engine/core/Behaviour.h"

class FogVeil : public eng::Behaviour {
    ENGINE_COMPONENT(FogVeil)
public:
    std::string openState = "fogOpen";
    void LateUpdate() override;
};
