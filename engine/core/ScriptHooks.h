#pragma once
// ScriptHooks: what the game tells whoever plays a runner script into its frame loop (the
// headless host, the desktop's offscreen mode, the web build's replays). The game registers
// here, in the engine's core, and never with a host: a scene builder knows no host.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Script.h"
#include "engine/platform/Trace.h"

namespace eng {

class GameObject;
class Transform;

class ScriptHooks {
public:
    // Where spawned pieces go (the game's piece container); none: the scene's root.
    using SpawnParentFinder = std::function<Transform*()>;
    static void SetSpawnParentFinder(SpawnParentFinder f) { SpawnParent() = std::move(f); }
    static Transform* FindSpawnParent() { return SpawnParent() ? SpawnParent()() : nullptr; }

    // Script actions of the game's own ("ad", ...), and what a line of the kind may hold:
    // empty when it is playable, else why not.
    using ActionHandler = std::function<void(const ScriptAction&)>;
    using ActionCheck = std::function<std::string(const ScriptAction&)>;
    static void AddActionKind(const std::string& kind, ActionHandler h, ActionCheck check = {}) {
        Handlers()[kind] = std::move(h);
        Checks()[kind] = std::move(check);
    }
    static const std::map<std::string, ActionHandler>& ActionHandlers() { return Handlers(); }
    static const std::map<std::string, ActionCheck>& ActionChecks() { return Checks(); }

    // Fields of the game's own in a piece's entry of the pieces trace line.
    using PieceFieldsWriter = std::function<void(const GameObject&, Trace::Json&)>;
    static void SetPieceFields(PieceFieldsWriter w) { Fields() = std::move(w); }
    static const PieceFieldsWriter& PieceFields() { return Fields(); }

private:
    static SpawnParentFinder& SpawnParent() {
        static SpawnParentFinder f;
        return f;
    }
    static std::map<std::string, ActionHandler>& Handlers() {
        static std::map<std::string, ActionHandler> m;
        return m;
    }
    static std::map<std::string, ActionCheck>& Checks() {
        static std::map<std::string, ActionCheck> m;
        return m;
    }
    static PieceFieldsWriter& Fields() {
        static PieceFieldsWriter w;
        return w;
    }
};

}  // namespace eng
