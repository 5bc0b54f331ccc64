#include "Scripts/PlayPart/RollingDrag.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

void RollingDrag::FixedUpdate() {
    eng::Transform& t = transform();
    for (int k = 0; k < t.childCount(); ++k)
        if (auto* rb = t.GetChild(k)->gameObject().GetComponent<eng::Rigidbody2D>())
            if (rb->angularDrag() != angularDrag) rb->SetAngularDrag(angularDrag);
}
