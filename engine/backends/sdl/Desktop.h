#pragma once
// The desktop host: the game in a window (or offscreen on a surface), driving Engine::RunFrame.
//
// Windowed: a resizable portrait window of the design aspect, real time, frames paced to
// Application::targetFrameRate(), mouse and touch screen as fingers, Escape as back, sound
// through SDL_mixer. Ends on window close or Application::Quit().
// A replay in the window steps on its recorded frames, as described at DesktopOptions::replay.
// Offscreen: no window and no display (a software renderer draws into a surface), silent, run
// by the headless host itself: the same frames on the same simulated clock and wall clock, the
// same script played the same way, so the same trace as `--headless`, only drawn. Without a
// data folder it uses a fresh one, removed at the end, never the player's save.
// Screenshots ("T:FILE") are PNGs of the first frame that ends at or after host time T; a
// recording writes the frames at a rate as numbered PNGs.
// Windowed without a display (SDL would quietly fall back to drawing nowhere) is an error.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/platform/Screen.h"

namespace eng::sdl {

// What the run left, for the runner's last trace line.
struct RunSummary {
    long long frames = 0;
    int objects = 0;  // live objects at the end
    int tagged = 0;   // of them, with the traced tag
};

struct DesktopOptions {
    std::string scene;              // the scene to start with (required)
    std::optional<uint64_t> seed;   // none: a new seed each run when windowed, 1 offscreen
    std::optional<double> seconds;  // host time after which the game quits; none: until closed
                                    // (offscreen: until the last screenshot is written)
    std::string dataDir;            // empty: the platform default
    // Rasterised pictures kept in <data>/Cache/Pictures between runs, so that a start reads them
    // back instead of rasterising them again. A host whose data folder must hold only the save
    // turns it off. A fresh offscreen data folder (no dataDir) never keeps them: it is removed
    // at the end.
    bool pictureCache = true;
    bool fastBoot = false;
    bool offscreen = false;
    std::vector<std::string> screenshots;  // "T:FILE"
    std::string font;                      // empty: the system's CJK font
    int width = 0, height = 0;             // pixels; 0: from the design aspect
    SafeInsets safeArea{};                 // pixels a notch or a home indicator would cover
    std::string title = "猫咪翘翘板";
    // Offscreen (and a replay in the window), as the headless runner has them.
    std::vector<ScriptAction> script;
    std::optional<int64_t> clockUtc;  // none: the headless host's pinned start
    int clockOffset = 0;              // local time minus UTC, seconds
    int tracePieces = 0;              // a "pieces" trace line every this many frames; 0: none
    std::string recordDir;            // every frame at recordFps as DIR/frame00000.png, ...
    double recordFps = 10;
    // A recorded run's frames (a replay): offscreen, the first frames' lengths; windowed, the
    // window steps the game on exactly these lengths (FrameGrid) while it draws at the
    // screen's pace, plays `script` on their clock, pins the wall clock at clockUtc and keeps
    // the viewer's mouse and keys out of the game. Later frames last one frame at the target
    // rate, as a headless host's do.
    bool replay = false;
    std::vector<double> frameLengths;
    double replaySpeed = 1;         // windowed replay: recorded seconds a real second
    RunSummary* summary = nullptr;  // filled at the end of the run when set
};

// The design canvas the window keeps the shape of.
inline constexpr int kDesignWidth = 1260, kDesignHeight = 2844;

inline constexpr double kMaxScreenshotTime = 1e6;  // as --seconds
struct Screenshot {
    double time = 0;
    std::string file;
};
// Reads "T:FILE" (T seconds from 0 to kMaxScreenshotTime; FILE not empty). False on anything
// else: a run without --seconds lasts until its last screenshot. Here in the header: the
// program checks its flags before it opens the drawing host, where the rest of this lives.
inline bool ParseScreenshot(const std::string& arg, Screenshot& out) {
    const size_t colon = arg.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= arg.size()) return false;
    const std::string t = arg.substr(0, colon);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v) || v < 0 || v > kMaxScreenshotTime) return false;
    out = {v, arg.substr(colon + 1)};
    return true;
}

// Runs the game; returns the process exit code (0, 1 when a screenshot or a recorded frame
// could not be written, 2 for bad options, no display or a platform that does not start).
int RunDesktop(const DesktopOptions& o);

}  // namespace eng::sdl
