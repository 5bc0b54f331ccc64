#pragma once
// Trial: one player at one level of the Play scene on the headless host, like a person who
// sits down with a fresh save at that level: up to a few attempts in a row, each up to a time
// cap, stopping at the first pass. After a failure the game itself eases the next attempt (the
// failure counter rises on about half of the failures and the drops repeat more often); a
// capped attempt is simply given up and the level started again from the same save.
//
// The caller registers the game's content first. A trial writes its save into dataDir and
// takes over the trace sink while it runs.
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Bots/Player.h"

namespace eng {
class HeadlessHost;
}

struct AttemptResult {
    enum End { Pass, Fail, Cap } end = Cap;
    double seconds = 0;     // game time of the attempt
    int matches = 0;        // matches of three or four
    int spilled = 0;        // pieces that fell off the plank
    int warnings = 0;       // times the warning sign came on
    int falseWarnings = 0;  // ... while no piece rested in the zone (a cat falling through it)
    int failBefore = 0;     // the failure counter the attempt started with
    static const char* Name(End e) { return e == Pass ? "pass" : e == Fail ? "fail" : "cap"; }
};

struct TrialResult {
    int level = 1;
    uint64_t seed = 1;
    std::string player;
    std::vector<AttemptResult> attempts;
    bool passedFirst() const { return !attempts.empty() && attempts.front().end == AttemptResult::Pass; }
    bool passed() const { return !attempts.empty() && attempts.back().end == AttemptResult::Pass; }
    // Game time from the first attempt's start to the pass, all attempts before it included.
    double secondsToPass() const;
};

struct TrialOptions {
    double capSeconds = 600;
    int attempts = 3;
    HumanSettings human;  // how the human player sees and moves
};

TrialResult RunTrial(const std::string& dataDir, int level, uint64_t seed, const std::string& player,
                     const TrialOptions& options = {});

// Feeds a player's finger actions to the host for its next frame.
void ApplyFingers(eng::HeadlessHost& host, const std::vector<FingerAction>& actions);
