#pragma once
// KeyTimer2: one timer of a fire ball about one touching piece: the fire timer that counts the
// contact up to catching fire, or the grace timer that cancels it when the contact stays broken.
// The bookkeeping over a list of them is ContactTimer's, shared with the ice's KeyTimer.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

struct KeyTimer2 {
    KeyTimer2(eng::Ref<eng::GameObject> go_, eng::RoutineHandle routine_, bool startFire_)
        : go(std::move(go_)), routine(std::move(routine_)), startFire(startFire_) {}
    eng::Ref<eng::GameObject> go;
    eng::RoutineHandle routine;
    bool startFire;  // true: a fire timer; false: a grace timer
    void ForEachRef(eng::RefVisitor& v) { v(go); }
};
