/*
 * Sizes the fill and places the knob from the slider's normalized value, measured from the track's
 * middle.
 */
#include "Scripts/SceneControl/SliderLook.h"

#include "engine/render/UI.h"

void SliderLook::LateUpdate() {
    auto* s = GetComponent<eng::UISlider>();
    if (!s) return;
    const float w = width * s->normalizedValue();
    if (eng::GameObject* f = fill.Get())
        if (auto* r = f->GetComponent<eng::UIRect>()) {
            r->sizeDelta.x = w;
            // For a centred pivot: width 200 at value 0.25 gives w 50 and x -75, so the left end
            // stays at -100.
            r->anchoredPosition.x = -width * 0.5f + w * 0.5f;
        }
    if (eng::GameObject* k = knob.Get())
        if (auto* r = k->GetComponent<eng::UIRect>()) r->anchoredPosition.x = -width * 0.5f + w;
}
