/*
 * Works out the camera's height from the view size and the safe area, and applies it at the start
 * and after each frame's updates.
 */
#include "Scripts/ViewFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

float ViewFrame::CameraY(float halfHeight, float screenHeight, float insetTop, float insetBottom) const {
    const float perPixel = 2 * halfHeight / screenHeight;
    const float top = insetTop * perPixel, bottom = insetBottom * perPixel;  // world units
    const float safeHeight = 2 * halfHeight - top - bottom;
    // With half-height 14 on 2800 pixels and a 100-pixel top inset, a pixel is 0.01 units:
    // safeHeight is 27, the safe top stays at 14 and the camera goes to y = 1.
    const float safeTop = std::max(topKept, std::min(designTop, lowestShown + safeHeight));
    return safeTop + top - halfHeight;
}

void ViewFrame::Place() {
    eng::Camera* cam = GetComponent<eng::Camera>();
    if (!cam || !cam->orthographic) return;
    const eng::ScreenRect safe = eng::Screen::SafeRect();
    const float h = static_cast<float>(eng::Screen::height());
    const float y = CameraY(cam->orthographicSize, h, h - safe.top(), safe.y);
    eng::Vector3 p = transform().position();
    if (p.y != y) transform().SetPosition({p.x, y, p.z});
}

void ViewFrame::Start() {
    Place();
}

// After every Update, so after CameraAdjust has fitted a resized screen.
void ViewFrame::LateUpdate() {
    Place();
}
