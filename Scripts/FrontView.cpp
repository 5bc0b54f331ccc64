/*
 * Keeps an orthographic camera matched to the canvas by refitting it at start and again on every
 * update, so changed screen or safe-area sizes are picked up.
 */
#include "Scripts/FrontView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

void FrontView::Start() {
    Fit();
}

void FrontView::Update() {
    Fit();
}

void FrontView::Fit() {
    eng::Camera* cam = GetComponent<eng::Camera>();
    if (!cam || !cam->orthographic) return;
    const eng::ScreenRect safe = eng::Screen::SafeRect();
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    // The smaller ratio lets both canvas sides fit.
    const float pixelsPerCanvas = std::min(safe.w / canvasSize.x, safe.h / canvasSize.y);
    const float pixelsPerWorld = pixelsPerCanvas * canvasPerWorld;
    // This is half the view height in world units: a 1260 by 2844 screen without insets gives 1422
    // / 177.75 = 8.
    cam->orthographicSize = h * 0.5f / pixelsPerWorld;
    // The safe area's centre is where the world's origin shows.
    const float x = -(safe.x + safe.w * 0.5f - w * 0.5f) / pixelsPerWorld;
    const float y = -(safe.y + safe.h * 0.5f - h * 0.5f) / pixelsPerWorld;
    const eng::Vector3 p = transform().position();
    if (p.x != x || p.y != y) transform().SetPosition({x, y, p.z});
}
