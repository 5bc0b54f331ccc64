#pragma once
// BootProgress: the boot card's progress bar, on the bar's fill picture. It fills from its left
// end as the boot wait passes (BeginningControl::Progress).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class BeginningControl;

class BootProgress : public eng::Behaviour {
    ENGINE_COMPONENT(BootProgress)
public:
    eng::Ref<BeginningControl> boot;
    float fullWidth = 0;  // canvas units of the full bar
    float left = 0;       // the bar's left end
    void ForEachRef(eng::RefVisitor& v) override { v(boot); }

    void Update() override;
};
