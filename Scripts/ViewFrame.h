#pragma once
// ViewFrame: where the Play camera sits, so that every phone from 9:21 to 3:4 shows the whole
// top row below its notch and the field under it.
//
// CameraAdjust sizes the view (the design width fills a wider screen, cutting height). Centred
// on the field, a wider screen would lose the top row with the bottom; the top row is what the
// player needs (back, pause, the score) and the bottom is empty room for the finger. So the
// camera rises until the safe area's top edge (below a notch) is at the design's top, or, on a
// screen so wide that the field would then lose its touch zone, as far as keeps `lowestShown`
// in view, but never so little that the top row's top (`topKept`) leaves the safe area.
//
// Only the camera moves: the top row's colliders stay where the scene put them, so the
// physics world is the same on every screen.
#include "engine/core/Behaviour.h"

class ViewFrame : public eng::Behaviour {
    ENGINE_COMPONENT(ViewFrame)
public:
    float designTop = 14;       // the design area's top edge (world y)
    float topKept = 13.45f;     // the highest thing that must show below the safe top
    float lowestShown = -3.5f;  // the lowest thing that should show above the safe bottom

    void Start() override;
    void LateUpdate() override;

    // The camera's y for a view of half-height `halfHeight` on a screen `screenHeight` pixels
    // tall whose safe area leaves `insetTop` and `insetBottom` pixels.
    float CameraY(float halfHeight, float screenHeight, float insetTop, float insetBottom) const;
    void Place();
};
