#pragma once
// A replay record as a host's input: its touches as script actions and its frames' lengths.
// Frame k starts at the sum of the lengths before it; each touch is given a quarter of a frame
// before its frame starts, so that no rounding moves it to a neighbour. Shared by the runner
// and the web page.
#include <vector>

#include "Scripts/DataAndSave/ReplayFile.h"
#include "engine/core/Script.h"

inline double ReplayToScript(const ReplayRecord& r, std::vector<eng::ScriptAction>& actions,
                             std::vector<double>& frameLengths) {
    std::vector<double> starts;
    double t = 0;
    frameLengths.clear();
    for (std::uint32_t ticks : r.frameTicks) {
        starts.push_back(t);
        frameLengths.push_back(static_cast<double>(ticks) / ReplayRecord::kTicksPerSecond);
        t += frameLengths.back();
    }
    static const char* kPhase[] = {"down", "move", "up"};
    actions.clear();
    for (const ReplayTouch& touch : r.touches) {
        eng::ScriptAction a;
        a.kind = "touch";
        a.t = touch.frame == 0 ? 0 : starts[touch.frame] - 0.25 * frameLengths[touch.frame - 1];
        a.data = {{"touch", kPhase[touch.phase]}, {"id", touch.finger}, {"x", touch.x}, {"y", touch.y}};
        actions.push_back(std::move(a));
    }
    return t;  // the whole attempt's length
}
