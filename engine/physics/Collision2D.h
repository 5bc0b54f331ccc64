#pragma once
// Collision2D: what a behaviour learns about a contact that began, stays or ended.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

struct Collision2D {
    Ref<Collider2D> collider;       // the other body's collider
    Ref<Collider2D> otherCollider;  // this body's collider
    Ref<GameObject> gameObject_;    // the other object
    Ref<Rigidbody2D> rigidbody;     // the other body's rigid body, if any
    Vector2 point;                  // a contact point (world), when the contact touches
    Vector2 normal;
    Vector2 relativeVelocity;

    // The other object. Valid during the report: removal waits for the end of the frame.
    GameObject* gameObject() const { return gameObject_.Get(); }
    Transform* transform() const {
        auto* g = gameObject_.Get();
        return g ? &g->transform() : nullptr;
    }
};

}  // namespace eng
