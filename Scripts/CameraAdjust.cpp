/*
 * Fit recomputes the camera size through SizeFor, at Start and again whenever Update sees that the
 * screen differs from the last fitted size.
 */
#include "Scripts/CameraAdjust.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

float CameraAdjust::SizeFor(int width, int height) const {
    const float d = designWidth / designHeight;
    // At 2520 x 2844 the screen is twice as wide in proportion as the design, so 14 becomes 7 and
    // the visible width stays the same.
    const float s = static_cast<float>(width) / static_cast<float>(height);
    return s > d ? designOrthographicSize / (s / d) : designOrthographicSize;
}

void CameraAdjust::Start() {
    Fit();
}

void CameraAdjust::Update() {
    if (eng::Screen::width() != fittedWidth_ || eng::Screen::height() != fittedHeight_) Fit();
}

void CameraAdjust::Fit() {
    // Stored before the camera check, so an object without a camera does not retry on each frame.
    fittedWidth_ = eng::Screen::width();
    fittedHeight_ = eng::Screen::height();
    eng::Camera* cam = GetComponent<eng::Camera>();
    if (!cam) return;
    const float size = SizeFor(fittedWidth_, fittedHeight_);
    if (cam->orthographic)
        cam->orthographicSize = size;
    else
        cam->fieldOfView = size;
}
