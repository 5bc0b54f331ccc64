/*
 * Start records the sprite's scene size once and each later fit scales from that record, so growth
 * never compounds and the picture shrinks back when the view does.
 */
#include "Scripts/CoverView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

float CoverView::Growth(eng::Vector2 size, eng::Vector2 at, eng::Vector2 half, eng::Vector2 view) {
    if (size.x <= 0 || size.y <= 0) return 1;
    // The view edge farthest from the picture's centre decides: width 10 at x 0, with a view of
    // half-width 5 centred at 2, needs 7 / 5 = 1.4.
    const float gx = (std::abs(view.x - at.x) + half.x) / (size.x * 0.5f);
    const float gy = (std::abs(view.y - at.y) + half.y) / (size.y * 0.5f);
    return std::max({1.0f, gx, gy});
}

void CoverView::Start() {
    if (auto* sr = GetComponent<eng::SpriteRenderer>()) sceneSize_ = sr->size;
    Fit();
}

void CoverView::LateUpdate() {
    Fit();
}

void CoverView::Fit() {
    auto* sr = GetComponent<eng::SpriteRenderer>();
    eng::Camera* cam = eng::Camera::main();
    if (!sr || !cam || !cam->orthographic) return;
    const eng::Vector3 c = cam->transform().position(), p = transform().position();
    const float halfH = cam->orthographicSize;
    const float g = Growth(sceneSize_, {p.x, p.y}, {halfH * cam->aspect(), halfH}, {c.x, c.y});
    const eng::Vector2 size{sceneSize_.x * g, sceneSize_.y * g};
    // Equal inputs give equal floats, so an unchanged view writes nothing.
    if (sr->size.x != size.x || sr->size.y != size.y) sr->size = size;
}
