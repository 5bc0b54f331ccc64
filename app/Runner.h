#pragma once
// The headless runner behind `catseesaw --headless`: plays a scene on the simulated clock with
// a script of inputs and writes the trace. Its flags and its trace are a contract that tests
// and outside checks rely on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    bool headless = false;
    bool offscreen = false;
    std::string scene;
    uint64_t seed = 1;
    std::optional<double> seconds;
    std::string dataDir;
    std::string script;
    std::string trace;
    bool fastBoot = false;
    bool listTemplates = false;
    std::vector<std::string> screenshots;  // "T:FILE"
    std::string font;
    int width = 0, height = 0;
};

// Returns the process exit code.
int RunHeadless(const LaunchOptions& o);
int ListTemplates();
