/*
 * Builds one JSON line per event and hands it to a single sink; with no sink set, Emit does
 * nothing. The sink, clock, host time, tag and suffix are shared statics that the setters replace.
 */
#include "engine/platform/Trace.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {
std::function<void(const std::string&)> gSink;
std::string gTag;  // none until the game names one
std::string gCopySuffix;
double gHostTime = 0;
Trace::Clock gClock;
}  // namespace

bool Trace::Enabled() {
    return static_cast<bool>(gSink);
}
void Trace::SetSink(std::function<void(const std::string&)> sink) {
    gSink = std::move(sink);
}
void Trace::SetTracedTag(const std::string& tag) {
    gTag = tag;
}
const std::string& Trace::TracedTag() {
    return gTag;
}
void Trace::SetCopySuffix(const std::string& suffix) {
    gCopySuffix = suffix;
}
bool Trace::FollowsCopyOf(const std::string& name, const std::string& tag) {
    if (gTag.empty() || tag != gTag) return false;
    // The size test keeps the subtraction from wrapping below zero on short names. An empty suffix
    // matches every name.
    return name.size() >= gCopySuffix.size() &&
           name.compare(name.size() - gCopySuffix.size(), gCopySuffix.size(), gCopySuffix) == 0;
}
bool Trace::FollowsRemovalOf(const std::string& tag) {
    return !gTag.empty() && tag == gTag;
}
void Trace::SetClock(Clock clock) {
    gClock = clock;
}
void Trace::SetHostTime(double rt) {
    gHostTime = rt;
}
double Trace::HostTime() {
    return gHostTime;
}

Trace::Json Trace::Num(float v) {
    if (!std::isfinite(v)) return nullptr;
    // Six decimals are enough to follow a run and keep lines short and stable.
    double r = std::round(static_cast<double>(v) * 1e6) / 1e6;
    // Rounding -0.0000001 gives -0.0, which equals 0 and is replaced by plain 0.
    if (r == 0) r = 0;  // no "-0.0"
    return r;
}

void Trace::Emit(const Json& event) {
    if (!gSink) return;
    Json line;
    line["t"] = Num(gClock.time ? gClock.time() : 0.0f);
    line["rt"] = std::round(gHostTime * 1e6) / 1e6;
    line["frame"] = gClock.frame ? gClock.frame() : 0ULL;
    // The JSON type keeps insertion order, so the stamps stay in front; an event key named like a
    // stamp replaces its value in place.
    for (auto it = event.begin(); it != event.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 in an event is replaced; the strict handler would throw.
    gSink(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace eng
