// Start-up times of the game, each as a ratio to the floor program (SdlFloor) measured in the
// same run: the wall time from starting a process to its exit, the best of several runs of
// each (the least disturbed by other work on a shared machine), the runs of all commands
// interleaved so that a busy spell hits them alike.
//
//   StartupTimes [runs]    (default 15)
//
// Each game command plays one frame and quits, so its time is the start to the first frame
// (plus a quick teardown): the default boot and the Play scene offscreen, the Play scene
// headless to its first trace line, and --list-templates, which opens no scene. The offscreen
// starts keep their data folder, and with it the pictures rasterised by the first run (as a
// player's second start does); the cold boot clears them before every run, for comparison.
//
// Then, also best of the runs: a whole 120-second headless level 30 with the tilting script,
// start-up included, as simulated seconds per wall second; and the peak resident memory of
// the Play scene and the Gallery played offscreen for 5 seconds at 1260 x 2844, and of that
// level 30 drawn offscreen at 1260 x 2844 to its end (its result panel open for the last 40 s).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

long gPeakKiB = 0;  // resident peak of the last run

double RunOnce(const std::vector<std::string>& args) {
    std::fflush(stdout);  // or the child's copy of the buffer is written out again
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage use {};
    wait4(pid, &status, 0, &use);
    gPeakKiB = use.ru_maxrss;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "StartupTimes: %s failed (status %d)\n", args[0].c_str(), status);
        std::exit(1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string game = CATS_GAME_BINARY, floorProgram = CATS_FLOOR_BINARY;
    const std::string data = "/tmp/catseesaw-startup-data";
    struct Command {
        const char* name;
        std::vector<std::string> args;
        double limit;  // the most the ratio to the floor may be
        std::vector<double> times;
    };
    const std::string cold = "/tmp/catseesaw-startup-cold";
    std::vector<Command> cmds{
        {"floor (SdlFloor)", {floorProgram}, 0, {}},
        {"boot, offscreen, first frame",
         {game, "--offscreen", "--seconds", "0.01", "--data-dir", data}, 3.0, {}},
        {"--scene Play, offscreen, first frame",
         {game, "--offscreen", "--scene", "Play", "--seconds", "0.01", "--data-dir", data}, 3.0, {}},
        {"--scene Play, headless, first trace line",
         {game, "--headless", "--scene", "Play", "--seconds", "0.01", "--data-dir", data, "--trace", "/dev/null"},
         1.1, {}},
        {"--list-templates", {game, "--list-templates"}, 1.5, {}},
        {"boot, offscreen, first frame, no pictures kept",
         {game, "--offscreen", "--seconds", "0.01", "--data-dir", cold}, 0, {}},
    };
    std::error_code ec;
    for (int i = 0; i < runs; ++i)
        for (auto& c : cmds) {
            if (c.limit == 0 && c.args.size() > 1) std::filesystem::remove_all(cold, ec);
            c.times.push_back(RunOnce(c.args));
        }
    const double floorBest = *std::min_element(cmds[0].times.begin(), cmds[0].times.end());
    bool ok = true;
    std::printf("%-48s %9s %9s %7s %6s\n", "start", "best ms", "median", "ratio", "limit");
    for (auto& c : cmds) {
        std::sort(c.times.begin(), c.times.end());
        const double best = c.times.front(), median = c.times[c.times.size() / 2];
        const double ratio = best / floorBest;
        const bool within = c.limit <= 0 || ratio <= c.limit;
        ok = ok && within;
        std::printf("%-48s %9.1f %9.1f %7.2f %6s%s\n", c.name, best * 1e3, median * 1e3, ratio,
                    c.limit > 0 ? (std::to_string(c.limit).substr(0, 3) + "x").c_str() : "-",
                    within ? "" : "  OVER");
    }

    // Level 30 from a save made for it: a first short run writes the save, whose level is
    // then set to 30; every timed run starts from that same file.
    const std::string level = "/tmp/catseesaw-startup-level30";
    std::filesystem::remove_all(level, ec);
    RunOnce({game, "--headless", "--scene", "Play", "--seconds", "0.5", "--data-dir", level});
    const std::string saveFile = level + "/Save/catseesaw.json";
    std::stringstream text;
    text << std::ifstream(saveFile).rdbuf();
    std::string save = text.str();
    const size_t at = save.find("\"level\":");
    const size_t from = at == std::string::npos ? at : save.find_first_of("0123456789", at);
    if (from == std::string::npos) {
        std::fprintf(stderr, "StartupTimes: no level in %s\n", saveFile.c_str());
        return 1;
    }
    save.replace(from, save.find_first_not_of("0123456789", from) - from, "30");
    double bestRun = 1e9;
    for (int i = 0; i < std::max(3, runs / 3); ++i) {
        std::ofstream(saveFile, std::ios::trunc) << save;
        bestRun = std::min(bestRun, RunOnce({game, "--headless", "--scene", "Play", "--seed", "1", "--seconds", "120",
                                             "--data-dir", level, "--script", CATS_TILT_SCRIPT, "--trace", "/dev/null"}));
    }
    const double speed = 120.0 / bestRun;
    constexpr double kLeastSpeed = 1200;
    ok = ok && speed >= kLeastSpeed;
    std::printf("\n%-48s %9.1f ms  %.0fx real time (at least %.0fx)%s\n",
                "level 30, 120 s, tilting script, headless", bestRun * 1e3, speed, kLeastSpeed,
                speed >= kLeastSpeed ? "" : "  OVER");

    // The same level drawn at 1260 x 2844 to its end (it fails and its result panel shows for
    // the rest of the 120 s): the peak resident memory of the whole run, once.
    {
        std::ofstream(saveFile, std::ios::trunc) << save;
        RunOnce({game, "--offscreen", "--scene", "Play", "--seed", "1", "--seconds", "120", "--width", "1260",
                 "--height", "2844", "--data-dir", level, "--script", CATS_TILT_SCRIPT});
        const double mb = static_cast<double>(gPeakKiB) * 1024.0 / 1e6;
        ok = ok && mb <= 80;
        std::printf("%-48s %9.1f MB resident at most (at most 80 MB)%s\n",
                    "level 30, 120 s, offscreen, 1260 x 2844", mb, mb <= 80 ? "" : "  OVER");
    }

    // Peak resident memory: the least of the runs' peaks (the program's own need).
    for (const char* scene : {"Play", "Gallery"}) {
        long least = 0;
        for (int i = 0; i < std::max(2, runs / 5); ++i) {
            RunOnce({game, "--offscreen", "--scene", scene, "--width", "1260", "--height", "2844", "--seconds", "5",
                     "--data-dir", data});
            least = least == 0 ? gPeakKiB : std::min(least, gPeakKiB);
        }
        const double mb = static_cast<double>(least) * 1024.0 / 1e6;
        ok = ok && mb <= 80;
        std::printf("%-48s %9.1f MB resident at most (at most 80 MB)%s\n",
                    (std::string("--scene ") + scene + ", offscreen, 1260 x 2844").c_str(), mb, mb <= 80 ? "" : "  OVER");
    }
    return ok ? 0 : 1;
}
