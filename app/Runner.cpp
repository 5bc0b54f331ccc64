/*
 * Turns the command line into a run of the game and an exit code. ParseLaunchOptions fills a
 * LaunchOptions or refuses it with a line on standard error; Launch then registers the game's
 * content, answers the listing flags, loads a script or a replay, prepares the recording folder
 * and the trace, and hands over to RunHeadless or RunOnDesktop. Content has to be registered
 * before a scene or template name is looked up. The trace is closed after the run and before a
 * replay is judged. Refusals answer 2, and a replay that ended differently under --verify answers
 * 1.
 */
#include "app/Runner.h"
#include "app/ReplayRun.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/backends/headless/ScratchDataDir.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "scenes/Ads.h"
#include "scenes/GameContent.h"

#ifdef CATS_HAVE_SDL
#include <dlfcn.h>

#include "app/DrawingHost.h"
#endif

namespace fs = std::filesystem;

namespace {

constexpr double kMaxSeconds = 1e6;  // eleven days of host time
constexpr int kMaxPixels = 8192;
constexpr double kMaxUtcOffsetHours = 14;
constexpr int kMaxTracePieces = 1000000;
constexpr double kMaxRecordFps = 60;  // one a frame
constexpr double kMinReplaySpeed = 0.25, kMaxReplaySpeed = 16;
// 64 shifted left by 20 bits is 64 MiB; LoadScript shifts back by 20 to print the figure.
constexpr std::uintmax_t kMaxScriptBytes = 64u << 20;
// Pieces a script may spawn: far above the few dozen a level holds at once, far below the
// thousands that a pile makes the physics crawl through.
constexpr int kMaxScriptSpawns = 1000;

// Returns the exit code for a refusal, so that callers can write `return Bad(...)`. Helpers that
// answer a bool or a pointer use the comma operator instead: `return Bad(...), false` prints the
// line and drops the 2.
int Bad(const std::string& line) {
    std::cerr << "catseesaw: " << line << "\n";
    return 2;
}

// A whole string that is one finite number, and nothing else.
bool ReadNumber(const std::string& s, double& v) {
    // strtod skips leading blanks by itself, so they are refused here. Text after the number is
    // caught below, where end must be the string's own end: "5s" stops one character short.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // errno catches a number out of range, such as 1e999; isfinite catches the words "inf" and
    // "nan", which strtod reads without an error.
    return end == s.c_str() + s.size() && errno == 0 && std::isfinite(v);
}

bool ReadUint64(const std::string& s, uint64_t& v) {
    // Digits alone are let through because strtoull accepts a minus sign and wraps: "-1" would
    // become 2^64-1. The largest value has 20 digits, so a longer string is refused even if it is
    // only padded with zeros.
    if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    v = std::strtoull(s.c_str(), nullptr, 10);
    // Twenty digits can still be too many, as in 18446744073709551616; strtoull then sets errno.
    return errno == 0;
}

bool ReadInt(const std::string& s, long long lo, long long hi, long long& v) {
    // The count of characters after an optional minus sign. For "-5" it is 1, so the search for
    // other characters starts at index 1; for "-" alone it is 0 and the string is refused.
    const size_t digits = s.size() - (!s.empty() && s[0] == '-' ? 1 : 0);
    if (digits == 0 || digits > 12 ||
        s.find_first_not_of("0123456789", s.size() - digits) != std::string::npos)
        return false;
    // At most 12 digits get here, so the conversion cannot overflow. v is written even when the
    // range check fails, so a caller must not use it after false.
    v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= lo && v <= hi;
}

// "top,bottom" or "top,bottom,left,right", whole pixels each.
bool ReadInsets(const std::string& s, eng::SafeInsets& out) {
    std::vector<int> v;
    size_t from = 0;
    for (;;) {
        // Each pass reads the piece up to the next comma. "90,40" gives 90, moves from to 3, then
        // gives 40 and stops. An empty piece, as in "90," or "90,,40", fails in ReadInt.
        const size_t comma = s.find(',', from);
        long long n = 0;
        if (!ReadInt(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from), 0,
                     kMaxPixels, n))
            return false;
        v.push_back(static_cast<int>(n));
        // Stops at the last piece or at the fourth value; a comma after the fourth means a fifth
        // was given, and that is refused.
        if (comma == std::string::npos || v.size() == 4) {
            if (comma != std::string::npos) return false;
            break;
        }
        from = comma + 1;
    }
    // One value or three are refused. out is set only after this check, so a refused text leaves
    // it as it was.
    if (v.size() != 2 && v.size() != 4) return false;
    out = {v[0], v[1], v.size() == 4 ? v[2] : 0, v.size() == 4 ? v[3] : 0};
    return true;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// frame00000.png, as the recording names its frames.
bool IsFrameName(const std::string& n) {
    // 14 characters are "frame", five digits and ".png". The first non-digit from index 5 on must
    // be the dot at index 10, so "frame0001x.png" is not taken for a frame.
    return n.size() == 14 && n.compare(0, 5, "frame") == 0 && n.compare(10, 4, ".png") == 0 &&
           n.find_first_not_of("0123456789", 5) == 10;
}

std::string KnownScenes() {
    std::string list;
    for (const auto& n : eng::SceneManager::Names()) list += (list.empty() ? "" : ", ") + n;
    return list;
}

// Why path cannot be a script, or empty: only a regular file is read. A FIFO would block the
// run for ever while no one writes to it, and a device never ends.
std::string NotAScriptFile(const std::string& path) {
    std::error_code ec;
    // status follows symbolic links, so a link to a regular file is accepted and a link to a pipe
    // is judged as a pipe.
    const fs::file_status st = fs::status(path, ec);
    if (ec) return "cannot read script " + Quoted(path) + ": " + ec.message();
    if (!fs::exists(st)) return "cannot read script " + Quoted(path) + ": no such file";
    if (fs::is_directory(st)) return "--script " + Quoted(path) + " is a folder, not a file";
    if (fs::is_fifo(st)) return "--script " + Quoted(path) + " is a pipe, not a regular file";
    if (fs::is_block_file(st) || fs::is_character_file(st))
        return "--script " + Quoted(path) + " is a device, not a regular file";
    if (!fs::is_regular_file(st)) return "--script " + Quoted(path) + " is not a regular file";
    return "";
}

// What the script's lines name must exist, and its spawns stay within the bound; empty, or why.
std::string CheckScriptContent(const std::vector<eng::ScriptAction>& actions) {
    if (std::string why = eng::ScriptPlayer::CheckNames(actions); !why.empty()) return why;
    // The count runs over the whole script, whatever the times of the spawns; the 1001st is
    // refused and its line named.
    int spawns = 0;
    for (const auto& a : actions)
        if (a.kind == "spawn" && ++spawns > kMaxScriptSpawns)
            return "line " + std::to_string(a.line) + ": more than " + std::to_string(kMaxScriptSpawns) +
                   " spawns in one script";
    return "";
}

// Reads a script file into actions; false with the line written.
bool LoadScript(const std::string& path, std::vector<eng::ScriptAction>& actions) {
    // The kind of file is checked before fopen, because opening a pipe for reading can already
    // block.
    if (std::string why = NotAScriptFile(path); !why.empty()) return Bad(why), false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Bad("cannot read script " + Quoted(path) + " (" + std::strerror(errno) + ")"), false;
    std::string text;
    char buf[65536];
    // The loop below goes on while the text is no longer than the limit, so a file of exactly 64
    // MiB gets one more read that finds its end. A larger one is given up after at most one buffer
    // beyond the limit, not read whole.
    size_t n = 0;
    while (text.size() <= kMaxScriptBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    // Saved before fclose, which may change errno and so spoil the reason printed below.
    const int err = errno;
    std::fclose(f);
    if (failed) return Bad("cannot read script " + Quoted(path) + " (" + std::strerror(err) + ")"), false;
    if (text.size() > kMaxScriptBytes)
        return Bad("script " + Quoted(path) + " is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                   " MiB"),
               false;
    // The player's extra action kinds are passed in so that the parser accepts them beside its
    // own.
    auto parsed = eng::ParseScript(text, eng::ScriptPlayer::ExtraActionKinds());
    if (!parsed.ok()) return Bad(path + ": " + parsed.error), false;
    if (std::string why = CheckScriptContent(parsed.actions); !why.empty())
        return Bad(path + ": " + why), false;
    // The caller's list is replaced only after parsing and both content checks have passed.
    actions = std::move(parsed.actions);
    return true;
}

// The trace's destination: standard output or a file, checked when opened and when closed.
class TraceOutput {
public:
    // Opening a file empties one that already exists under that name. The name is kept for the
    // message that Close may have to write.
    bool Open(const std::string& where) {
        where_ = where;
        if (where == "-") {
            file_ = stdout;
        } else {
            file_ = std::fopen(where.c_str(), "wb");
            if (!file_)
                return Bad("cannot write trace " + Quoted(where) + " (" + std::strerror(errno) + ")"), false;
        }
        // The sink captures the file pointer by value, not this object. It adds the line end
        // itself and does not look at write errors; Close finds those from the stream's error
        // flag.
        FILE* f = file_;
        eng::Trace::SetSink([f](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fputc('\n', f);
        });
        return true;
    }
    // Everything written, or the reason it was not.
    bool Close() {
        // The sink goes first: a line emitted after fclose would be written to a closed file.
        eng::Trace::SetSink(nullptr);
        // Nothing was opened, which is the normal case without --trace, and counts as success.
        if (!file_) return true;
        // Lines may still sit in the stream's buffer, so a full disk can show up only at this
        // flush; ferror reports a write that failed earlier.
        bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
        int err = ok ? 0 : errno;
        // Standard output stays open, since a replay's outcome may still be printed to it. A file
        // is closed even after a failed flush, but the first error is the one reported.
        if (file_ != stdout && std::fclose(file_) != 0 && ok) {
            ok = false;
            err = errno;
        }
        file_ = nullptr;
        if (!ok)
            return Bad("trace not written to " +
                       (where_ == "-" ? std::string("standard output") : Quoted(where_)) + " (" +
                       std::strerror(err ? err : EIO) + ")"),
                   false;
        return true;
    }

private:
    std::string where_;
    FILE* file_ = nullptr;
};

// Writes the trace's closing line, with the same fields for a headless and a desktop run.
void EmitEnd(long long frames, int live, int tagged) {
    if (eng::Trace::Enabled())
        eng::Trace::Emit({{"ev", "end"}, {"frames", frames}, {"objects", live}, {"tagged", tagged}});
}

int RunHeadless(const LaunchOptions& o, const std::string& scene, std::vector<eng::ScriptAction> actions,
                std::vector<double> frameLengths) {
    // A tool run never touches the player's save: without a data folder it gets a fresh one.
    eng::ScratchDataDir scratch;
    // scratch is declared outside the host's block below, so the folder outlives the host that
    // writes into it.
    if (!o.dataDir.empty()) {
        eng::Application::SetPersistentDataPath(o.dataDir);
    } else {
        std::string why;
        if (!scratch.Create(why)) return Bad(why);
        eng::Application::SetPersistentDataPath(scratch.path());
        std::cerr << "catseesaw: data in " << scratch.path()
                  << " (a fresh folder, removed at the end; --data-dir keeps one)\n";
    }
    if (o.fastBoot) eng::Application::SetLaunchFlag("fast-boot");
    game::UseLocalAdPlatform(false);  // on the game's clock: a seed replays the run exactly

    eng::HeadlessHost::Options ho;
    // Without --seed a headless run uses 1, so two runs with the same input repeat. RunOnDesktop
    // passes the missing seed on instead.
    ho.seed = o.seed.value_or(1);
    // Zero means the flag was not given; the host's own default size then stands.
    if (o.width > 0) ho.screenWidth = o.width;
    if (o.height > 0) ho.screenHeight = o.height;
    if (o.clockUtc) ho.clockUtc = *o.clockUtc;
    if (o.utcOffset) ho.clockOffset = *o.utcOffset;
    ho.tracePieces = o.tracePieces;
    ho.safeArea = o.safeArea;
    long long frames = 0;
    int live = 0, tagged = 0;
    {
        eng::HeadlessHost host(ho);
        // The script and the frame lengths are handed over before the scene loads and the first
        // frame runs. An empty list of lengths is what a run without a replay passes.
        host.Schedule(std::move(actions));
        host.SetFrameLengths(std::move(frameLengths));
        host.LoadScene(scene);
        // Without --seconds the run is bounded at 3600 simulated seconds, so a script that does
        // not quit still comes to an end.
        const double limit = o.seconds ? *o.seconds : 3600.0;
        host.RunSeconds(limit);
        // The counts are taken before Quit, so they describe the world as the run left it, and
        // copied out because the host is gone when EmitEnd uses them.
        frames = static_cast<long long>(eng::Time::frameCount());
        live = host.world().liveObjectCount();
        tagged = host.world().CountGameObjectsWithTag(eng::Trace::TracedTag());
        host.Quit();
    }
    EmitEnd(frames, live, tagged);
    return 0;
}

#ifdef CATS_HAVE_SDL
// The drawing host beside the program (DrawingHost.h), opened once; null with the line written.
// It stays open to the end: what it made may be torn down late.
DrawingHostEntry* OpenDrawingHost() {
    std::error_code ec;
    // The link names the running program itself, so the object is found whatever the working
    // folder is. If the link cannot be read, the current folder is tried.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const std::string path = ((ec ? fs::path(".") : exe.parent_path()) / CATS_DRAWING_HOST).string();
    // RTLD_NOW resolves the object's functions at once, so a missing symbol is reported here and
    // not in the middle of a game. RTLD_LOCAL keeps its names from serving libraries loaded later.
    void* host = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!host) {
        // dlerror may answer null, and a null pointer must not be made into a string.
        const char* why = dlerror();
        return Bad("cannot open the drawing host " + Quoted(path) + " (" + (why ? why : "unknown") +
                   "); --headless runs without it"),
               nullptr;
    }
    auto* entry = reinterpret_cast<DrawingHostEntry*>(dlsym(host, kDrawingHostEntry));
    if (!entry) return Bad("the drawing host " + Quoted(path) + " has no " + kDrawingHostEntry), nullptr;
    return entry;
}

// frameLengths: a replay's, which the window then steps on (and offscreen plays, as headless).
int RunOnDesktop(const LaunchOptions& o, const std::string& scene, std::vector<eng::ScriptAction> actions,
                 const ReplayPlan* replay) {
    eng::Log::SetEcho(true);
    eng::sdl::DesktopOptions d;
    d.scene = scene;
    d.seed = o.seed;  // none: a windowed game differs every run
    d.seconds = o.seconds;
    d.dataDir = o.dataDir;
    d.fastBoot = o.fastBoot;
    d.offscreen = o.offscreen;
    d.screenshots = o.screenshots;
    d.font = o.font;
    d.width = o.width;
    d.height = o.height;
    d.script = std::move(actions);
    d.clockUtc = o.clockUtc;
    // Unlike the clock, the offset is a plain number here, so a missing one becomes 0, which is
    // UTC.
    d.clockOffset = o.utcOffset.value_or(0);
    d.tracePieces = o.tracePieces;
    d.safeArea = o.safeArea;
    d.recordDir = o.recordDir;
    d.recordFps = o.recordFps;
    // The replay's seed, clock, touches and data folder already came in through o and actions;
    // what is left are the frame lengths and the speed.
    if (replay) {
        d.replay = true;
        d.frameLengths = replay->frameLengths;
        d.replaySpeed = o.replaySpeed;
    }
    eng::sdl::RunSummary summary;
    // summary lives on this stack frame; the pointer is good because run returns before the
    // function does.
    d.summary = &summary;
    // A window runs the advertising platform on its own thread as an outside SDK would; the
    // offscreen mode and a replay keep it on the game's clock so that their runs repeat.
    game::UseLocalAdPlatform(!o.offscreen && !replay);
    DrawingHostEntry* run = OpenDrawingHost();
    if (!run) return 2;
    const int rc = run(&d);
    // 2 is the code of a refusal, as from Bad, so such a run gets no end line in the trace.
    if (rc != 2) EmitEnd(summary.frames, summary.objects, summary.tagged);
    return rc;
}
#endif

}  // namespace

// Prints one line a template with tabs between the name, the root's tag and the root's behaviours,
// which are joined by commas. Behaviours on child objects are not listed.
int ListTemplates() {
    for (const auto& name : eng::Templates::Names()) {
        const eng::Prefab* p = eng::Templates::Find(name);
        std::string behaviours;
        for (auto& c : p->root().components())
            if (c->IsBehaviour()) {
                if (!behaviours.empty()) behaviours += ',';
                behaviours += c->TypeName();
            }
        std::cout << name << '\t' << p->root().tag() << '\t' << behaviours << '\n';
    }
    return 0;
}

// Answers -1 when the run should go on, otherwise the exit code to leave with. Numbers are first
// taken as strings, so that the strict readers above decide what is valid and the refusal can
// quote the text as typed. Values are checked first, then which flags go together.
int ParseLaunchOptions(int argc, char** argv, LaunchOptions& o) {
    CLI::App app{"猫咪翘翘板 (catseesaw)"};
    std::string seed, seconds, width, height, safeArea, clock, offset, tracePieces, recordFps, speed;
    app.add_flag("--headless", o.headless, "Run without a window on a simulated clock");
    AddReplayFlags(app, o.replay, o.verify);
    app.add_option("--replay-speed", speed,
                   "With --replay in the window: 2 plays it twice as fast (0.25 to 16)")
        ->type_name("X");
    app.add_flag("--offscreen", o.offscreen,
                 "Draw into an offscreen surface on the simulated clock (no display needed)");
    app.add_option("--scene", o.scene, "Scene to start with (see --list-scenes)")->type_name("NAME");
    app.add_option("--seed", seed, "Seed of the random generator, 0 to 2^64-1")->type_name("N");
    app.add_option("--seconds", seconds, "Run this many seconds of host time, then quit")->type_name("T");
    app.add_option("--data-dir", o.dataDir,
                   "Folder for the player's data (headless, offscreen: a fresh one if not given)")
        ->type_name("DIR");
    app.add_option("--script", o.script, "JSON lines of scripted input (headless, offscreen)")
        ->type_name("FILE");
    app.add_option("--trace", o.trace, "Write the trace to FILE, or - for standard output")
        ->type_name("FILE|-");
    app.add_option("--trace-pieces", tracePieces, "Every N frames, a trace line of every piece")
        ->type_name("N");
    app.add_option("--clock", clock,
                   "Wall clock at the start, in UTC, e.g. 2026-12-24T16:00:00Z (headless, offscreen)")
        ->type_name("UTC-TIME");
    app.add_option("--utc-offset", offset, "Local time minus UTC in hours, e.g. 8 (headless, offscreen)")
        ->type_name("HOURS");
    app.add_flag("--fast-boot", o.fastBoot, "Shorten the boot wait (development)");
    app.add_flag("--list-templates", o.listTemplates, "Print every registered template and exit");
    app.add_flag("--list-scenes", o.listScenes, "Print every scene's name and exit");
    app.add_option("--screenshot", o.screenshots,
                   "T:FILE - write a PNG of the frame at host time T (repeatable)")
        ->type_name("T:FILE");
    app.add_option("--record", o.recordDir, "Offscreen: write the frames as DIR/frame00000.png, ...")
        ->type_name("DIR");
    app.add_option("--record-fps", recordFps, "Frames per second of --record (default 10)")->type_name("FPS");
    app.add_option("--font", o.font, "Font file for the Chinese texts")->type_name("FILE");
    app.add_option("--width", width, "Window width in pixels")->type_name("PIXELS");
    app.add_option("--height", height, "Window height in pixels")->type_name("PIXELS");
    app.add_option("--safe-area", safeArea,
                   "Insets the system covers, in pixels: top,bottom or top,bottom,left,right (a notch)")
        ->type_name("T,B[,L,R]");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Asking for help is reported as an exception too; exit prints the text and answers 0, so
        // it must be caught before the general parse error.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Bad(e.what());
    }
    auto given = [&](const char* flag) { return app.count(flag) > 0; };

