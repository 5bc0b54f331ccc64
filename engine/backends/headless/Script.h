#pragma once
// Script: the runner's scripted input, one JSON object a line, each an action at host time t.
//   {"t":1.0,"touch":"down","id":0,"x":2.0,"y":-1.0}   world coordinates ("space":"screen": pixels)
//   {"t":1.2,"touch":"move",...}  {"t":1.4,"touch":"up",...}
//   {"t":2,"key":"back"}
//   {"t":0.5,"spawn":"TEMPLATE","x":0,"y":3}
//   {"t":3,"tap":"OBJECT NAME"}
// Blank lines and lines starting with # are skipped. Other kinds of actions can be added by
// the game (see HeadlessHost::AddActionKind).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct ScriptAction {
    double t = 0;
    std::string kind;  // "touch", "key", "spawn", "tap" or a kind added by the game
    nlohmann::json data;
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptAction> actions;  // sorted by t, stable
    std::string error;                  // "line N: ..." when the script is bad
    bool ok() const { return error.empty(); }
};

ScriptParseResult ParseScript(const std::string& text, const std::vector<std::string>& extraKinds = {});

}  // namespace eng
