/*
 * Turns script text, one JSON object per line, into actions ordered by time. The keys touch, key,
 * spawn and tap are tried in that order, then the caller's extra kinds, and the first group that
 * matches sets the action's kind. The whole object travels along in data. The first bad line ends
 * the parse with an error and no actions.
 */
#include "engine/backends/headless/Script.h"

#include <algorithm>
#include <sstream>

namespace eng {

namespace {
// Tests for the key first, because reading a missing key through a const json is undefined.
bool IsNumber(const nlohmann::json& j, const char* k) { return j.contains(k) && j[k].is_number(); }
}  // namespace

ScriptParseResult ParseScript(const std::string& text, const std::vector<std::string>& extraKinds) {
    ScriptParseResult r;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // n is captured by reference and also counts blank and comment lines, so the message gives the
    // line's number in the text.
    auto fail = [&](const std::string& why) {
        r.error = "line " + std::to_string(n) + ": " + why;
        r.actions.clear();
        return r;
    };
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        if (!IsNumber(j, "t") || j["t"].get<double>() < 0) return fail("missing or negative time \"t\"");
        ScriptAction a;
        a.t = j["t"].get<double>();
        a.line = n;
        a.data = j;
        if (j.contains("touch")) {
            if (!j["touch"].is_string()) return fail("\"touch\" must be down, move or up");
            std::string ph = j["touch"];
            if (ph != "down" && ph != "move" && ph != "up") return fail("unknown touch phase \"" + ph + "\"");
            if (!IsNumber(j, "x") || !IsNumber(j, "y")) return fail("touch needs numbers \"x\" and \"y\"");
            if (j.contains("id") && !j["id"].is_number_integer()) return fail("\"id\" must be an integer");
            if (j.contains("space") && j["space"] != "world" && j["space"] != "screen")
                return fail("\"space\" must be world or screen");
            a.kind = "touch";
        } else if (j.contains("key")) {
            if (j["key"] != "back") return fail("unknown key (only \"back\")");
            a.kind = "key";
        } else if (j.contains("spawn")) {
            if (!j["spawn"].is_string()) return fail("\"spawn\" must name a template");
            if (!IsNumber(j, "x") || !IsNumber(j, "y")) return fail("spawn needs numbers \"x\" and \"y\"");
            a.kind = "spawn";
        } else if (j.contains("tap")) {
            if (!j["tap"].is_string()) return fail("\"tap\" must name an object");
            a.kind = "tap";
        } else {
            // There is no break, so if a line holds several extra kinds, the last one in
            // extraKinds wins.
            for (auto& k : extraKinds)
                if (j.contains(k)) a.kind = k;
            if (a.kind.empty()) return fail("unknown action");
        }
        r.actions.push_back(std::move(a));
    }
    std::stable_sort(r.actions.begin(), r.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.t < y.t; });
    return r;
}

}  // namespace eng
