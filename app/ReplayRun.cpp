/*
 * Loads a recorded attempt, rewrites the launch options so that a run plays it again, and compares
 * how the new attempt ended. LoadReplay fills a plan; ApplyReplay gives its record to the recorder
 * and sets a hook that stores the finished attempt through gReplayed and quits; ReportReplay,
 * called after the run, removes the hook and reads the result. The plan must stay where it is
 * between those two calls, because gReplayed points into it.
 */
#include "app/ReplayRun.h"

#include "app/ReplayScript.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "Scripts/SceneControl/AttemptRecorder.h"
#include "engine/platform/Application.h"

namespace {
// The run's own attempt, heard when it ends; the run stops there.
std::optional<ReplayRecord>* gReplayed = nullptr;
}  // namespace

void AddReplayFlags(CLI::App& app, std::string& file, bool& verify) {
    app.add_option("--replay", file, "Play a recorded attempt (a .replay file of the data folder's Replays)")
        ->type_name("FILE");
    app.add_flag("--verify", verify,
                 "With --replay: print the outcome, exit 0 only when it is the recorded one");
}

std::string CheckReplayFlags(const std::string& file, bool verify, bool scene, bool script, bool seed) {
    if (verify && file.empty()) return "--verify goes with --replay";
    if (file.empty()) return "";
    if (scene || script || seed)
        return "--replay brings its own scene, seed and touches: no --scene, --script or --seed";
    return "";
}

std::optional<ReplayPlan> LoadReplay(const std::string& path, std::string& why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        why = "replay '" + path + "' is not a readable file";
        return std::nullopt;
    }
    // The size is checked before the buffer is made, so an overlong file costs no memory.
    if (size > ReplayRecord::kMaxBytes) {
        why =
            "replay '" + path + "': it is longer than " + std::to_string(ReplayRecord::kMaxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!f.read(bytes.data(), static_cast<std::streamsize>(size))) {
        why = "replay '" + path + "' is not a readable file";
        return std::nullopt;
    }
    replayfile::ReadResult r = replayfile::Read(bytes);
    if (!r.record) {
        why = "replay '" + path + "': " + r.error;
        return std::nullopt;
    }
    ReplayPlan plan;
    plan.record = std::move(*r.record);
    return plan;
}

void ApplyReplay(ReplayPlan& plan, LaunchOptions& run, std::vector<eng::ScriptAction>& actions) {
    const ReplayRecord& r = plan.record;
    run.scene = "Play";
    run.seed = r.seed;
    run.clockUtc = r.clockUtc;
    run.utcOffset = r.clockOffset;
    // The scratch folder belongs to the plan, not to this call, so it is still there while the run
    // uses it.
    if (run.dataDir.empty()) {
        plan.scratch = std::make_shared<eng::ScratchDataDir>();
        std::string why;
        if (plan.scratch->Create(why)) run.dataDir = plan.scratch->path();
    }
    // The extra second keeps the time limit from cutting off the last frames before the finished
    // hook can quit.
    run.seconds = ReplayToScript(r, actions, plan.frameLengths) + 1;  // the run stops at the attempt's end
    AttemptRecorder::PlayFrom(r);
    gReplayed = &plan.replayed;
    AttemptRecorder::SetFinishedHook([](const ReplayRecord& done) {
        // The first finished attempt is kept; a later one in the same run would not overwrite it.
        if (gReplayed && !*gReplayed) *gReplayed = done;
        eng::Application::Quit();
    });
}

int ReportReplay(const ReplayPlan& plan, bool verify) {
    // Both are cleared before the early return, so neither a pointer into the plan nor the hook is
    // left behind without --verify.
    gReplayed = nullptr;
    AttemptRecorder::SetFinishedHook(nullptr);
    if (!verify) return 0;
    const ReplayRecord& want = plan.record;
    if (!plan.replayed) {
        std::cout << "replay: did not end within its " << want.frames()
                  << " frames; recorded: " << replayfile::Outcome(want) << "\n";
        return 1;
    }
    const ReplayRecord& got = *plan.replayed;
    // The frame count is compared too: the same food and result reached a frame earlier or later
    // counts as a different outcome.
    const bool same = got.passed == want.passed && got.food == want.food && got.frames() == want.frames();
    std::cout << "replay: " << replayfile::Outcome(got);
    if (same)
        std::cout << " (as recorded)\n";
    else
        std::cout << "; recorded: " << replayfile::Outcome(want) << "\n";
    return same ? 0 : 1;
}
