#pragma once
// ScriptPlayer: plays a runner script (see Script.h) into the frame loop of a host on a
// simulated clock. The headless host and the desktop's offscreen mode both drive one, so a
// script plays the same way whether the run is drawn or not:
//
//   player.ApplyDue(world, hostTime);   // before the frame: every action due by hostTime
//   engine.RunFrame(dt);
//   Input::BeginFrame();
//   player.AfterFrame();                // a tap's finger lifts in the next frame
//
// It also writes the optional trace of the pieces (TracePieces).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/core/ScriptHooks.h"
#include "engine/platform/Trace.h"

namespace eng {

class GameObject;
class Transform;
class World;

class ScriptPlayer {
public:
    void Schedule(std::vector<ScriptAction> actions);
    void ApplyDue(World& world, double hostTime);
    void AfterFrame();

    // A one-frame touch on the centre of the named object's UI rectangle or collider.
    bool Tap(World& world, const std::string& objectName);
    GameObject* Spawn(World& world, const std::string& templateName, Vector2 at);

    // One "pieces" trace line: every object with the traced tag, its name, x, y and angle,
    // and what the game adds for it (PieceFields).
    static void TracePieces(World& world);

    // What the game registers (where spawns go, its own action kinds, its fields in the pieces
    // line) it registers with ScriptHooks; the player reads them from there.
    // Whether every action names what exists (templates to spawn, what a game's kind
    // accepts): empty, or "line N: ..." for the first that does not.
    static std::string CheckNames(const std::vector<ScriptAction>& actions);
    static std::vector<std::string> ExtraActionKinds();

    static Vector2 WorldToScreen(Vector2 w);

private:
    void Apply(World& world, const ScriptAction& a);
    std::vector<ScriptAction> script_;
    size_t next_ = 0;
    struct PendingUp {
        int id;
        Vector2 screen;
        std::optional<Vector2> world;
    };
    std::vector<PendingUp> pendingUps_;  // taps lift their finger next frame
};

}  // namespace eng
