#pragma once
// PlayIce: the ice ball, and the dormant ice of every piece that spreads a freeze. A piece that
// stays in contact for t1 seconds of game time freezes (blue, frozen, its own ice switched
// on); breaks shorter than t2 do not restart the count. Ice puts out a burning piece at once,
// and an ice ball and a fire ball that meet destroy each other. While disabled it ignores
// every contact (the engine still reports them) and its timers stop; the records stay.
#include <vector>

#include "Scripts/PlayPart/ContactTimer.h"
#include "Scripts/PlayPart/KeyTimer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

class PlayIce : public eng::Behaviour {
    ENGINE_COMPONENT(PlayIce)
public:
    PlayIce() = default;
    PlayIce(const PlayIce& o) : eng::Behaviour(o), blue(o.blue), cancel(o.cancel), t1(o.t1), t2(o.t2) {}

    eng::Color blue{0.55f, 0.8f, 1.0f, 1.0f};
    eng::Ref<eng::GameObject> cancel;  // the match's removal effect in the piece data; never set or read
    std::vector<KeyTimer> timers;
    float t1 = 15;
    float t2 = 0.8f;
    bool ice = false;
    void ForEachRef(eng::RefVisitor& v) override { v(cancel, timers); }

    void OnEnable() override { ice = true; }
    void OnDisable() override {
        ice = false;
        StopAllCoroutines();
    }
    void OnDestroy() override { StopAllCoroutines(); }
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnCollisionExit2D(const eng::Collision2D& c) override;

    void AddFreeze(eng::GameObject& g);
    void AddGiveupFreeze(eng::GameObject& g);
    void RemoveGiveupFreeze(eng::GameObject& g);
    void RemoveFreeze(eng::GameObject& g);
    eng::Routine FreezeRoutine(eng::Ref<eng::GameObject> g);
    eng::Routine GiveupFreezeRoutine(eng::Ref<eng::GameObject> g);

    static bool Affects(const eng::GameObject& g);

private:
    using Timers = ContactTimer<KeyTimer, &KeyTimer::startFreeze>;
};
