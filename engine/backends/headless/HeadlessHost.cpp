/*
 * Drives the engine one frame at a time on simulated host time, which moves only in Step; the Run
 * methods loop over it until a count, a time, a predicate or a quit request ends them. Touches and
 * keys go into the shared Input state and wait there for the next Step. The random seed, screen
 * and clock are global too, so two live hosts would overwrite each other's settings.
 */
#include "engine/backends/headless/HeadlessHost.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Trace.h"

namespace eng {

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(const Options& o) : opt_(o) {
    Random::InitState(o.seed);
    Screen::SetSize(o.screenWidth, o.screenHeight);
    Screen::SetSafeArea(o.safeArea);
    Input::Reset();
    Clock::Set(o.clockUtc, o.clockOffset);
    Trace::SetHostTime(0);
    // Built last, so whatever the engine reads while it is constructed already has the seed,
    // screen and clock in place.
    engine_ = std::make_unique<Engine>();
}

HeadlessHost::~HeadlessHost() {
    engine_.reset();
    Input::Reset();
    Clock::Unset();
}

double HeadlessHost::frameLength() const {
    int fps = Application::targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}

void HeadlessHost::LoadScene(const std::string& name) {
    engine_->LoadFirstScene(name);
}

void HeadlessHost::Step() {
    script_.ApplyDue(world(), hostTime_);
    Trace::SetHostTime(hostTime_);
    // The clock counts whole seconds: at host time 2.7 it reads clockUtc + 2.
    Clock::Set(opt_.clockUtc + static_cast<int64_t>(std::floor(hostTime_)), opt_.clockOffset);
    // steps_ restarts at 0 in SetFrameLengths, so with three lengths given the next three Steps
    // use them and the fourth falls back to frameLength().
    const double dt = steps_ < frameLengths_.size() ? frameLengths_[steps_] : frameLength();
    ++steps_;
    engine_->RunFrame(dt);
    hostTime_ += dt;
    // Retire what this frame has seen only now: input fed before the next Step, by a test
    // calling TouchDownWorld or PressBack or by the script, belongs to the next frame with
    // its phase. A tap's finger lifts in the frame after its press.
    Input::BeginFrame();
    script_.AfterFrame();
    if (opt_.tracePieces > 0 && Time::frameCount() % static_cast<unsigned long long>(opt_.tracePieces) == 0)
        ScriptPlayer::TracePieces(world());
}

void HeadlessHost::RunFrames(int n) {
    for (int i = 0; i < n && !Application::quitRequested(); ++i) Step();
}

void HeadlessHost::RunSeconds(double seconds) {
    // The slack absorbs rounding: sixty additions of 1/60 may land just under 1, and RunSeconds(1)
    // would then run a 61st frame.
    const double end = hostTime_ + seconds - 1e-9;
    while (hostTime_ < end && !Application::quitRequested()) Step();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = hostTime_ + maxSeconds;
    // pred is not tested before the first frame, so a maxSeconds of 0 returns false without
    // calling it.
    while (hostTime_ < end && !Application::quitRequested()) {
        Step();
        if (pred()) return true;
    }
    return false;
}

void HeadlessHost::Quit() {
    engine_->Shutdown();
}

void HeadlessHost::TouchDownWorld(int id, Vector2 w) {
    Input::FeedTouchDown(id, WorldToScreen(w), w);
}
void HeadlessHost::TouchMoveWorld(int id, Vector2 w) {
    Input::FeedTouchMove(id, WorldToScreen(w), w);
}
void HeadlessHost::TouchUpWorld(int id, Vector2 w) {
    Input::FeedTouchUp(id, WorldToScreen(w), w);
}
void HeadlessHost::TouchDownScreen(int id, Vector2 s) {
    Input::FeedTouchDown(id, s);
}
void HeadlessHost::TouchMoveScreen(int id, Vector2 s) {
    Input::FeedTouchMove(id, s);
}
void HeadlessHost::TouchUpScreen(int id, Vector2 s) {
    Input::FeedTouchUp(id, s);
}

bool HeadlessHost::Tap(const std::string& name) {
    return script_.Tap(world(), name);
}

void HeadlessHost::PressBack() {
    Input::FeedKeyDown(KeyCode::Back);
}

GameObject* HeadlessHost::Spawn(const std::string& templateName, Vector2 at) {
    return script_.Spawn(world(), templateName, at);
}

void HeadlessHost::Schedule(std::vector<ScriptAction> actions) {
    script_.Schedule(std::move(actions));
}

}  // namespace eng
