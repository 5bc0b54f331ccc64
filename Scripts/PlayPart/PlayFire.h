#pragma once
// PlayFire: the fire ball. A piece that stays in contact with it for t1 seconds of game time
// catches fire (red, burning; it burns out 5 s later and a new fire ball takes its place).
// Breaks in the contact shorter than t2 do not restart the count. The fire ball thaws a frozen
// piece at once, and a fire ball and an ice ball that meet destroy each other.
#include <vector>

#include "Scripts/PlayPart/ContactTimer.h"
#include "Scripts/PlayPart/KeyTimer2.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

class PlayFire : public eng::Behaviour {
    ENGINE_COMPONENT(PlayFire)
public:
    PlayFire() = default;
    PlayFire(const PlayFire& o) : eng::Behaviour(o), red(o.red), cancel(o.cancel), fireball(o.fireball), t1(o.t1), t2(o.t2) {}

    eng::Color red{1.0f, 0.45f, 0.4f, 1.0f};
    eng::Ref<eng::GameObject> cancel;    // the match's removal effect in the piece data; never set or read
    eng::Ref<eng::GameObject> fireball;  // the fire-ball template in the piece data; a touching fire
                                         // ball is known by its copy name, so this stays unread
    std::vector<KeyTimer2> timers;
    float t1 = 36;
    float t2 = 0.8f;
    void ForEachRef(eng::RefVisitor& v) override { v(cancel, fireball, timers); }

    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnCollisionExit2D(const eng::Collision2D& c) override;
    void OnDestroy() override { StopAllCoroutines(); }

    void AddFire(eng::GameObject& g);
    void AddGiveupFire(eng::GameObject& g);
    void RemoveGiveupFire(eng::GameObject& g);
    void RemoveFire(eng::GameObject& g);
    eng::Routine FireRoutine(eng::Ref<eng::GameObject> g);
    eng::Routine GiveupFireRoutine(eng::Ref<eng::GameObject> g);

    // Whether a body is one this fire ball acts on: a piece, not a diamond, not a fire ball.
    static bool Affects(const eng::GameObject& g);

private:
    using Timers = ContactTimer<KeyTimer2, &KeyTimer2::startFire>;
};
