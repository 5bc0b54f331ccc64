/*
 * Carries the object along with the pointer from a press on one of its enabled colliders until the
 * button goes up.
 */
#include "Scripts/PlayPart/Drag.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

void Drag::Update() {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vector2 p(cam->PointerToWorldPoint());

    if (eng::Input::GetMouseButtonDown(0)) {
        for (auto* c : gameObject().GetComponents<eng::Collider2D>()) {
            if (!c->isActiveAndEnabled() || !c->OverlapPoint(p)) continue;
            const eng::Vector3 o = transform().position();
            isDragging = true;
            // Object x 5 gripped at pointer x 4 stores 1; a pointer at 7 then puts the object at
            // 8, without a jump.
            offset = {o.x - p.x, o.y - p.y};
            break;
        }
    }
    if (eng::Input::GetMouseButtonUp(0)) isDragging = false;
    if (isDragging) transform().SetPosition({p.x + offset.x, p.y + offset.y, 0});
}
