#pragma once
// CoverView: a backdrop picture (a wallpaper, the cat home's room) that always covers the
// main camera's whole view, grown evenly from its scene size where the view reaches beyond it
// (a phone taller than the picture, a view raised to clear a notch). It never shrinks below
// the size the scene gave it, and it stays where the scene put it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class CoverView : public eng::Behaviour {
    ENGINE_COMPONENT(CoverView)
public:
    void Start() override;
    void LateUpdate() override;

    // How much a picture of `size` centred at `at` must grow to cover a view of half-size
    // `half` centred at `view` (1 when it already does).
    static float Growth(eng::Vector2 size, eng::Vector2 at, eng::Vector2 half, eng::Vector2 view);

private:
    eng::Vector2 sceneSize_{};
    void Fit();
};
