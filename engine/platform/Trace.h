#pragma once
// Trace: JSON lines of what happened in a run, for the headless runner and tests.
// Each line carries "t" (scaled game time), "rt" (host time) and "frame", then the event.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
public:
    using Json = nlohmann::ordered_json;
    static bool Enabled();
    // event must hold "ev" first; the time fields are put in front of it.
    static void Emit(const Json& event);
    static void SetSink(std::function<void(const std::string& line)> sink);  // empty: off
    // The tag of the objects whose copies and removals are traced, and the name ending of the
    // copies that get a line (the copied tree's root). The game names both; until it does,
    // no object is followed.
    static void SetTracedTag(const std::string& tag);
    static const std::string& TracedTag();
    static void SetCopySuffix(const std::string& suffix);
    static bool FollowsCopyOf(const std::string& name, const std::string& tag);
    static bool FollowsRemovalOf(const std::string& tag);
    // The clock each line is stamped with ("t" and "frame"). The frame loop hands in its own;
    // the trace does not reach up into the loop's clocks. Until one is set both read 0.
    struct Clock {
        float (*time)() = nullptr;
        unsigned long long (*frame)() = nullptr;
    };
    static void SetClock(Clock clock);
    // Host time, set by the host each frame.
    static void SetHostTime(double rt);
    static double HostTime();
    // Formats a float so that it reads back as the same 32-bit value, identically on every run.
    static Json Num(float v);
};

}  // namespace eng
