/*
 * Runs a behaviour's timed routines: each gets a shared state in routines_, is resumed by the tick
 * when ready, and leaves the list there once done or stopped. The stop calls set a flag and
 * destroy the frames of a routine that is not executing, but leave the list alone, so a routine
 * may call them.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace eng {

RoutineHandle Behaviour::StartCoroutine(Routine r, std::string name) {
    auto h = r.Release();
    if (!h) return {};
    if (!isActiveAndEnabled()) {
        // Same answer as the engines we model: an inactive behaviour runs no routine.
        Log::Error("Coroutine '" + name + "' couldn't be started because " + TypeName() + " on '" +
                   this->name() + "' is inactive");
        // Release handed the coroutine frame to this function, so it has to be freed on this way
        // out.
        h.destroy();
        return {};
    }
    auto st = std::make_shared<detail::RoutineState>();
    st->name = std::move(name);
    h.promise().state = st.get();
    st->stack.push_back(h);
    st->sinceFrame = Time::frameCount();
    // Listed before the first Resume, so that a stop call made within the routine's first step
    // finds it.
    routines_.push_back(st);
    World::Current().RegisterRoutineOwner(*this);
    st->Resume();  // runs at once up to its first wait
    return RoutineHandle(st);
}

void Behaviour::StopCoroutine(const RoutineHandle& h) {
    auto st = h.lock();
    if (!st) return;
    for (auto& r : routines_)
        if (r == st) {
            r->stopped = true;
            // A coroutine must not be destroyed while it executes: one that stops itself is only
            // flagged.
            if (!r->running) r->DestroyFrames();
        }
}

void Behaviour::StopCoroutine(const std::string& name) {
    for (auto& r : routines_)
        if (r->name == name && !r->done) {
            r->stopped = true;
            if (!r->running) r->DestroyFrames();
        }
}

void Behaviour::StopAllCoroutines() {
    for (auto& r : routines_) {
        r->stopped = true;
        if (!r->running) r->DestroyFrames();
    }
}

int Behaviour::RunningRoutineCount() const {
    int n = 0;
    for (auto& r : routines_)
        if (!r->done && !r->stopped) ++n;
    return n;
}

void Behaviour::TickRoutines() {
    if (routines_.empty()) return;
    // Routines started during this tick wait for the next frame (their sinceFrame is now).
    const size_t n = routines_.size();
    // By index, since a resumed routine may start another and reallocate the vector; with 3 at the
    // start, a fourth is not visited.
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        std::shared_ptr<detail::RoutineState> st = routines_[i];
        if (st->Ready()) st->Resume();
        if (IsPendingDestroy() && !isActiveAndEnabled()) break;
    }
    std::erase_if(routines_, [](const std::shared_ptr<detail::RoutineState>& r) {
        return (r->done || r->stopped) && !r->running;
    });
}

}  // namespace eng
