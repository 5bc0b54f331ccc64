#include "PlayPart/PieceStateOverlay.h"

#include "PlayPart/PlayCancel.h"
#include "PlayPart/RcatSpecial.h"

void PieceStateOverlay::Start() {
    cancel_ = GetComponent<PlayCancel>();
    rainbow_ = GetComponent<RcatSpecial>();
}

void PieceStateOverlay::LateUpdate() {
    bool frozen = false, burning = false;
    if (auto* pc = cancel_.Get()) {
        frozen = pc->isFrozen;
        burning = pc->isFire;
    } else if (auto* rc = rainbow_.Get()) {
        frozen = rc->isFrozen;
        burning = rc->isFire;
    }
    if (auto* f = frozenOverlay.Get(); f && f->activeSelf() != frozen) f->SetActive(frozen);
    if (auto* b = burningOverlay.Get(); b && b->activeSelf() != burning) b->SetActive(burning);
}
