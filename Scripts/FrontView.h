#pragma once
// FrontView: the front end's camera (boot, title, home), matched to its canvas. The canvas
// fits whole inside the screen's safe area; the world pictures that go with it (the cover cat,
// the cat-home cats and room) must meet it on every screen, so the camera shows
// `canvasPerWorld` canvas units per world unit, with the world's origin at the canvas centre.
// On a screen of the design's shape with no insets that is the plain 16-unit-tall view.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class FrontView : public eng::Behaviour {
    ENGINE_COMPONENT(FrontView)
public:
    eng::Vector2 canvasSize{1260, 2844};
    float canvasPerWorld = 2844.0f / 16.0f;

    void Start() override;
    void Update() override;
    void Fit();
};
