#pragma once
// Script: the runner's scripted input, one JSON object a line, each an action at host time t.
//   {"t":1.0,"touch":"down","id":0,"x":2.0,"y":-1.0}   world coordinates ("space":"screen": pixels)
//   {"t":1.2,"touch":"move",...}  {"t":1.4,"touch":"up",...}
//   {"t":2,"key":"back"}
//   {"t":0.5,"spawn":"TEMPLATE","x":0,"y":3}
//   {"t":3,"tap":"OBJECT NAME"}
// Blank lines and lines starting with # are skipped. Other kinds of actions can be added by
// the game (see ScriptHooks::AddActionKind).
//
// A script comes from outside, so every value is checked here, where it enters: times are
// finite and not negative, coordinates lie within kMaxWorldCoordinate world units or
// kMaxScreenCoordinate pixels (a piece spawned far away would only break the physics), a line
// nests at most kMaxNesting deep and holds no NUL byte. An action keeps only its own fields.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct ScriptAction {
    double t = 0;
    std::string kind;  // "touch", "key", "spawn", "tap" or a kind added by the game
    // The line's top-level numbers, strings and booleans (nested values are dropped); for a
    // kind added by the game its own key is always there (null when it was not a plain value).
    nlohmann::json data;
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptAction> actions;  // sorted by t, stable
    std::string error;                  // "line N: ..." when the script is bad
    bool ok() const { return error.empty(); }
};

inline constexpr double kMaxWorldCoordinate = 1000;     // world units, far beyond any field
inline constexpr double kMaxScreenCoordinate = 100000;  // pixels, far beyond any screen
inline constexpr double kMaxScriptTime = 1e6;           // seconds of host time: the longest run (--seconds)
inline constexpr int kMaxNesting = 16;
inline constexpr int kMaxTouchId = 31;

ScriptParseResult ParseScript(const std::string& text, const std::vector<std::string>& extraKinds = {});

}  // namespace eng
