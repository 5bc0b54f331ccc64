#pragma once
// DisappearManager: the vanish effects of the Play scene (the Object Pool pattern).
//
// Every remover of a piece raises Disappear(v, b) on the hub. The manager answers with a short
// effect at v: its children are a fixed pool of ready-made effect objects parked to the right
// of the play field, child i at (14, 3 * i, 0); a run of the vanish routine moves the first
// free child (world x above 10) to v, and parks it again 0.2 s of real time later, so the
// effect finishes during a pause too. When b is true (a burning piece burnt out) the run also
// puts a new fire ball at v under the pieces' container: that is how fire spreads.
//
// Nothing is created or destroyed per vanish; a child's x coordinate is the only record of
// whether it is busy. With more vanishes at once than free children, the surplus shows no
// effect and parks child 0 when it ends.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class DisappearManager : public eng::Behaviour {
    ENGINE_COMPONENT(DisappearManager)
public:
    static constexpr float kParkX = 14.0f;       // parking column, right of the field
    static constexpr float kParkStep = 3.0f;     // one child every 3 units upwards
    static constexpr float kFreeX = 10.0f;       // a child to the right of this is free
    static constexpr float kShowSeconds = 0.2f;  // real time an effect stays

    // Scene settings.
    eng::Ref<eng::GameObject> fireball;     // fire-ball template root; its copies are "02fireball1(Clone)"
    eng::Ref<eng::GameObject> kittyParent;  // the pieces' container; new fire balls go under it
    void ForEachRef(eng::RefVisitor& v) override { v(fireball, kittyParent); }

    void Start() override;
    void OnDestroy() override;

    // Starts one run of StartDisappear and returns at once; runs may overlap.
    void OnDisappear(eng::Vector3 v, bool b);

    // Parking place of pool child i, in world space.
    static eng::Vector3 ParkingPosition(int i) { return {kParkX, kParkStep * static_cast<float>(i), 0}; }

private:
    eng::Routine StartDisappear(eng::Vector3 v, bool b);
    bool subscribed_ = false;
};
