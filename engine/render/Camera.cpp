/*
 * Keeps a list of all existing cameras, picks the main one from it, and converts between frame
 * pixels and world points. Constructors and the destructor maintain the list, and main() filters
 * it on each call, caching nothing. The conversions share one mapping: pixels to a -1..1 range
 * across the frame, then scaled by the half height and half width around the camera's position.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

#include <vector>

namespace eng {

namespace {
// Every camera in existence, live or in a template, in no particular order.
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() {
    AllCameras().push_back(this);
}
Camera::Camera(const Camera& o)
    : Component(o),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      fieldOfView(o.fieldOfView),
      backgroundColor(o.backgroundColor) {
    // The default constructor does not run for a copy, so the copy has to enter the list itself,
    // or main() would not find it.
    AllCameras().push_back(this);
}
Camera::~Camera() {
    std::erase(AllCameras(), this);
}

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    const World* world = &World::Current();
    // The world's own order is creation order, and so is the order of instance ids: the
    // first camera in the world is the one with the oldest object (then the oldest camera).
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    // The list's order carries no meaning, so age is decided by ids: the object's first, then the
    // camera's when both sit on one object.
    auto older = [](const Camera* a, const Camera* b, const GameObject& ga, const GameObject& gb) {
        if (ga.GetInstanceID() != gb.GetInstanceID()) return ga.GetInstanceID() < gb.GetInstanceID();
        return a->GetInstanceID() < b->GetInstanceID();
    };
    for (Camera* c : AllCameras()) {
        if (!c->IsEnabled() || c->IsPendingDestroy()) continue;
        const auto go = c->gameObjectShared();
        // Templates and other worlds' cameras are in the list too, so the world has to match.
        if (!go || go->world() != world || !go->activeInHierarchy() || go->IsDestroyed()) continue;
        if (!first || older(c, first, *go, first->gameObject())) first = c;
        if (go->CompareTag("MainCamera") && (!tagged || older(c, tagged, *go, tagged->gameObject())))
            tagged = c;
    }
    // A tagged camera wins even over an older untagged one; null means no camera passed the
    // filter.
    return tagged ? tagged : first;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    float h = orthographicSize;
    float w = h * aspect();
    Vector3 c = transform().position();
    float nx = s.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
    float ny = s.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
    // On a 630 by 1422 frame with size 14 and the camera at the origin, pixel (315, 1422) gives nx
    // 0 and ny 1, so the point is (0, 14).
    return {c.x + nx * w, c.y + ny * h, 0};
}

// Inverts ScreenToWorldPoint, so both must use the same half extents. Points outside the view give
// pixels outside the frame; nothing is clamped.
Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    float h = orthographicSize;
    float w = h * aspect();
    Vector3 c = transform().position();
    float nx = (p.x - c.x) / w, ny = (p.y - c.y) / h;
    return {(nx + 1) * 0.5f * static_cast<float>(Screen::width()),
            (ny + 1) * 0.5f * static_cast<float>(Screen::height()), 0};
}

Vector3 Camera::TouchToWorldPoint(const Touch& t) const {
    if (t.hasWorld) return Vector3(t.world);
    return ScreenToWorldPoint({t.position.x, t.position.y, 0});
}

Vector3 Camera::PointerToWorldPoint() const {
    if (const auto w = Input::mouseWorldPosition()) return Vector3(*w);
    const Vector2 s = Input::mousePosition();
    return ScreenToWorldPoint({s.x, s.y, 0});
}

}  // namespace eng
