/*
 * Runs freezing by contact for ice balls and for pieces whose own ice is switched on. A touch
 * starts a freeze timer and puts out a fire, a separation starts a grace timer, and a completed
 * freeze enables the ice of the frozen piece, which can then freeze others.
 */
#include "Scripts/PlayPart/PlayIce.h"

#include "Scripts/EventHandler.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "Scripts/PlayPart/PieceState.h"
#include "engine/core/World.h"

bool PlayIce::Affects(const eng::GameObject& g) {
    return g.CompareTag(piece::kTag) && !piece::kDiamond.IsCopy(g.name()) &&
           !piece::kIceBall.IsCopy(g.name());
}

void PlayIce::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (!ice) return;
    eng::GameObject* p = c.gameObject();
    if (!p || !Affects(*p)) return;
    const bool ownIsBall = piece::kIceBall.IsCopy(name());
    // A tagged piece with active ice is no match for a fire ball: it falls through to the timer
    // below. An ice ball is removed along with the fire ball, while an untagged holder removes the
    // fire ball and stays.
    if (piece::kFireBall.IsCopy(p->name()) && (ownIsBall || !gameObject().CompareTag(piece::kTag))) {
        EventHandler::CallPlaySound(piece::sound::kFire);
        piece::Remove(*p);
        if (ownIsBall) piece::Remove(gameObject());
        return;
    }
    AddFreeze(*p);
    PieceState::PutOut(*p);  // ice puts a fire out at once
}

void PlayIce::OnCollisionExit2D(const eng::Collision2D& c) {
    if (!ice) return;
    eng::GameObject* p = c.gameObject();
    if (p && Affects(*p)) AddGiveupFreeze(*p);
}

void PlayIce::AddFreeze(eng::GameObject& g) {
    Timers(*this, timers).Begin(g, [&] { return FreezeRoutine(eng::Ref<eng::GameObject>(&g)); });
}

void PlayIce::AddGiveupFreeze(eng::GameObject& g) {
    Timers(*this, timers).End(g, [&] { return GiveupFreezeRoutine(eng::Ref<eng::GameObject>(&g)); });
}

void PlayIce::RemoveGiveupFreeze(eng::GameObject& g) {
    Timers(*this, timers).Remove(g, false);
}
void PlayIce::RemoveFreeze(eng::GameObject& g) {
    Timers(*this, timers).Remove(g, true);
}

eng::Routine PlayIce::FreezeRoutine(eng::Ref<eng::GameObject> g) {
    co_await eng::WaitForSeconds{t1};
    // Disabling this behaviour stops the wait, so a thawed piece completes no freeze it had begun.
    if (eng::GameObject* p = g.Get()) PieceState::Freeze(*p, blue);
}

eng::Routine PlayIce::GiveupFreezeRoutine(eng::Ref<eng::GameObject> g) {
    co_await eng::WaitForSeconds{t2};
    if (eng::GameObject* p = g.Get()) RemoveFreeze(*p);
}
