/*
 * Mirrors the piece's state, looked up once in Start, onto its two overlays; without a state both
 * flags are false and the overlays stay hidden.
 */
#include "Scripts/PlayPart/PieceStateOverlay.h"

#include "Scripts/PlayPart/PieceState.h"

void PieceStateOverlay::Start() {
    state_ = PieceState::Of(gameObject());
}

void PieceStateOverlay::LateUpdate() {
    const PieceState* s = state_.Get();
    const bool frozen = s && s->isFrozen;
    const bool burning = s && s->isFire;
    if (auto* f = frozenOverlay.Get(); f && f->activeSelf() != frozen) f->SetActive(frozen);
    if (auto* b = burningOverlay.Get(); b && b->activeSelf() != burning) b->SetActive(burning);
}
