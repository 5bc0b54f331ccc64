#pragma once
// DestroyMyself: removes its own object t seconds of game time after its first frame (short
// lived effects and hints made from templates).
#include "engine/core/Behaviour.h"

class DestroyMyself : public eng::Behaviour {
    ENGINE_COMPONENT(DestroyMyself)
public:
    float t = 0.2f;  // seconds, scaled game time

    void Start() override;
};
