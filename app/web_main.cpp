// catseesaw in a web page: the page passes its few settings as arguments (from its address)
// and keeps the frames going after main returns.
#include <emscripten.h>

#include <sys/stat.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameDataRanges.h"
#include "Scripts/DataAndSave/LevelInvite.h"
#include "Scripts/SceneControl/AttemptRecorder.h"
#include "app/ReplayScript.h"
#include "engine/backends/headless/ScriptPlayer.h"
#include "engine/backends/web/WebHost.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "scenes/Ads.h"
#include "scenes/GameContent.h"
#include "scenes/Sounds.h"

extern "C" {
// The page calls these (Module.ccall / Module._name).
EMSCRIPTEN_KEEPALIVE void cats_press_back() { eng::web::PressBack(); }
EMSCRIPTEN_KEEPALIVE void cats_page_hidden(int hidden) { eng::web::SetPageHidden(hidden != 0); }
EMSCRIPTEN_KEEPALIVE double cats_time_scale() { return eng::web::TimeScale(); }
EMSCRIPTEN_KEEPALIVE double cats_object_angle(const char* name) {
    return eng::web::ObjectAngle(name ? name : "");
}
EMSCRIPTEN_KEEPALIVE double cats_object_screen(const char* name, int axis) {
    return eng::web::ObjectScreenPoint(name ? name : "", axis);
}
EMSCRIPTEN_KEEPALIVE double cats_world_to_screen(double x, double y, int axis) {
    return eng::web::WorldToScreen(x, y, axis);
}
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* cats_children(const char* name) {
    static std::string last;
    last = eng::web::ChildrenJson(name ? name : "");
    return last.c_str();
}
}

namespace {
// The page's outside values that the game reads, checked as the runner checks its flags: the
// wall clock and a script of input. False, with one line on standard error, when bad.
bool ReadClock(const std::string& text, int offsetHours, eng::web::WebOptions& o) {
    int64_t utc = 0;
    if (!eng::Clock::ParseUtc(text, utc)) {
        std::cerr << "catseesaw: the clock wants a UTC time like 2026-12-24T16:00:00Z, not '" << text
                  << "'\n";
        return false;
    }
    o.clockUtc = utc;
    o.clockOffset = offsetHours * 3600;
    return true;
}
bool ReadScript(const std::string& path, eng::web::WebOptions& o) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "catseesaw: no script at " << path << "\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = eng::ParseScript(text.str(), eng::ScriptPlayer::ExtraActionKinds());
    if (!parsed.ok()) {
        std::cerr << "catseesaw: script " << path << ": " << parsed.error << "\n";
        return false;
    }
    o.script = std::move(parsed.actions);
    return true;
}
// clang-format off
void TellPageReplayEnded(const char* outcome, int level, int endless) {
    EM_ASM({ if (Module.catsReplayEnded) Module.catsReplayEnded(UTF8ToString($0), $1, $2 !== 0); }, outcome, level, endless);
}
void TellPageInvited(int level, int endless, int trial) {
    EM_ASM({ if (Module.catsInvited) Module.catsInvited($0, $1 !== 0, $2 !== 0); }, level, endless, trial);
}
// clang-format on

