#pragma once
// RandomlyFly: a tool drifting across the field in short random hops, always towards the far
// side and never upwards, until the player touches it (the level controller then switches
// this behaviour off) or it leaves the field at x = 7 on the far side.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class RandomlyFly : public eng::Behaviour {
    ENGINE_COMPONENT(RandomlyFly)
public:
    float moveSpeed = 2;  // world units per second
    eng::Vector3 targetPosition{};
    int right = 1;  // +1: started right of the middle and travels left; -1: the other way

    void Start() override;
    void Update() override;
};