    // An option left out keeps its empty optional, and each host then picks its own default.
    if (given("--seed")) {
        uint64_t v = 0;
        if (!ReadUint64(seed, v))
            return Bad("--seed wants a whole number from 0 to 18446744073709551615 (2^64 - 1), not " +
                       Quoted(seed));
        o.seed = v;
    }
    if (given("--seconds")) {
        double v = 0;
        // signbit is there for "-0", which is not below 0 and would otherwise pass.
        if (!ReadNumber(seconds, v) || v < 0 || std::signbit(v) || v > kMaxSeconds)
            return Bad("--seconds wants a number of seconds from 0 to 1000000, not " + Quoted(seconds));
        o.seconds = v;
    }
    // Both sizes share one check. The lowest accepted value is 1, which leaves 0 free to mean "not
    // given".
    for (auto [flag, text, out] :
         {std::tuple{"--width", &width, &o.width}, std::tuple{"--height", &height, &o.height}}) {
        if (!given(flag)) continue;
        long long v = 0;
        if (!ReadInt(*text, 1, kMaxPixels, v))
            return Bad(std::string(flag) + " wants a whole number of pixels from 1 to " +
                       std::to_string(kMaxPixels) + ", not " + Quoted(*text));
        *out = static_cast<int>(v);
    }
    if (given("--safe-area") && !ReadInsets(safeArea, o.safeArea))
        return Bad("--safe-area wants two or four whole numbers of pixels from 0 to " +
                   std::to_string(kMaxPixels) + " (top,bottom or top,bottom,left,right), not " +
                   Quoted(safeArea));
    if (given("--clock")) {
        int64_t v = 0;
        if (!eng::Clock::ParseUtc(clock, v))
            return Bad("--clock wants a UTC time like 2026-12-24T16:00:00Z, not " + Quoted(clock));
        o.clockUtc = v;
    }
    if (given("--utc-offset")) {
        double v = 0;
        if (!ReadNumber(offset, v) || std::fabs(v) > kMaxUtcOffsetHours)
            return Bad("--utc-offset wants hours from -14 to 14 (e.g. 8 or -3.5), not " + Quoted(offset));
        // Hours become whole seconds: -3.5 gives -12600.
        o.utcOffset = static_cast<int>(std::lround(v * 3600));
    }
    if (given("--trace-pieces")) {
        long long v = 0;
        if (!ReadInt(tracePieces, 1, kMaxTracePieces, v))
            return Bad("--trace-pieces wants a whole number of frames from 1 to " +
                       std::to_string(kMaxTracePieces) + ", not " + Quoted(tracePieces));
        o.tracePieces = static_cast<int>(v);
    }
    if (given("--replay-speed")) {
        double v = 0;
        if (!ReadNumber(speed, v) || v < kMinReplaySpeed || v > kMaxReplaySpeed)
            return Bad("--replay-speed wants a number from 0.25 to 16, not " + Quoted(speed));
        o.replaySpeed = v;
    }
    if (given("--record-fps")) {
        double v = 0;
        if (!ReadNumber(recordFps, v) || v <= 0 || v > kMaxRecordFps)
            return Bad("--record-fps wants frames per second above 0 and at most 60, not " +
                       Quoted(recordFps));
        o.recordFps = v;
    }
#ifdef CATS_HAVE_SDL
    // The parsed shot is thrown away; this is a check at the command line, and the strings
    // themselves go on to the host.
    for (const std::string& arg : o.screenshots)
        if (eng::sdl::Screenshot shot; !eng::sdl::ParseScreenshot(arg, shot))
            return Bad("--screenshot wants T:FILE (seconds from 0 to 1000000, a colon, a file), not " +
                       Quoted(arg));
#endif
    // An empty value must be refused because Launch takes an empty string as "flag not given":
    // --scene '' would quietly start the first scene.
    for (const char* flag : {"--scene", "--data-dir", "--script", "--trace", "--record", "--font"})
        if (given(flag) && app[flag]->as<std::string>().empty())
            return Bad(std::string(flag) + " wants a value, not ''");

