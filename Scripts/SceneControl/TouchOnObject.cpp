/*
 * Tests a one-finger touch against the current physics world, seen through the main camera, and
 * answers false when either is absent.
 */
#include "Scripts/SceneControl/TouchOnObject.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

bool SingleTouchBeganOn(const eng::GameObject& target) {
    if (eng::Input::touchCount() != 1) return false;
    const eng::Touch t = eng::Input::GetTouch(0);
    if (t.phase != eng::TouchPhase::Began) return false;
    eng::Camera* cam = eng::Camera::main();
    if (!cam || !eng::PhysicsWorld::HasCurrent()) return false;
    const eng::Vector3 p = cam->TouchToWorldPoint(t);
    // A zero direction makes the ray a point test at the touched spot; if another collider is
    // reported there, the target is not touched.
    eng::RaycastHit2D hit = eng::PhysicsWorld::Current().Raycast({p.x, p.y}, {0, 0});
    eng::Collider2D* c = hit.collider.Get();
    return c && &c->gameObject() == &target;
}
