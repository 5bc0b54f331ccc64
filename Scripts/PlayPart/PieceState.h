#pragma once
// PieceState: what the ice ball, the fire ball and the tools read and set on a matchable
// piece, whichever matching behaviour it carries: a cat or a sun (PlayCancel) or the rainbow
// cat (RcatSpecial). Both derive from it, so a piece's state is found with one look-up
// (`PieceState::Of`) instead of "PlayCancel, else RcatSpecial" at every use, and frozen,
// burning, taken and the thaw are written once.
//
// Frozen means tinted, `isFrozen` set and the piece's own PlayIce switched on; the thaw undoes
// the three. A burning piece burns out kBurnSeconds of game time after it caught fire, unless
// ice puts it out first.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody2D;
}  // namespace eng

class PieceState : public eng::Behaviour {
public:
    static constexpr float kBurnSeconds = 5.0f;
    static constexpr float kDampingSpeed = 40.0f;  // units per second
    static constexpr float kDampingFactor = 0.9f;

    bool isFrozen = false;
    bool isFire = false;
    float fireTime = 0;  // seconds of game time spent burning
    // Taken by a match being carried out (its own or another piece's): a taken piece completes
    // no match of its own. It is the only guard against a second match in the same step.
    bool isCanceled = false;

    void ResetFireTime() { fireTime = 0; }

    // The piece's state: its PlayCancel if it has one, else its RcatSpecial, else none.
    static PieceState* Of(const eng::GameObject& piece);

    // Shared operations on a piece that carries either behaviour, or neither.
    static bool CheckIfFrozen(const eng::GameObject& piece);
    static void SetIsCanceled(eng::GameObject& piece, bool b);
    // The thaw: not frozen, colour opaque white, and the piece's own PlayIce switched off so
    // that it stops freezing its neighbours. The matching state (count, partner) is left alone;
    // a match's thaw also forgets the partner (PlayCancel::DeFreeze). A piece with neither
    // behaviour is left as it is.
    static void DeFreeze(eng::GameObject& piece);

    // Freezing and burning as the hazard balls do them, on a piece with or without state: the
    // tint always, the flag where there is one, and when freezing the piece's own ice too.
    static void Freeze(eng::GameObject& piece, eng::Color tint);
    static void SetOnFire(eng::GameObject& piece, eng::Color tint);
    // Ice on a burning piece: the fire goes out and the piece turns white again.
    static void PutOut(eng::GameObject& piece);

    static void SetWhite(eng::GameObject& piece);
    // Switches off the piece's ice behaviour. Here and in Freeze it is found by its type name,
    // so that the piece's state needs nothing from the ice ball's own files.
    static void DisableIce(eng::GameObject& piece);
    // Damps a fast body: 40 units per second or more loses a tenth of its velocity per frame.
    // (A harder brake above 70 units per second would never be reached after this test.)
    static void DampSpeed(eng::Rigidbody2D* body);

protected:
    // The frame of a matchable piece: speed damping, then burning and the burn-out.
    void UpdatePiece(eng::Rigidbody2D* body);
};
