#pragma once
// Timed routines as C++20 coroutines. A behaviour starts a Routine; inside it the routine
// waits with
//     co_await WaitForSeconds{t};          // scaled game time, frozen at time scale 0
//     co_await WaitForSecondsRealtime{t};  // real time, goes on during a pause
//     co_await NextFrame{};
//     co_await WaitUntil{[&] { return done; }};
//     co_await OtherRoutine();             // runs another routine to its end first
// Every wait lasts at least until the next frame. A timed wait of t seconds ends in the first
// frame whose clock is at or past the clock of the frame it began in plus t, so that waits in
// a row add up to the sum of their times and no frame is lost at each one; the clocks are sums
// of frame lengths, so "at" allows for the rounding of those sums (kClockNoise, far below any
// frame). Waiting routines are resumed by the frame loop after Update, in the frame in which
// their wait ends, and they die with their behaviour (disabled, destroyed, or its object
// deactivated).
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine;

namespace detail {

// Rounding that the clocks may carry after hours of adding up frame lengths.
inline constexpr double kClockNoise = 1e-6;

struct RoutineState {
    enum class Wait { None, Scaled, Real, Frame, Until };
    std::string name;
    std::vector<std::coroutine_handle<>> stack;  // innermost routine last
    Wait wait = Wait::None;
    double until = 0;
    unsigned long long sinceFrame = 0;
    std::function<bool()> predicate;
    bool running = false;  // inside resume: a stop is carried out when it returns
    bool stopped = false;
    bool done = false;

    ~RoutineState();
    void DestroyFrames();
    bool Ready() const;
    // Resumes the innermost routine; unwinds finished inner routines into their callers.
    void Resume();
};

struct PromiseBase {
    RoutineState* state = nullptr;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace detail

class Routine {
public:
    struct promise_type : detail::PromiseBase {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        detail::WaitAwaiter await_transform(WaitForSeconds w);
        detail::WaitAwaiter await_transform(WaitForSecondsRealtime w);
        detail::WaitAwaiter await_transform(NextFrame);
        detail::WaitAwaiter await_transform(WaitUntil w);
        struct ChildAwaiter {
            std::coroutine_handle<promise_type> child;
            bool await_ready() const noexcept { return !child || child.done(); }
            bool await_suspend(std::coroutine_handle<promise_type> parent);
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    std::coroutine_handle<promise_type> Release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

// Handle to a started routine; reads as not running once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const {
        auto s = s_.lock();
        return s && !s->done && !s->stopped;
    }
    const std::string* name() const {
        auto s = s_.lock();
        return s ? &s->name : nullptr;
    }
    std::shared_ptr<detail::RoutineState> lock() const { return s_.lock(); }
    bool operator==(const RoutineHandle& o) const {
        return !s_.owner_before(o.s_) && !o.s_.owner_before(s_);
    }

private:
    std::weak_ptr<detail::RoutineState> s_;
};

}  // namespace eng
