#pragma once
// SliderLook: the cat home's growth slider as the game draws it. The engine's own bar is
// switched off (the slider only shows a value, nobody drags it), and the fill picture follows
// the value from the left end, with the knob at its tip.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SliderLook : public eng::Behaviour {
    ENGINE_COMPONENT(SliderLook)
public:
    eng::Ref<eng::GameObject> fill, knob;
    float width = 0;  // canvas units of the full track
    void ForEachRef(eng::RefVisitor& v) override { v(fill, knob); }

    void LateUpdate() override;
};
