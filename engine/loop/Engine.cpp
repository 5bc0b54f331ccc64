/*
 * Ties the scene world, the physics world and the static facades into one run and advances them
 * frame by frame. The constructor resets the facades, creates both worlds and hooks their events
 * to the trace; RunFrame then sets the clocks before any game code runs, and carries unused
 * simulation time to the next frame in fixedAccumulator_. Shutdown ends the run for good, and the
 * destructor calls it before taking the hooks and worlds apart.
 */
#include "engine/loop/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "engine/render/UI.h"

namespace eng {

namespace {
Engine* gEngine = nullptr;
}  // namespace

Engine::Engine() {
    ResetFacades();
    physics_ = std::make_unique<PhysicsWorld>();
    world_ = std::make_unique<World>();
    // The newest engine becomes the current one.
    gEngine = this;
    world_->afterRemovals = [this] { physics_->DispatchReports(); };
    world_->onObjectCreated = [](GameObject& g) {
        if (Trace::Enabled() && Trace::FollowsCopyOf(g.name(), g.tag())) {
            Vector3 p = g.transform().position();
            Trace::Emit({{"ev", "copy"}, {"name", g.name()}, {"x", Trace::Num(p.x)}, {"y", Trace::Num(p.y)}});
        }
    };
    world_->onObjectDestroyed = [](GameObject& g) {
        if (Trace::Enabled() && Trace::FollowsRemovalOf(g.tag()))
            Trace::Emit({{"ev", "remove"}, {"name", g.name()}});
    };
    SceneManager::SetOnSceneActive([](const std::string& name) {
        if (Trace::Enabled()) Trace::Emit({{"ev", "scene"}, {"name", name}});
    });
    logSink_ = Log::AddSink([](const Log::Line& l) {
        if (Trace::Enabled())
            Trace::Emit(
                {{"ev", "log"}, {"level", l.level == Log::Level::Info ? "info" : "error"}, {"text", l.text}});
    });
}

Engine::~Engine() {
    Shutdown();
    Log::RemoveSink(logSink_);
    SceneManager::SetOnSceneActive(nullptr);
    // The world goes before physics because its afterRemovals hook calls into physics_.
    world_.reset();
    physics_.reset();
    // An engine created later stays current when this one is destroyed.
    if (gEngine == this) gEngine = nullptr;
}

void Engine::ResetFacades() {
    // The per-run state of every static facade, in one place, so that a second engine in the
    // same process (the tests, the runner's repeats) starts as the first did. What the game set
    // up once (its name, traced tag, asset folders, registered scenes and templates) stays.
    Time::Reset();
    Application::Reset();
    SceneManager::ResetState();
    Input::Reset();
    Trace::SetHostTime(0);
    Trace::SetClock({&Time::time, &Time::frameCount});
}

Engine& Engine::Current() {
    assert(gEngine);
    return *gEngine;
}
bool Engine::HasCurrent() {
    return gEngine != nullptr;
}

void Engine::LoadFirstScene(const std::string& name) {
    SceneManager::BuildNow(*world_, name);
}

void Engine::RunFrame(double realDt) {
    if (shutDown_) return;
    realDt = std::max(0.0, realDt);
    Time::unscaledDeltaTime_ = static_cast<float>(realDt);
    Time::unscaledDeltaDouble_ = realDt;
    Time::unscaledTime_ += realDt;
    // The cap applies before the time scale: with a cap of 0.1 and a scale of 0.5, a one-second
    // stall advances game time by 0.05, while the unscaled clock gets the full second.
    const double scaled = std::min(realDt, static_cast<double>(Time::maximumDeltaTime_)) * Time::timeScale_;
    Time::deltaTime_ = static_cast<float>(scaled);
    Time::time_ += scaled;
    Time::frameCount_++;

    UISystem::Process();
    world_->RunStarts();

    // Fixed steps: at time scale 0 no time accumulates, so no step runs.
    fixedAccumulator_ += scaled;
    const double fixed = Time::fixedDeltaTime_;
    int guard = 0;
    // With a step of 0.02, a scaled frame of 0.05 runs two steps and leaves 0.01 for later. The
    // small slack keeps rounding from delaying a step that is due, and at most 32 steps run per
    // frame.
    while (fixedAccumulator_ + 1e-9 >= fixed && guard++ < 32) {
        fixedAccumulator_ -= fixed;
        // Code run inside a step sees the fixed length as deltaTime; the frame's own value is put
        // back for Update.
        const float frameDelta = Time::deltaTime_;
        Time::deltaTime_ = Time::fixedDeltaTime_;
        Time::inFixedStep_ = true;
        world_->RunFixedUpdate();
        physics_->Step(Time::fixedDeltaTime_);
        Time::inFixedStep_ = false;
        Time::deltaTime_ = frameDelta;
        // Objects created during a step get their start before the next step.
        world_->RunStarts();
    }

    world_->RunStarts();
    world_->RunUpdate();
    world_->RunRoutines();
    world_->RunLateUpdate();
    world_->ProcessDestroys();
    if (SceneManager::EndOfFrame(*world_)) fixedAccumulator_ = 0;
    if (onEndOfFrame) onEndOfFrame();
    if (renderer_) renderer_->Render(*world_);
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the broadcast, so a quit handler that calls Shutdown again returns at once.
    shutDown_ = true;
    Application::quitting_ = true;
    world_->BroadcastApplicationQuit();
    world_->DestroySceneObjects(true);
}

}  // namespace eng
