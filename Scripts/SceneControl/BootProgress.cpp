/*
 * Stretches the fill picture each frame to the share of the boot wait that has passed.
 */
#include "Scripts/SceneControl/BootProgress.h"

#include "Scripts/SceneControl/BeginningControl.h"
#include "engine/render/UI.h"

void BootProgress::Update() {
    auto* r = GetComponent<eng::UIRect>();
    BeginningControl* b = boot.Get();
    if (!r || !b) return;
    const float w = fullWidth * b->Progress();
    r->sizeDelta.x = w;
    // The position is the fill's middle, so adding half the width keeps its left end at `left`.
    r->anchoredPosition.x = left + w * 0.5f;
}
