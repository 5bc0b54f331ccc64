/*
 * Keeps the frozen and burning state of a piece in step with its tint and its ice behaviour. The
 * static operations find the state through Of and still do the visual part of freezing or burning
 * on a piece without one. UpdatePiece, run by the matching behaviours, damps the body and adds up
 * burning time until the piece is removed as burnt.
 */
#include "Scripts/PlayPart/PieceState.h"

#include <string>

#include "Scripts/EventHandler.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/RcatSpecial.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

PieceState* PieceState::Of(const eng::GameObject& piece) {
    if (auto* pc = piece.GetComponent<PlayCancel>()) return pc;
    return piece.GetComponent<RcatSpecial>();
}

bool PieceState::CheckIfFrozen(const eng::GameObject& piece) {
    const PieceState* s = Of(piece);
    return s && s->isFrozen;
}

void PieceState::SetIsCanceled(eng::GameObject& piece, bool b) {
    if (PieceState* s = Of(piece)) s->isCanceled = b;
}

void PieceState::DeFreeze(eng::GameObject& piece) {
    PieceState* s = Of(piece);
    if (!s) return;
    s->isFrozen = false;
    SetWhite(piece);
    DisableIce(piece);
}

void PieceState::Freeze(eng::GameObject& piece, eng::Color tint) {
    if (auto* sr = piece.GetComponent<eng::SpriteRenderer>()) sr->color = tint;
    if (PieceState* s = Of(piece)) s->isFrozen = true;
    // Only the first live match is switched on, whereas DisableIce goes through them all.
    for (const auto& c : piece.components())
        if (!c->IsPendingDestroy() && c->TypeName() == std::string("PlayIce")) {
            c->SetEnabled(true);
            break;
        }
}

void PieceState::SetOnFire(eng::GameObject& piece, eng::Color tint) {
    if (auto* sr = piece.GetComponent<eng::SpriteRenderer>()) sr->color = tint;
    if (PieceState* s = Of(piece)) s->isFire = true;
}

void PieceState::PutOut(eng::GameObject& piece) {
    PieceState* s = Of(piece);
    // Ice calls this on each piece it touches, so without this test a frozen piece would lose its
    // tint while still frozen.
    if (!s || !s->isFire) return;
    s->isFire = false;
    // SetOnFire does not reset the clock; clearing it here gives a later fire its full time.
    s->fireTime = 0;
    SetWhite(piece);
}

void PieceState::SetWhite(eng::GameObject& piece) {
    if (auto* sr = piece.GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color::white();
}

void PieceState::DisableIce(eng::GameObject& piece) {
    for (const auto& c : piece.components())
        if (!c->IsPendingDestroy() && c->TypeName() == std::string("PlayIce")) c->SetEnabled(false);
}

void PieceState::DampSpeed(eng::Rigidbody2D* body) {
    if (!body) return;
    const eng::Vector2 v = body->velocity();
    // At 50 units per second successive frames give 45, 40.5 and 36.45, where damping stops; the
    // direction is kept.
    if (v.magnitude() >= kDampingSpeed) body->SetVelocity(v * kDampingFactor);
}

void PieceState::UpdatePiece(eng::Rigidbody2D* body) {
    DampSpeed(body);
    // A piece already taken by a match this frame is on its way out: it does not burn out
    // on top of that, which would report its removal twice and leave a fire ball behind.
    if (!isFire || gameObject().IsPendingDestroy()) return;
    fireTime += eng::Time::deltaTime();
    if (fireTime >= kBurnSeconds) {
        EventHandler::CallPlaySound(piece::sound::kFire);
        // The burnt flag travels with the vanish event and makes a new fire ball appear at this
        // spot.
        piece::Remove(gameObject(), true);
    }
}
