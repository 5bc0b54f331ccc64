// catseesaw: the game on the desktop, and the headless runner (--headless).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "Runner.h"
#include "engine/platform/Log.h"
#include "scenes/Ads.h"
#include "scenes/GameContent.h"

#ifdef CATS_HAVE_SDL
#include "engine/backends/sdl/Desktop.h"
#endif

int main(int argc, char** argv) {
    LaunchOptions o;
    CLI::App app{"猫咪翘翘板 (catseesaw)"};
    app.add_flag("--headless", o.headless, "Run without a window on a simulated clock");
    app.add_flag("--offscreen", o.offscreen, "Draw into an offscreen surface (no display needed)");
    app.add_option("--scene", o.scene, "Scene to start with");
    app.add_option("--seed", o.seed, "Seed of the random generator");
    app.add_option("--seconds", o.seconds, "Run this many seconds of host time, then quit")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", o.dataDir, "Folder for the player's data");
    app.add_option("--script", o.script, "JSON lines of scripted input");
    app.add_option("--trace", o.trace, "Write the trace to FILE, or - for standard output");
    app.add_flag("--fast-boot", o.fastBoot, "Shorten the boot wait (development)");
    app.add_flag("--list-templates", o.listTemplates, "Print every registered template and exit");
    app.add_option("--screenshot", o.screenshots, "T:FILE - write a PNG of the frame at host time T (repeatable)");
    app.add_option("--font", o.font, "Font file for the Chinese texts");
    app.add_option("--width", o.width, "Window width in pixels");
    app.add_option("--height", o.height, "Window height in pixels");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string msg = e.what();
        std::cerr << "catseesaw: " << msg << "\n";
        return 2;
    }

    game::RegisterGameContent();
    if (o.listTemplates) return ListTemplates();
    if (o.headless) return RunHeadless(o);
#ifdef CATS_HAVE_SDL
    eng::Log::SetEcho(true);
    eng::sdl::DesktopOptions d;
    d.scene = o.scene.empty() ? game::FirstSceneName() : o.scene;
    if (app.count("--seed") > 0) d.seed = o.seed;  // otherwise a windowed game differs every run
    d.seconds = o.seconds;
    d.dataDir = o.dataDir;
    d.fastBoot = o.fastBoot;
    d.offscreen = o.offscreen;
    d.screenshots = o.screenshots;
    d.font = o.font;
    d.width = o.width;
    d.height = o.height;
    // A window runs the advertising platform on its own thread as an outside SDK would; the
    // offscreen mode keeps it on the game's clock so that its screenshots repeat.
    game::UseLocalAdPlatform(!o.offscreen);
    return eng::sdl::RunDesktop(d);
#else
    std::cerr << "catseesaw: this build has no desktop window; use --headless\n";
    return 2;
#endif
}
