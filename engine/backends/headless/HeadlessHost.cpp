#include "engine/backends/headless/HeadlessHost.h"

#include <cmath>

#include "engine/core/Prefab.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/UI.h"

namespace eng {

namespace {
std::function<Transform*()>& SpawnParentFinder() {
    static std::function<Transform*()> f;
    return f;
}
std::map<std::string, HeadlessHost::ActionHandler>& Extra() {
    static std::map<std::string, HeadlessHost::ActionHandler> m;
    return m;
}
}  // namespace

void HeadlessHost::SetSpawnParentFinder(std::function<Transform*()> f) { SpawnParentFinder() = std::move(f); }
void HeadlessHost::AddActionKind(const std::string& kind, ActionHandler h) { Extra()[kind] = std::move(h); }
std::vector<std::string> HeadlessHost::ExtraActionKinds() {
    std::vector<std::string> out;
    for (auto& [k, h] : Extra()) out.push_back(k);
    return out;
}

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(const Options& o) : opt_(o) {
    Random::InitState(o.seed);
    Screen::SetSize(o.screenWidth, o.screenHeight);
    Input::Reset();
    Clock::Set(o.clockUtc, o.clockOffset);
    Trace::SetHostTime(0);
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

void HeadlessHost::LoadScene(const std::string& name) { engine_->LoadFirstScene(name); }

void HeadlessHost::Step() {
    ApplyDue();
    Trace::SetHostTime(hostTime_);
    Clock::Set(opt_.clockUtc + static_cast<int64_t>(std::floor(hostTime_)), opt_.clockOffset);
    const double dt = frameLength();
    engine_->RunFrame(dt);
    hostTime_ += dt;
    // Retire what this frame has seen only now: input fed before the next Step, by a test
    // calling TouchDownWorld or PressBack or by the script, belongs to the next frame with
    // its phase. A tap's finger lifts in the frame after its press.
    Input::BeginFrame();
    for (auto& [id, p] : pendingUps_) Input::FeedTouchUp(id, p);
    pendingUps_.clear();
}

void HeadlessHost::RunFrames(int n) {
    for (int i = 0; i < n && !Application::quitRequested(); ++i) Step();
}

void HeadlessHost::RunSeconds(double seconds) {
    const double end = hostTime_ + seconds - 1e-9;
    while (hostTime_ < end && !Application::quitRequested()) Step();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = hostTime_ + maxSeconds;
    while (hostTime_ < end && !Application::quitRequested()) {
        Step();
        if (pred()) return true;
    }
    return false;
}

void HeadlessHost::Quit() { engine_->Shutdown(); }

Vector2 HeadlessHost::WorldToScreen(Vector2 w) const {
    if (auto* cam = Camera::main()) return Vector2(cam->WorldToScreenPoint(w));
    return w;
}

void HeadlessHost::TouchDownWorld(int id, Vector2 w) { Input::FeedTouchDown(id, WorldToScreen(w)); }
void HeadlessHost::TouchMoveWorld(int id, Vector2 w) { Input::FeedTouchMove(id, WorldToScreen(w)); }
void HeadlessHost::TouchUpWorld(int id, Vector2 w) { Input::FeedTouchUp(id, WorldToScreen(w)); }
void HeadlessHost::TouchDownScreen(int id, Vector2 s) { Input::FeedTouchDown(id, s); }
void HeadlessHost::TouchMoveScreen(int id, Vector2 s) { Input::FeedTouchMove(id, s); }
void HeadlessHost::TouchUpScreen(int id, Vector2 s) { Input::FeedTouchUp(id, s); }

bool HeadlessHost::Tap(const std::string& name) {
    GameObject* g = world().Find(name);
    if (!g) {
        Log::Error("tap: no active object named '" + name + "'");
        return false;
    }
    Vector2 screen;
    if (auto* r = g->GetComponent<UIRect>()) {
        screen = r->ScreenCenter();
    } else if (auto* c = g->GetComponent<Collider2D>()) {
        screen = WorldToScreen(c->worldCenter());
    } else {
        screen = WorldToScreen(g->transform().position());
    }
    const int id = 9;  // a finger of its own, so that a held scripted touch is not lifted
    Input::FeedTouchDown(id, screen);
    pendingUps_.emplace_back(id, screen);
    return true;
}

void HeadlessHost::PressBack() { Input::FeedKeyDown(KeyCode::Back); }

GameObject* HeadlessHost::Spawn(const std::string& templateName, Vector2 at) {
    const Prefab* p = Templates::Find(templateName);
    if (!p) {
        Log::Error("spawn: no template named '" + templateName + "'");
        return nullptr;
    }
    Transform* parent = SpawnParentFinder() ? SpawnParentFinder()() : nullptr;
    return &world().Instantiate(*p, Vector3(at), 0, parent);
}

void HeadlessHost::Schedule(std::vector<ScriptAction> actions) {
    script_ = std::move(actions);
    next_ = 0;
}

void HeadlessHost::ApplyDue() {
    while (next_ < script_.size() && script_[next_].t <= hostTime_ + 1e-9) Apply(script_[next_++]);
}

void HeadlessHost::Apply(const ScriptAction& a) {
    const auto& j = a.data;
    if (a.kind == "touch") {
        int id = j.value("id", 0);
        Vector2 p{j["x"].get<float>(), j["y"].get<float>()};
        bool screen = j.value("space", std::string("world")) == "screen";
        if (!screen) p = WorldToScreen(p);
        std::string ph = j["touch"];
        if (ph == "down")
            Input::FeedTouchDown(id, p);
        else if (ph == "move")
            Input::FeedTouchMove(id, p);
        else
            Input::FeedTouchUp(id, p);
    } else if (a.kind == "key") {
        PressBack();
    } else if (a.kind == "spawn") {
        Spawn(j["spawn"].get<std::string>(), {j["x"].get<float>(), j["y"].get<float>()});
    } else if (a.kind == "tap") {
        Tap(j["tap"].get<std::string>());
    } else if (auto it = Extra().find(a.kind); it != Extra().end()) {
        it->second(*this, a);
    }
}

}  // namespace eng
