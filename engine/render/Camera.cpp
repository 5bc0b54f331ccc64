#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace eng {

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    Camera* first = nullptr;
    for (auto* c : World::Current().FindObjectsOfType<Camera>()) {
        if (!c->IsEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    float h = orthographicSize;
    float w = h * aspect();
    Vector3 c = transform().position();
    float nx = s.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
    float ny = s.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
    return {c.x + nx * w, c.y + ny * h, 0};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    float h = orthographicSize;
    float w = h * aspect();
    Vector3 c = transform().position();
    float nx = (p.x - c.x) / w, ny = (p.y - c.y) / h;
    return {(nx + 1) * 0.5f * static_cast<float>(Screen::width()), (ny + 1) * 0.5f * static_cast<float>(Screen::height()), 0};
}

}  // namespace eng