    // What each mode can do.
    if (o.headless && o.offscreen) return Bad("--headless and --offscreen: choose one");
    // given is used rather than the values, so a flag counts as present even when it repeats a
    // default.
    if (const std::string why =
            CheckReplayFlags(o.replay, o.verify, given("--scene"), given("--script"), given("--seed"));
        !why.empty())
        return Bad(why);
    if (o.headless) {
        for (const char* flag : {"--screenshot", "--record", "--record-fps", "--font"})
            if (given(flag))
                return Bad(std::string(flag) + " draws, so it needs --offscreen, not --headless");
    } else if (!o.offscreen) {
        // The test is on the flags, so a replay in the window may still bring its own touches and
        // clock, which ApplyReplay sets later.
        for (const char* flag : {"--script", "--clock", "--utc-offset", "--trace-pieces"})
            if (given(flag)) return Bad(std::string(flag) + " needs --headless or --offscreen");
    }
    if (given("--replay-speed") && (o.replay.empty() || o.headless || o.offscreen))
        return Bad(
            "--replay-speed paces a replay in the window: it goes with --replay, without --headless "
            "or --offscreen (they play as fast as they can)");
    if (given("--record") && !o.offscreen) return Bad("--record needs --offscreen");
    if (given("--record") && !o.seconds) return Bad("--record needs --seconds (how long to record)");
    if (given("--record-fps") && !given("--record")) return Bad("--record-fps goes with --record");
    return -1;
}

