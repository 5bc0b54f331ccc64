#include "engine/core/Routine.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/FloatText.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace eng {
namespace detail {

RoutineState::~RoutineState() { DestroyFrames(); }

void RoutineState::DestroyFrames() {
    // Outermost last: an inner frame may refer to locals of its caller.
    while (!stack.empty()) {
        stack.back().destroy();
        stack.pop_back();
    }
}

bool RoutineState::Ready() const {
    if (done || stopped) return false;
    if (Time::frameCount() <= sinceFrame) return false;  // every wait lasts into the next frame
    switch (wait) {
        case Wait::None:
        case Wait::Frame:
            return true;
        case Wait::Scaled:
            return Time::timeAsDouble() >= until - kClockNoise;
        case Wait::Real:
            return Time::unscaledTimeAsDouble() >= until - kClockNoise;
        case Wait::Until:
            return !predicate || predicate();
    }
    return false;
}

void RoutineState::Resume() {
    running = true;
    wait = Wait::None;
    predicate = nullptr;
    while (!stack.empty() && !stopped) {
        auto top = stack.back();
        top.resume();
        if (stopped) break;
        if (!top.done()) break;  // waiting again
        top.destroy();
        stack.pop_back();
        // The caller continues in the same tick, right after its co_await of the child.
    }
    running = false;
    if (stack.empty()) done = true;
    if (stopped || done) DestroyFrames();
}

void PromiseBase::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ") + (state ? state->name : "") + " failed: " + e.what());
    } catch (...) {
        Log::Error("routine failed");
    }
    if (state) state->stopped = true;
}

}  // namespace detail

namespace {

// The seconds a wait was written with: 1.2f is 1.2000000477 as a double, which would end the
// wait of a 60 Hz clock one frame after 1.2 s. The shortest decimal of the float is what the
// caller meant; it is exact for every float (the float reads back from it unchanged).
double Seconds(float s) { return ShortestDecimal(s); }

detail::WaitAwaiter Arm(detail::RoutineState* s, detail::RoutineState::Wait w, double until) {
    if (s) {
        s->wait = w;
        s->until = until;
        s->sinceFrame = Time::frameCount();
    }
    return {};
}
}  // namespace

detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    return Arm(state, detail::RoutineState::Wait::Scaled, Time::timeAsDouble() + Seconds(w.seconds));
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return Arm(state, detail::RoutineState::Wait::Real, Time::unscaledTimeAsDouble() + Seconds(w.seconds));
}
detail::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Arm(state, detail::RoutineState::Wait::Frame, 0);
}
detail::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto a = Arm(state, detail::RoutineState::Wait::Until, 0);
    if (state) state->predicate = std::move(w.predicate);
    return a;
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{child.Release()};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(coro::coroutine_handle<promise_type> parent) {
    auto* s = parent.promise().state;
    child.promise().state = s;
    s->stack.push_back(child);
    // Run the child at once up to its first wait, as a started routine would.
    child.resume();
    if (s->stopped) return true;
    if (!child.done()) return true;  // parent stays suspended until the child finishes
    child.destroy();
    s->stack.pop_back();
    return false;  // child finished without waiting: the parent goes straight on
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

}  // namespace eng
