#pragma once
// KeyTimer: one timer of an ice behaviour about one touching piece: the freeze timer that counts
// the contact, or the grace timer that cancels it when the contact stays broken. The
// bookkeeping over a list of them is ContactTimer's, shared with the fire ball's KeyTimer2.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

struct KeyTimer {
    KeyTimer(eng::Ref<eng::GameObject> go_, eng::RoutineHandle routine_, bool startFreeze_)
        : go(std::move(go_)), routine(std::move(routine_)), startFreeze(startFreeze_) {}
    eng::Ref<eng::GameObject> go;
    eng::RoutineHandle routine;
    bool startFreeze;  // true: a freeze timer; false: a grace timer
    void ForEachRef(eng::RefVisitor& v) { v(go); }
};
