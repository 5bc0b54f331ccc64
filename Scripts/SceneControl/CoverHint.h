#pragma once
// CoverHint: on the title, where the cover cat would sit, a word on how to get one while there
// is none. On the StartControl object; shows `hint` exactly while the title has no cover cat.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class StartControl;

class CoverHint : public eng::Behaviour {
    ENGINE_COMPONENT(CoverHint)
public:
    eng::Ref<StartControl> control;
    eng::Ref<eng::GameObject> hint;
    void ForEachRef(eng::RefVisitor& v) override { v(control, hint); }

    void Update() override;
};
