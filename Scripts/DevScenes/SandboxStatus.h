#pragma once
// SandboxStatus: the sandbox's status line under the hint: the plank's tilt and the number of
// pieces, which sets how fast the plank may turn. On a UI text; written only when it changes,
// so the label is not drawn anew.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SandboxStatus : public eng::Behaviour {
    ENGINE_COMPONENT(SandboxStatus)
public:
    eng::Ref<eng::GameObject> plank;
    void ForEachRef(eng::RefVisitor& v) override { v(plank); }

    void Update() override;
};
