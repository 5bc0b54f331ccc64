#pragma once
// Drag: an object that follows the pointer while it is held. A press on the object's own
// collider picks it up where it was touched (the grip offset is kept); the release drops it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class Drag : public eng::Behaviour {
    ENGINE_COMPONENT(Drag)
public:
    bool isDragging = false;
    eng::Vector2 offset{};  // object minus pointer, at the moment the drag began

    void Update() override;
};
