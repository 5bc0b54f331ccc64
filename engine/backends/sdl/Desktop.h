#pragma once
// The desktop host: the game in a window (or offscreen on a surface), driving Engine::RunFrame.
//
// Windowed: a resizable portrait window of the design aspect, real time, frames paced to
// Application::targetFrameRate(), mouse and touch screen as fingers, Escape as back, sound
// through SDL_mixer. Ends on window close or Application::Quit().
// Offscreen: no window and no display (a software renderer draws into a surface), frames on a
// simulated clock like the headless host (1 / targetFrameRate each, as fast as they go), silent.
// Screenshots ("T:FILE") are PNGs of the first frame that ends at or after host time T.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::sdl {

struct DesktopOptions {
    std::string scene;              // the scene to start with (required)
    std::optional<uint64_t> seed;   // none: a new seed each run when windowed, 1 offscreen
    std::optional<double> seconds;  // host time after which the game quits; none: until closed
                                    // (offscreen: until the last screenshot is written)
    std::string dataDir;            // empty: the platform default
    bool fastBoot = false;
    bool offscreen = false;
    std::vector<std::string> screenshots;  // "T:FILE"
    std::string font;                      // empty: the system's CJK font
    int width = 0, height = 0;             // pixels; 0: from the design aspect
    std::string title = "猫咪翘翘板";
};

// The design canvas the window keeps the shape of.
inline constexpr int kDesignWidth = 1260, kDesignHeight = 2844;

struct Screenshot {
    double time = 0;
    std::string file;
};
// Reads "T:FILE" (T seconds, not negative; FILE not empty). False on anything else.
bool ParseScreenshot(const std::string& arg, Screenshot& out);

// Runs the game; returns the process exit code (0, 1 when a screenshot could not be written,
// 2 for bad options or a platform that does not start).
int RunDesktop(const DesktopOptions& o);

}  // namespace eng::sdl