int Launch(const LaunchOptions& o) {
    // These two calls fill the registries that the listings, the scene check and the script's name
    // check read.
    game::TellEngineAboutGame();
    game::RegisterGameContent();
    if (o.listTemplates) return ListTemplates();
    if (o.listScenes) {
        for (const auto& n : eng::SceneManager::Names()) std::cout << n << '\n';
        return 0;
    }
    const std::string scene = o.scene.empty() ? game::FirstSceneName() : o.scene;
    // A replay arrives here with the first scene's name, since --scene is refused beside it;
    // "Play" is put in its place when the run starts.
    if (!eng::SceneManager::Has(scene))
        return Bad("unknown scene " + Quoted(scene) + "; the scenes are " + KnownScenes());
    std::vector<eng::ScriptAction> actions;
    if (!o.script.empty() && !LoadScript(o.script, actions)) return 2;
    // ApplyReplay changes this copy. o keeps what was typed, and the choice of mode and --verify
    // are still read from it.
    LaunchOptions run = o;
    // Declared at this level because the finished hook writes into the plan during the run and
    // ReportReplay reads it afterwards.
    std::optional<ReplayPlan> replay;
    if (!o.replay.empty()) {
        std::string why;
        replay = LoadReplay(o.replay, why);
        if (!replay) return Bad(why);
        ApplyReplay(*replay, run, actions);
    }
    if (!o.recordDir.empty()) {
        std::error_code ec;
        fs::create_directories(o.recordDir, ec);
        if (ec || !fs::is_directory(o.recordDir))
            return Bad("--record " + Quoted(o.recordDir) + " is not a folder that can be made (" +
                       (ec ? ec.message() : std::string("a file is in the way")) + ")");
        // Frames of an earlier, longer recording would be taken for this one's.
        for (const auto& e : fs::directory_iterator(o.recordDir, ec))
            if (IsFrameName(e.path().filename().string()))
                return Bad("--record " + Quoted(o.recordDir) +
                           " already holds recorded frames; name a new or empty folder");
    }
    TraceOutput trace;
    // Opened after the refusals above, so a wrong scene, script or replay does not empty an
    // existing trace file.
    if (!o.trace.empty() && !trace.Open(o.trace)) return 2;

    int rc = 2;
    if (o.headless) {
        rc = RunHeadless(run, replay ? std::string("Play") : scene, std::move(actions),
                         replay ? replay->frameLengths : std::vector<double>{});
    } else {
#ifdef CATS_HAVE_SDL
        rc = RunOnDesktop(run, replay ? std::string("Play") : scene, std::move(actions),
                          replay ? &*replay : nullptr);
#else
        rc = Bad("this build has no desktop window; use --headless");
#endif
    }
    // A trace that could not be written outranks the run's own result. Closing first also puts the
    // trace ahead of the replay's outcome when both go to standard output.
    if (!trace.Close()) return 2;
    // A run that failed keeps its own code; the attempt is compared only after one that answered
    // 0.
    if (replay && rc == 0) rc = ReportReplay(*replay, o.verify);
    std::fflush(stdout);
    return rc;
}
