#pragma once
// The command line of `catseesaw`: the desktop game, its offscreen mode (--offscreen) and the
// headless runner (--headless), which plays a scene on the simulated clock with a script of
// inputs and writes the trace. The runner's flags and its trace are a contract that tests and
// outside checks rely on.
//
// Every value from outside is checked here, where it enters: a bad one ends the program with
// one line on stderr naming it and exit code 2, before anything runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"

struct LaunchOptions {
    bool headless = false;
    bool offscreen = false;
    std::string scene;
    std::optional<uint64_t> seed;
    std::optional<double> seconds;
    std::string dataDir;
    std::string script;
    std::string trace;
    bool fastBoot = false;
    bool listTemplates = false;
    bool listScenes = false;
    std::vector<std::string> screenshots;  // "T:FILE"
    std::string font;
    int width = 0, height = 0;
    eng::SafeInsets safeArea;         // --safe-area, pixels
    std::optional<int64_t> clockUtc;  // --clock
    std::optional<int> utcOffset;     // --utc-offset, in seconds
    int tracePieces = 0;
    std::string recordDir;
    double recordFps = 10;
    std::string replay;      // --replay FILE
    bool verify = false;     // --verify
    double replaySpeed = 1;  // --replay-speed, in the window
};

// Reads and checks the command line. Returns -1 to go on, or the exit code to end with (0
// after --help, 2 after a bad flag, with its line written).
int ParseLaunchOptions(int argc, char** argv, LaunchOptions& o);
// Runs what the options ask for; returns the process exit code.
int Launch(const LaunchOptions& o);
int ListTemplates();
