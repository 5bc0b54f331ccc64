#include "Scripts/SceneControl/FogVeil.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Eased at both ends: a fog gathers slowly, thickens, and settles.
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
constexpr float kThinner = 0.99f;
}  // namespace

float FogVeil::Opacity() const {
    auto* sr = GetComponent<eng::SpriteRenderer>();
    if (!sr || sr->sprite.empty()) return 0;
    return std::clamp(sr->color.a, 0.0f, 1.0f) * pictureOpacity;
}

void FogVeil::LateUpdate() {
    auto* a = GetComponent<eng::Animator>();
    auto* sr = GetComponent<eng::SpriteRenderer>();
    if (!a || !sr) return;
    const std::string& now = a->currentStateName();
    // A fade starts from the strength the fog had, so that a fog cleared while still closing
    // thins from where it got to instead of flashing to full first.
    if (now != state_) from_ = strength_, state_ = now;
    float length = 0;
    for (const auto& s : a->states)
        if (s.name == now) length = s.length();
    const float t = length > 0 ? a->stateTime() / length : 1;
    // Full strength is the closed state's alone: the fog covers the field exactly while it is
    // closed, a hair thinner from the first frame of closing to the last and from the first
    // of clearing.
    if (now == openState)
        strength_ = 0;
    else if (now == closingState)
        strength_ = std::min(kThinner, from_ + (1 - from_) * Ease(t));
    else if (now == clearingState)
        strength_ = std::min(kThinner, from_) * (1 - Ease(t));
    else
        strength_ = 1;
    sr->color.a = strength_;
    if (now == openState) sr->sprite.clear();
}
