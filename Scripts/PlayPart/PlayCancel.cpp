#include "Scripts/PlayPart/PlayCancel.h"

#include <string>

#include "Scripts/EventHandler.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

void PlayCancel::Start() {
    col = 0;
    rb = GetComponent<eng::Rigidbody2D>();
}

void PlayCancel::Update() {
    UpdatePiece(rb.Get());
}

bool PlayCancel::IsEqual(const eng::GameObject& other) const {
    return other.name() == gameObject().name() || IsRainbow(other);
}

void PlayCancel::OnCollisionEnter2D(const eng::Collision2D& c) {
    eng::GameObject* other = c.gameObject();
    if (!other || !IsEqual(*other)) return;
    if (col == 0) {
        colFirst = other;
        col = 1;
        return;
    }
    // Paired and already taken by a match, or a count that went astray: nothing to do. The
    // count never rises above 1; a further equal contact completes a match instead.
    if (col != 1 || isCanceled) return;
    CompleteMatch(*other);
}

void PlayCancel::OnCollisionExit2D(const eng::Collision2D& c) {
    eng::GameObject* other = c.gameObject();
    if (!other || !IsEqual(*other)) return;
    // How a lost contact with the rainbow cat is counted, decided here: when the rainbow cat
    // is removed, its release (RcatSpecial::OnDestroy) lowers the count of every cat it lists,
    // once per listed contact. The engine then also reports the end of those same contacts to
    // us, while the rainbow cat is still being removed. That report is not counted again: the
    // release alone gives the contact back, so the count drops exactly once for it, and the
    // result does not depend on whether the release or the report comes first (today the
    // engine runs OnDestroy first). An ordinary separation from a rainbow cat that stays in
    // play is counted here like any other equal contact, and the rainbow cat unlists us then.
    if (IsRainbow(*other) && other->IsBeingRemoved()) return;
    if (col > 0) col -= 1;
}

void PlayCancel::CompleteMatch(eng::GameObject& b) {
    eng::GameObject& a = gameObject();
    eng::GameObject* partner = colFirst.Get();  // C; gone if it was removed unseen

    forthExist = false;
    noFrozen = true;
    pos2 = b.transform().position();
    g = &b;
    // Every member is marked taken before any is removed: that is what keeps the other
    // reports of the same physics step from starting a second match with them.
    isCanceled = true;
    SetIsCanceled(b, true);
    if (partner) SetIsCanceled(*partner, true);

    eng::GameObject* fourth = nullptr;
    if (!IsRainbow(b)) {
        auto* bm = b.GetComponent<PlayCancel>();
        eng::GameObject* bPartner = bm ? bm->colFirst.Get() : nullptr;
        if (bm && bm->col == 1 && bPartner && bPartner != &a) {
            fourth = bPartner;
            forthExist = true;
            pos1 = fourth->transform().position();
            forth = fourth;
            SetIsCanceled(*fourth, true);
            bm->col -= 1;
        }
    }

    TakeMember(b, pos2);
    if (partner) TakeMember(*partner, partner->transform().position());
    if (forthExist && fourth) TakeMember(*fourth, pos1);

    const bool anyFrozen = !noFrozen || isFrozen;
    if (isCat) {
        EventHandler::CallCancel((forthExist ? 1 : 0) + (anyFrozen ? 2 : 0));
    } else if (piece::kSun.IsCopy(a.name())) {
        EventHandler::CallSpawnTool();
    }

    if (!isFrozen) {
        piece::Remove(a);
    } else {
        isCanceled = false;
        DeFreeze(a);
        noFrozen = true;
    }
}

void PlayCancel::TakeMember(eng::GameObject& member, eng::Vector3 at) {
    if (CheckIfFrozen(member)) {
        SetIsCanceled(member, false);
        DeFreeze(member);
        noFrozen = false;
        return;
    }
    piece::Remove(member, at);
}

void PlayCancel::DeFreeze(eng::GameObject& piece) {
    if (auto* pc = piece.GetComponent<PlayCancel>()) {
        pc->col = 0;
        pc->colFirst = nullptr;
    }
    PieceState::DeFreeze(piece);
}
