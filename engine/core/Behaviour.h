#pragma once
// Behaviour: a component that carries game logic and may run timed routines.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o) {}  // running routines are not copied
    bool IsBehaviour() const override { return true; }

    // Starts a timed routine: it runs at once up to its first wait. Returns its handle.
    RoutineHandle StartCoroutine(Routine r, std::string name = {});
    void StopCoroutine(const RoutineHandle& h);
    void StopCoroutine(const std::string& name);  // every running routine of that name
    void StopAllCoroutines();
    int RunningRoutineCount() const;

    // Called by the frame loop after Update: resumes routines whose waits have ended.
    void TickRoutines();

private:
    friend class World;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    bool inRoutineList_ = false;
};

}  // namespace eng
