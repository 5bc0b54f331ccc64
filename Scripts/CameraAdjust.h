#pragma once
// CameraAdjust: sizes the camera so that the design area (1260 x 2844, 28 units tall) covers
// the whole screen. On a screen wider than the design the design width fills the screen and
// the top and bottom are cut; on a narrower one the design height fills it and the sides are
// cut. A phone screen never changes, so this fits once before the first frame; a desktop
// window can be resized, so a change of the screen size fits again.
#include "engine/core/Behaviour.h"

class CameraAdjust : public eng::Behaviour {
    ENGINE_COMPONENT(CameraAdjust)
public:
    float designWidth = 1260;
    float designHeight = 2844;
    float designOrthographicSize = 14;

    void Start() override;
    void Update() override;

    // Orthographic size (or field of view) for a screen of width x height pixels.
    float SizeFor(int width, int height) const;
    // Applies the size for the current screen to the camera on this object.
    void Fit();

private:
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};
