#pragma once
// catseesaw --replay FILE [--verify]: one recorded attempt played again, in the window,
// offscreen or headless. The record's start becomes the run's (seed, wall clock, level state),
// its touches the run's script and its frame lengths the run's frames; the run ends in the
// frame the attempt ended in. --verify prints the outcome and answers 0 only when it is the
// recorded one. The player's save is never touched: without --data-dir the run gets a fresh
// data folder.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/ReplayFile.h"
#include "app/Runner.h"
#include "engine/backends/headless/ScratchDataDir.h"
#include "engine/core/Script.h"

struct ReplayPlan {
    ReplayRecord record;
    std::vector<double> frameLengths;
    std::shared_ptr<eng::ScratchDataDir> scratch;  // the run's data folder, when none was named
    std::optional<ReplayRecord> replayed;          // how the new run's attempt ended
};

void AddReplayFlags(CLI::App& app, std::string& file, bool& verify);
// "" when the flags go together, else the line to refuse them with.
std::string CheckReplayFlags(const std::string& file, bool verify, bool scene, bool script, bool seed);
// Reads and checks the file; none, with the line to refuse it with, when it will not do.
std::optional<ReplayPlan> LoadReplay(const std::string& path, std::string& why);
// Turns the run into the replay's: scene, seed, clock, length, data folder, touches.
void ApplyReplay(ReplayPlan& plan, LaunchOptions& run, std::vector<eng::ScriptAction>& actions);
// After the run: prints the outcome with --verify; 0 when it matches (or without --verify).
int ReportReplay(const ReplayPlan& plan, bool verify);
