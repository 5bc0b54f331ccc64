/*
 * Turns contact reports into timed burning. A touch starts a fire timer for the piece, a
 * separation starts a grace timer, and whichever routine completes either sets the piece alight or
 * drops its fire timer. Meeting an ice ball skips the timers and removes both balls.
 */
#include "Scripts/PlayPart/PlayFire.h"

#include "Scripts/EventHandler.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "Scripts/PlayPart/PieceState.h"
#include "engine/core/World.h"

// Ice balls pass this filter on purpose, since the contact handler needs to see them.
bool PlayFire::Affects(const eng::GameObject& g) {
    return g.CompareTag(piece::kTag) && !piece::kDiamond.IsCopy(g.name()) &&
           !piece::kFireBall.IsCopy(g.name());
}

void PlayFire::OnCollisionEnter2D(const eng::Collision2D& c) {
    eng::GameObject* p = c.gameObject();
    if (!p || !Affects(*p)) return;
    if (piece::kIceBall.IsCopy(p->name())) {
        EventHandler::CallPlaySound(piece::sound::kFire);
        piece::Remove(*p);
        // If the ice ball's own handler ran first, both are already pending and Remove does
        // nothing.
        if (piece::kFireBall.IsCopy(name())) piece::Remove(gameObject());
        return;
    }
    AddFire(*p);
    // Fire thaws at once; unlike a match's thaw it leaves the matching state alone.
    if (PieceState::CheckIfFrozen(*p)) PieceState::DeFreeze(*p);
}

void PlayFire::OnCollisionExit2D(const eng::Collision2D& c) {
    eng::GameObject* p = c.gameObject();
    if (p && Affects(*p)) AddGiveupFire(*p);
}

void PlayFire::AddFire(eng::GameObject& g) {
    Timers(*this, timers).Begin(g, [&] { return FireRoutine(eng::Ref<eng::GameObject>(&g)); });
}

void PlayFire::AddGiveupFire(eng::GameObject& g) {
    Timers(*this, timers).End(g, [&] { return GiveupFireRoutine(eng::Ref<eng::GameObject>(&g)); });
}

void PlayFire::RemoveGiveupFire(eng::GameObject& g) {
    Timers(*this, timers).Remove(g, false);
}
void PlayFire::RemoveFire(eng::GameObject& g) {
    Timers(*this, timers).Remove(g, true);
}

eng::Routine PlayFire::FireRoutine(eng::Ref<eng::GameObject> g) {
    co_await eng::WaitForSeconds{t1};
    // The piece may have been destroyed during the wait, so the reference is resolved only now.
    if (eng::GameObject* p = g.Get()) PieceState::SetOnFire(*p, red);
}

eng::Routine PlayFire::GiveupFireRoutine(eng::Ref<eng::GameObject> g) {
    co_await eng::WaitForSeconds{t2};
    if (eng::GameObject* p = g.Get()) RemoveFire(*p);
}
