/*
 * Compares the hint's active state with the title's cat reference each frame and switches it only
 * on a difference.
 */
#include "Scripts/SceneControl/CoverHint.h"

#include "Scripts/SceneControl/StartControl.h"

void CoverHint::Update() {
    StartControl* c = control.Get();
    eng::GameObject* h = hint.Get();
    if (!c || !h) return;
    const bool show = c->fatcat.Get() == nullptr;
    if (h->activeSelf() != show) h->SetActive(show);
}
