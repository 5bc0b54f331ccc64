/*
 * Reapplies one angular drag to the children's bodies, so pieces added later get it too, writing
 * only on a difference.
 */
#include "Scripts/PlayPart/RollingDrag.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

void RollingDrag::FixedUpdate() {
    for (eng::Transform* child : transform().Children())
        if (auto* rb = child->gameObject().GetComponent<eng::Rigidbody2D>())
            if (rb->angularDrag() != angularDrag) rb->SetAngularDrag(angularDrag);
}
