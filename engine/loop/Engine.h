#pragma once
// Engine: one running game. Owns the world of scene objects and the physics world and runs
// the frame loop one frame at a time, so that any host (headless, desktop window, a browser
// later) drives it the same way:
//   input -> UI clicks -> Start -> fixed steps (FixedUpdate, physics, reports) -> Update ->
//   routines -> LateUpdate -> end-of-frame removals -> scene switch -> render.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace eng {

class PhysicsWorld;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(World& world) = 0;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    // Puts the per-run state of every static facade (Time, Application, SceneManager, Input,
    // Trace's host time) back to its start; a new Engine does this first.
    static void ResetFacades();

    World& world() { return *world_; }
    PhysicsWorld& physics() { return *physics_; }

    void LoadFirstScene(const std::string& name);
    // One frame of realDt seconds of real time.
    void RunFrame(double realDt);
    // OnApplicationQuit for everyone, then the teardown of every object. Runs once.
    void Shutdown();
    bool isShutDown() const { return shutDown_; }

    void SetRenderer(RenderBackend* r) { renderer_ = r; }
    RenderBackend* renderer() const { return renderer_; }
    // Called after the frame's removals and scene switch, before rendering (hosts hook in).
    std::function<void()> onEndOfFrame;

private:
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<World> world_;
    RenderBackend* renderer_ = nullptr;
    double fixedAccumulator_ = 0;
    bool shutDown_ = false;
    int logSink_ = 0;
};

}  // namespace eng