// A shared attempt (the page's #replay=): played from its start in a data folder of its own
// that is never stored, so the player's save stays as it is. A record that will not do is
// refused with one line, the page says so in Chinese, and the game starts as usual.
bool ReadReplay(const std::string& path, eng::web::WebOptions& o) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    if (in) bytes << in.rdbuf();
    replayfile::ReadResult r = replayfile::Read(in ? bytes.str() : std::string());
    if (!r.record) {
        std::cerr << "catseesaw: replay: " << r.error << "\n";
        EM_ASM({
            if (Module.catsReplayRefused) Module.catsReplayRefused();
        });
        return false;
    }
    const ReplayRecord& rec = *r.record;
    o.scene = "Play";
    o.seed = rec.seed;
    o.clockUtc = rec.clockUtc;
    o.clockOffset = rec.clockOffset;
    o.dataDir = "/replay-data";
    ReplayToScript(rec, o.script, o.frameLengths);
    o.replay = true;
    AttemptRecorder::PlayFrom(rec);
    AttemptRecorder::SetFinishedHook([](const ReplayRecord& done) {
        const std::string line = replayfile::Outcome(done);
        if (eng::Trace::Enabled()) eng::Trace::Emit({{"ev", "replayEnd"}, {"outcome", line}});
        TellPageReplayEnded(line.c_str(), done.level, done.endless ? 1 : 0);
        AttemptRecorder::SetFinishedHook(nullptr);
    });
    return true;
}
// "我也来玩第N关" after a shared replay (the page's ?play=): that level at once, in the
// player's own game when it is the level the player is at, else as a trial in a data folder
// that is never stored (LevelInvite says which, and why).
void OpenInvite(const LevelInvite& invite, eng::web::WebOptions& o) {
    FileDataHandler own(o.dataDir + "/Save", DataPersistenceManager::kGameFileName);
    const LevelInvite::Plan plan = invite.For(own.LoadData());
    o.scene = "Play";
    if (plan.own) {
        if (plan.writeSave) own.SaveData(plan.save);
    } else {
        o.dataDir = "/trial-data";
        mkdir(o.dataDir.c_str(), 0755);
        FileDataHandler trial(o.dataDir + "/Save", DataPersistenceManager::kGameFileName);
        trial.SaveData(plan.save);
    }
    eng::Log::Info(std::string(plan.own ? "invited into the player's own " : "invited to a trial of ") +
                   (invite.endless ? "endless mode" : "level " + std::to_string(invite.level)));
    TellPageInvited(invite.level, invite.endless ? 1 : 0, plan.own ? 0 : 1);
}
}  // namespace

int main(int argc, char** argv) {
    eng::web::WebOptions o;
    bool trace = false;
    uint64_t seed = 0;
    std::string clock, script, replay;
    int utcOffset = 0;
    CLI::App app{"猫咪翘翘板 (catseesaw) in a web page"};
    app.add_option("--scene", o.scene, "Scene to start with");
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_flag("--simulated-clock", o.simulatedClock, "Every frame exactly one frame long");
    app.add_flag("--fast-boot", o.fastBoot, "Shorten the boot wait (development)");
    app.add_flag("--trace", trace, "Write the trace to the console");
    app.add_option("--clock", clock, "Wall clock at the start, in UTC, e.g. 2026-12-24T16:00:00Z");
    app.add_option("--utc-offset", utcOffset, "Local time minus UTC, in hours")->check(CLI::Range(-14, 14));
    app.add_option("--trace-pieces", o.tracePieces, "Every N frames, a trace line of every piece")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--replay", replay, "A recorded attempt to play (a .replay file)");
    LevelInvite invite;
    invite.level = 0;
    app.add_option("--play-level", invite.level, "Open this level at once (after a shared replay)")
        ->check(CLI::Range(gamedata::kLevel.lo, gamedata::kLevel.hi));
    app.add_flag("--play-endless", invite.endless, "Open the endless mode at once (after a shared replay)");
    app.add_option("--script", script, "Scripted input (JSON lines, as the headless runner's)");
    app.add_option("--max-pixel-ratio", o.maxPixelRatio, "Device pixels per CSS pixel, at most")
        ->check(CLI::Range(1.0f, 4.0f));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::cerr << "catseesaw: " << e.what() << "\n";
        return 2;
    }
    if (app.count("--seed") > 0) o.seed = seed;
    if (trace) {
        // One console line per trace line, marked so that a page script can pick them out.
        eng::Trace::SetSink([](const std::string& line) { std::printf("trace %s\n", line.c_str()); });
    }
    // The console tells apart the two kinds: errors go to console.error, the rest to console.log.
    eng::Log::AddSink([](const eng::Log::Line& l) {
        if (l.level == eng::Log::Level::Error)
            std::fprintf(stderr, "[error] %s\n", l.text.c_str());
        else
            std::printf("[info] %s\n", l.text.c_str());
    });
    game::TellEngineAboutGame();
    const double t0 = emscripten_get_now();
    game::RegisterGameContent();
    eng::Log::Info("content ready in " + std::to_string(static_cast<int>(emscripten_get_now() - t0)) + " ms");
    if (o.scene.empty()) o.scene = game::FirstSceneName();
    // A page has no threads: the advertising platform runs on the game's clock.
    game::UseLocalAdPlatform(false);
    if (!clock.empty() && !ReadClock(clock, utcOffset, o)) return 2;
    if (!script.empty() && !ReadScript(script, o)) return 2;
    if (!replay.empty() && ReadReplay(replay, o))
        mkdir("/replay-data", 0755);
    else if (replay.empty() && (invite.level > 0 || invite.endless))
        OpenInvite(invite, o);
    return eng::web::RunWeb(o);
}
