#pragma once
// PlayCancel: triple matching, on every cat and on the sun.
//
// Equal pieces (same instance name, or the rainbow cat "rCat(Clone)") that touch pair up; a
// paired piece A touched by a further equal piece B completes a match with its partner C and
// B, and with B's own partner D when B had one other than A (a match of four). The decision
// is made from contact reports alone: no search of the field for connected groups is made.
// Frozen members are thawed and stay instead of being removed. Everything is reported on the
// event hub: one Disappear per removed piece (B, C, D, then A), Cancel(code) for cats or
// SpawnTool() for suns between the D and the A report, and PlaySound(1) when a burning piece
// burns out after 5 s of game time.
//
// The piece's frozen and burning state, which the ice ball, the fire ball and the tools read
// and set, is its PieceState, shared with the rainbow cat.
#include <cstdint>
#include <string>

#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceState.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody2D;
struct Collision2D;
}  // namespace eng

class PlayCancel : public PieceState {
    ENGINE_COMPONENT(PlayCancel)
public:
    // The match's removal effect a piece would point at; never set, never read: a match of three
    // is announced on the hub (EventHandler::Cancel) and LevelControl does the rest. Part of the
    // piece data, so copies carry it (empty).
    eng::Ref<eng::GameObject> cancel;
    bool isCat = true;                   // false on the sun: only cats raise Cancel
    eng::Ref<eng::GameObject> colFirst;  // the partner
    std::int32_t col = 0;                // 1 while paired, 0 otherwise
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Vector3 pos1{};              // where the fourth member of the match stood
    eng::Vector3 pos2{};              // where the second member of the match stood
    eng::Ref<eng::GameObject> forth;  // the fourth member of the match in progress
    bool forthExist = false;
    // isFrozen, isFire, fireTime and isCanceled: the piece's state (PieceState).
    eng::Ref<eng::GameObject> g;  // the second member of the match in progress
    // The fire-ball template ("02fireball1") the piece data names; the builders set it, nothing
    // reads it: fire balls are dropped by DisappearManager from its own reference.
    eng::Ref<eng::GameObject> fireball;
    bool noFrozen = true;  // no other member of the match in progress was thawed
    void ForEachRef(eng::RefVisitor& v) override { v(cancel, colFirst, rb, forth, g, fireball); }

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnCollisionExit2D(const eng::Collision2D& c) override;

    // A match's thaw (PieceState::DeFreeze); a PlayCancel piece also loses its partner and its
    // count, so that it survives the match unpaired. CheckIfFrozen and SetIsCanceled are
    // PieceState's.
    static void DeFreeze(eng::GameObject& piece);

    static bool IsRainbow(const eng::GameObject& piece) { return piece::kRainbow.IsCopy(piece.name()); }

private:
    bool IsEqual(const eng::GameObject& other) const;
    void CompleteMatch(eng::GameObject& b);
    // A member B, C or D: thawed if frozen, otherwise removed and reported at `at`.
    void TakeMember(eng::GameObject& member, eng::Vector3 at);
};
