#pragma once
// RcatSpecial: the rainbow cat ("rCat(Clone)"), a wildcard piece. Ordinary pieces count it as
// one of their own kind (PlayCancel); it keeps its own list of the matchable pieces touching
// it and completes a match of three as soon as a piece arrives that is of the same kind as one
// already listed: the arriving piece P, the first fitting listed piece E and the rainbow cat
// itself. Such a match always reports Cancel(0), suns included. Frozen members are thawed and
// stay. Like the cats it damps its speed and burns out 5 s after catching fire.
//
// When it is destroyed, every listed cat still in play gets back the equal contact it counted
// for the rainbow cat (its PlayCancel count drops by one per entry). How that combines with the
// engine's own contact-end reports is decided in PlayCancel::OnCollisionExit2D.
#include <vector>

#include "Scripts/PlayPart/PieceState.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody2D;
struct Collision2D;
}  // namespace eng

class RcatSpecial : public PieceState {
    ENGINE_COMPONENT(RcatSpecial)
public:
    // The match's removal effect this special piece would point at. No template sets it and no
    // code reads it: matches are announced on the hub (EventHandler::Cancel) instead. It stays
    // so the piece carries every field of its piece data; copies keep it empty.
    eng::Ref<eng::GameObject> cancel;
    std::vector<eng::Ref<eng::GameObject>> cats;  // touching matchable pieces, in order of arrival
    eng::Ref<eng::Rigidbody2D> rb;
    // isFrozen, isFire, fireTime and isCanceled: the piece's state (PieceState).
    void ForEachRef(eng::RefVisitor& v) override { v(cancel, cats, rb); }

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnCollisionExit2D(const eng::Collision2D& c) override;
    void OnDestroy() override;

    // CheckIfFrozen, SetIsCanceled and the thaw DeFreeze are PieceState's: the rainbow cat's
    // thaw, unlike PlayCancel's, leaves a cat's count and partner alone.

    // A piece that carries PlayCancel (cats, suns) or is itself a rainbow cat.
    static bool IsMatchable(const eng::GameObject& piece);

private:
    void Match(eng::GameObject& p, eng::GameObject& e);
};
