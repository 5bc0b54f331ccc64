#pragma once
// LockedSlots: in the home's cat-home and wallpaper lists, a locked slot shows only while its
// entry is hidden, so that an entry's picture and name never sit over the lock and its words.
// HomeControl shows the entries as they unlock; this follows.
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LockedSlots : public eng::Behaviour {
    ENGINE_COMPONENT(LockedSlots)
public:
    std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>>> pairs;  // slot, entry
    void ForEachRef(eng::RefVisitor& v) override { v(pairs); }

    void LateUpdate() override;
};
