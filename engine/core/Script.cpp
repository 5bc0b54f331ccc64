/*
 * Turns script text into a list of checked actions sorted by time. ParseScript takes one line at a
 * time: it skips blanks and comments, measures the nesting, parses the JSON, checks the time, then
 * checks the fields of the one kind it finds. The first bad line ends the parse with an error and
 * no actions, so a caller gets the whole script or nothing of it. The helpers above it look up
 * fields without throwing when one is missing.
 */
#include "engine/core/Script.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace eng {

namespace {

// The deepest nesting of arrays and objects in the raw text, strings skipped; stops counting
// past limit. Measured before parsing, because the parser and the values it builds recurse.
int NestingDepth(const std::string& s, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (inString) {
            // The character after a backslash is skipped, so that an escaped quote does not end
            // the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With a limit of 16 this returns 17 at the seventeenth open bracket, which is all the
            // caller needs to know.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The pointer leads into j and holds only while j is unchanged; null means the field is missing.
const nlohmann::json* Field(const nlohmann::json& j, const char* k) {
    auto it = j.find(k);
    return it == j.end() ? nullptr : &*it;
}

bool IsNumber(const nlohmann::json& j, const char* k) {
    const auto* f = Field(j, k);
    return f && f->is_number() && std::isfinite(f->get<double>());
}

bool IsPlainString(const nlohmann::json& j, const char* k) {
    const auto* f = Field(j, k);
    return f && f->is_string() && f->get_ref<const std::string&>().find('\0') == std::string::npos;
}

// The top-level plain values of the line, without its nested ones.
nlohmann::json PlainFields(const nlohmann::json& j) {
    // Made an object at once, since a default json is null.
    nlohmann::json out = nlohmann::json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_primitive()) out[it.key()] = *it;
    return out;
}

// Gives six significant digits: 1000 stays "1000", but 1e6 prints as "1e+06".
std::string Bound(double v) {
    return fmt::format("{:g}", v);
}

}  // namespace

ScriptParseResult ParseScript(const std::string& text, const std::vector<std::string>& extraKinds) {
    ScriptParseResult r;
    size_t pos = 0;
    int n = 0;
    auto fail = [&](const std::string& why) {
        r.error = "line " + std::to_string(n) + ": " + why;
        r.actions.clear();
        return r;
    };
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Skipped lines count too, so that the number in an error matches the line in the text.
        ++n;
        // Lets text with CRLF line ends through.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\0') != std::string::npos) return fail("a NUL byte inside the line");
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (NestingDepth(line, kMaxNesting) > kMaxNesting)
            return fail("nested deeper than " + std::to_string(kMaxNesting) + " levels");
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(line);
        } catch (const nlohmann::json::out_of_range&) {
            // Caught ahead of the general handler, because out_of_range derives from
            // json::exception; 1e999 ends up here.
            return fail("a number beyond the range of a double");
        } catch (const nlohmann::json::exception& e) {
            // The parser's own reason (an invalid literal such as NaN, ill-formed UTF-8, ...),
            // without its "[json.exception.parse_error.101] " prefix.
            std::string why = e.what();
            if (auto close = why.find("] "); why.rfind("[json.", 0) == 0 && close != std::string::npos)
                why = why.substr(close + 2);
            return fail("not JSON: " + why);
        }
        if (!j.is_object()) return fail("not a JSON object");
        if (!IsNumber(j, "t") || j["t"].get<double>() < 0) return fail("missing or negative time \"t\"");
        ScriptAction a;
        a.t = j["t"].get<double>();
        if (a.t > kMaxScriptTime) return fail("time \"t\" beyond " + Bound(kMaxScriptTime) + " s");
        a.line = n;
        a.data = PlainFields(j);
        // Where x and y are, and how far they may go.
        auto checkPoint = [&](const char* what, bool screen) -> std::string {
            if (!IsNumber(j, "x") || !IsNumber(j, "y"))
                return std::string(what) + " needs numbers \"x\" and \"y\"";
            // The bound itself is allowed: 1000 world units pass, 1000.5 do not.
            const double bound = screen ? kMaxScreenCoordinate : kMaxWorldCoordinate;
            for (const char* k : {"x", "y"})
                if (std::fabs(j[k].get<double>()) > bound)
                    return fmt::format("\"{}\" is {}, beyond ±{} {}", k, j[k].get<double>(), Bound(bound),
                                       screen ? "pixels" : "world units");
            return "";
        };
        // The first matching kind wins, so a line with both "touch" and "tap" is a touch. The
        // checks read j and not a.data, which has already lost nested values.
        if (j.contains("touch")) {
            if (!j["touch"].is_string()) return fail("\"touch\" must be down, move or up");
            const std::string& ph = j["touch"].get_ref<const std::string&>();
            if (ph != "down" && ph != "move" && ph != "up") return fail("unknown touch phase \"" + ph + "\"");
            if (j.contains("space") && j["space"] != "world" && j["space"] != "screen")
                return fail("\"space\" must be world or screen");
            const bool screen = j.contains("space") && j["space"] == "screen";
            if (auto why = checkPoint("touch", screen); !why.empty()) return fail(why);
            // 1.0 is refused, as it parses as a float. An unsigned value too large for int64_t
            // turns negative in the conversion and fails the range test.
            if (j.contains("id") && (!j["id"].is_number_integer() || j["id"].get<int64_t>() < 0 ||
                                     j["id"].get<int64_t>() > kMaxTouchId))
                return fail("\"id\" must be an integer from 0 to " + std::to_string(kMaxTouchId));
            a.kind = "touch";
        } else if (j.contains("key")) {
            if (j["key"] != "back") return fail("unknown key (only \"back\")");
            a.kind = "key";
        } else if (j.contains("spawn")) {
            if (!IsPlainString(j, "spawn")) return fail("\"spawn\" must name a template");
            if (auto why = checkPoint("spawn", false); !why.empty()) return fail(why);
            a.kind = "spawn";
        } else if (j.contains("tap")) {
            if (!IsPlainString(j, "tap")) return fail("\"tap\" must name an object");
            a.kind = "tap";
        } else {
            // Reached only without a built-in key; if a line holds several extra kinds, the last
            // one in extraKinds wins.
            for (auto& k : extraKinds)
                if (j.contains(k)) a.kind = k;
            if (a.kind.empty()) return fail("unknown action");
            // For {"t":1,"ad":{"n":2}} with the extra kind "ad", the nested object was dropped and
            // "ad" becomes null.
            if (!a.data.contains(a.kind)) a.data[a.kind] = nullptr;
        }
        r.actions.push_back(std::move(a));
    }
    // Lines need not be in time order; those with equal times keep their order in the text, so a
    // down and an up at t 1 do not swap.
    std::stable_sort(r.actions.begin(), r.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.t < y.t; });
    return r;
}

}  // namespace eng
