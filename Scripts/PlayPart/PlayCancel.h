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
// The behaviour also holds the piece's frozen and burning state, which the ice ball, the fire
// ball and the tools read and set.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody2D;
struct Collision2D;
}  // namespace eng

class PlayCancel : public eng::Behaviour {
    ENGINE_COMPONENT(PlayCancel)
public:
    // Instance names the matching knows by heart.
    static constexpr const char* kRainbowName = "rCat(Clone)";
    static constexpr const char* kSunName = "22sun(Clone)";
    static constexpr float kBurnSeconds = 5.0f;
    static constexpr float kDampingSpeed = 40.0f;  // units per second
    static constexpr float kDampingFactor = 0.9f;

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
    bool isFrozen = false;
    bool isFire = false;
    float fireTime = 0;                  // seconds of game time spent burning
    eng::Ref<eng::GameObject> g;         // the second member of the match in progress
    // The fire-ball template ("02fireball1") the piece data names; the builders set it, nothing
    // reads it: fire balls are dropped by DisappearManager from its own reference.
    eng::Ref<eng::GameObject> fireball;
    bool isCanceled = false;             // taken by a match being carried out
    bool noFrozen = true;                // no other member of the match in progress was thawed
    void ForEachRef(eng::RefVisitor& v) override { v(cancel, colFirst, rb, forth, g, fireball); }

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnCollisionExit2D(const eng::Collision2D& c) override;

    void ResetFireTime() { fireTime = 0; }

    // Shared operations on a piece that carries PlayCancel, RcatSpecial, or neither.
    static bool CheckIfFrozen(const eng::GameObject& piece);
    static void SetIsCanceled(eng::GameObject& piece, bool b);
    // Thaw: not frozen, colour opaque white, and the piece's own PlayIce switched off; a
    // PlayCancel piece also loses its partner and its count.
    static void DeFreeze(eng::GameObject& piece);

    // Helpers shared with RcatSpecial.
    static bool IsRainbow(const eng::GameObject& piece) { return piece.name() == kRainbowName; }
    static void SetWhite(eng::GameObject& piece);
    // Switches off the piece's ice behaviour, found by its type name so that this code needs
    // nothing from the ice ball's own files.
    static void DisableIce(eng::GameObject& piece);
    // Damps a fast body: 40 units per second or more loses a tenth of its velocity per frame.
    // (A harder brake above 70 units per second would never be reached after this test.)
    static void DampSpeed(eng::Rigidbody2D* body);

private:
    bool IsEqual(const eng::GameObject& other) const;
    void CompleteMatch(eng::GameObject& b);
    // A member B, C or D: thawed if frozen, otherwise removed and reported at `at`.
    void TakeMember(eng::GameObject& member, eng::Vector3 at);
};
