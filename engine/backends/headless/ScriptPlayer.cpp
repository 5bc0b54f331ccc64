/*
 * Plays a list of timed actions into the engine's input and world. Schedule stores the list,
 * ApplyDue walks it with the cursor next_ and hands each due action to Apply, which feeds touches
 * and keys to Input, spawns, taps, or calls a handler the game registered. A tap spans two calls:
 * Tap puts the finger down and queues its lift in pendingUps_, and AfterFrame empties that queue
 * once the frame has run.
 */
#include "engine/backends/headless/ScriptPlayer.h"

#include <map>

#include "engine/core/Prefab.h"
#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/UI.h"

namespace eng {

// Stops at the first bad action. The object of a "tap" is looked up by Tap when the action plays,
// since it may not exist yet.
std::string ScriptPlayer::CheckNames(const std::vector<ScriptAction>& actions) {
    for (const ScriptAction& a : actions) {
        std::string why;
        if (a.kind == "spawn") {
            const std::string name = a.data["spawn"].get<std::string>();
            if (!Templates::Find(name)) why = "no template is named \"" + name + "\" (see --list-templates)";
        } else if (auto it = ScriptHooks::ActionChecks().find(a.kind);
                   it != ScriptHooks::ActionChecks().end() && it->second) {
            why = it->second(a);
        }
        if (!why.empty()) return "line " + std::to_string(a.line) + ": " + why;
    }
    return "";
}
std::vector<std::string> ScriptPlayer::ExtraActionKinds() {
    std::vector<std::string> out;
    for (auto& [k, h] : ScriptHooks::ActionHandlers()) out.push_back(k);
    return out;
}

Vector2 ScriptPlayer::WorldToScreen(Vector2 w) {
    // Without a main camera the world point passes through unchanged.
    if (auto* cam = Camera::main()) return Vector2(cam->WorldToScreenPoint(w));
    return w;
}

// Expects actions sorted by t: ApplyDue stops at the first one not yet due, so a later entry with
// a smaller t would wait behind it.
void ScriptPlayer::Schedule(std::vector<ScriptAction> actions) {
    script_ = std::move(actions);
    next_ = 0;
}

// The slack absorbs rounding in a summed host time: ten frames of 0.1 add up to
// 0.9999999999999999, and an action at t = 1.0 still plays then.
void ScriptPlayer::ApplyDue(World& world, double hostTime) {
    while (next_ < script_.size() && script_[next_].t <= hostTime + 1e-9) Apply(world, script_[next_++]);
}

void ScriptPlayer::AfterFrame() {
    for (auto& u : pendingUps_) Input::FeedTouchUp(u.id, u.screen, u.world);
    pendingUps_.clear();
}

bool ScriptPlayer::Tap(World& world, const std::string& name) {
    GameObject* g = world.Find(name);
    if (!g) {
        Log::Error("tap: no active object named '" + name + "'");
        return false;
    }
    Vector2 screen;
    std::optional<Vector2> exact;
    // A UI rectangle wins over a collider. Its centre is already in screen coordinates, so exact
    // stays empty and no world point is passed on.
    if (auto* r = g->GetComponent<UIRect>()) {
        screen = r->ScreenCenter();
    } else if (auto* c = g->GetComponent<Collider2D>()) {
        exact = c->worldCenter();
    } else {
        exact = Vector2(g->transform().position());
    }
    if (exact) screen = WorldToScreen(*exact);
    const int id = 9;  // a finger of its own, so that a held scripted touch is not lifted
    Input::FeedTouchDown(id, screen, exact);
    pendingUps_.push_back({id, screen, exact});
    return true;
}

GameObject* ScriptPlayer::Spawn(World& world, const std::string& templateName, Vector2 at) {
    const Prefab* p = Templates::Find(templateName);
    if (!p) {
        Log::Error("spawn: no template named '" + templateName + "'");
        return nullptr;
    }
    Transform* parent = ScriptHooks::FindSpawnParent();
    return &world.Instantiate(*p, Vector3(at), 0, parent);
}

// Reads the fields unchecked: operator[] on a const json requires the key to exist, so the action
// must be validated beforehand.
void ScriptPlayer::Apply(World& world, const ScriptAction& a) {
    const auto& j = a.data;
    if (a.kind == "touch") {
        const int id = j.value("id", 0);
        Vector2 p{j["x"].get<float>(), j["y"].get<float>()};
        const bool screen = j.value("space", std::string("world")) == "screen";
        std::optional<Vector2> world;
        if (!screen) {
            // Keeps the world point before p is overwritten with its screen position; Input gets
            // both.
            world = p;
            p = WorldToScreen(p);
        }
        const std::string& ph = j["touch"].get_ref<const std::string&>();
        if (ph == "down")
            Input::FeedTouchDown(id, p, world);
        else if (ph == "move")
            Input::FeedTouchMove(id, p, world);
        else
            Input::FeedTouchUp(id, p, world);
    } else if (a.kind == "key") {
        Input::FeedKeyDown(KeyCode::Back);
    } else if (a.kind == "spawn") {
        Spawn(world, j["spawn"].get<std::string>(), {j["x"].get<float>(), j["y"].get<float>()});
    } else if (a.kind == "tap") {
        Tap(world, j["tap"].get<std::string>());
    } else if (auto it = ScriptHooks::ActionHandlers().find(a.kind);
               it != ScriptHooks::ActionHandlers().end()) {
        // Built-in kinds are matched first, so a handler registered under one of their names is
        // not reached. A kind without a handler does nothing.
        it->second(a);
    }
}

void ScriptPlayer::TracePieces(World& world) {
    if (!Trace::Enabled()) return;
    Trace::Json list = Trace::Json::array();
    for (GameObject* g : world.FindGameObjectsWithTag(Trace::TracedTag())) {
        if (g->IsPendingDestroy()) continue;
        const Vector3 p = g->transform().position();
        const float angle = g->transform().rotation();
        Trace::Json e = {{"name", g->name()},
                         {"x", Trace::Num(p.x)},
                         {"y", Trace::Num(p.y)},
                         {"angle", Trace::Num(angle)}};
        // Runs after the common fields are set, so the game's hook can add to the entry or replace
        // them.
        if (ScriptHooks::PieceFields()) ScriptHooks::PieceFields()(*g, e);
        list.push_back(std::move(e));
    }
    // Braced initialisers evaluate left to right, so "n" must stay ahead of the move that empties
    // list.
    Trace::Emit({{"ev", "pieces"}, {"n", list.size()}, {"pieces", std::move(list)}});
}

}  // namespace eng
