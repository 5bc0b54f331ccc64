#pragma once
// FogVeil: on the fog overlay, after its Animator. The animator picks the fog's picture; this
// fades it: while closing the fog thickens from nothing to the full picture, while clearing it
// thins from where it was to nothing, over the lengths of those two states, so that a player
// sees the heap fade away and come back rather than a sheet dropped over it. While the fog is
// open the sprite is hidden, so that nothing covers the field then.
#include <string>

#include "engine/core/Behaviour.h"

class FogVeil : public eng::Behaviour {
    ENGINE_COMPONENT(FogVeil)
public:
    std::string openState = "fogOpen";
    std::string closingState = "fogClosing";
    std::string clearingState = "fogClearing";
    // How opaque the picture is where it is thinnest, drawn at full strength: the closed fog
    // lays a veil of this opacity over the whole field and its clouds on top.
    float pictureOpacity = 1;

    // How opaque the fog is drawn now where it is thinnest, from 0 (nothing) to
    // pictureOpacity (the whole closed fog): what an eye gets through it to the field is the
    // rest.
    float Opacity() const;
    void LateUpdate() override;

private:
    std::string state_;   // the animator's state at the last frame
    float from_ = 0;      // the strength the current fade started from
    float strength_ = 0;  // the picture's drawn strength, 0 to 1
};
