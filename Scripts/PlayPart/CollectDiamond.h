#pragma once
// CollectDiamond: on every diamond piece. When the money bag is touched the level controller
// raises CollectThing(v) with the bag's position; every diamond in the field then leaves the
// physics (kinematic, collider off, drawn on top), plays its animation and flies straight to v
// at 20 units per second, and is removed once within 0.25 units of it. The flight pays
// nothing (the bag's touch pays) and raises no Disappear.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class CollectDiamond : public eng::Behaviour {
    ENGINE_COMPONENT(CollectDiamond)
public:
    static constexpr float kSpeed = 20.0f;  // units per second
    static constexpr float kArriveDistance = 0.25f;
    static constexpr int kFlightSortingOrder = 10;

    bool fly = false;
    eng::Vector3 target{0, 9.8f, 0};

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void OnCollect(eng::Vector3 v);

private:
    bool subscribed_ = false;
};
