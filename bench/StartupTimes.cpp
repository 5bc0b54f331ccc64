// Start-up times of the game, each as a ratio to the floor program (SdlFloor) measured in the
// same run: the wall time from starting a process to its exit, the best of several runs of
// each (the least disturbed by other work on a shared machine), the runs of all commands
// interleaved so that a busy spell hits them alike.
//
//   StartupTimes [runs]    (default 15)
//
// Each game command plays one frame and quits, so its time is the start to the first frame
// (plus a quick teardown): the default boot and the Play scene offscreen, the Play scene
// headless to its first trace line, and --list-templates, which opens no scene.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double RunOnce(const std::vector<std::string>& args) {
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
    waitpid(pid, &status, 0);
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
    std::vector<Command> cmds{
        {"floor (SdlFloor)", {floorProgram}, 0, {}},
        {"boot, offscreen, first frame",
         {game, "--offscreen", "--seconds", "0.01", "--data-dir", data}, 3.0, {}},
        {"--scene Play, offscreen, first frame",
         {game, "--offscreen", "--scene", "Play", "--seconds", "0.01", "--data-dir", data}, 3.0, {}},
        {"--scene Play, headless, first trace line",
         {game, "--headless", "--scene", "Play", "--seconds", "0.01", "--data-dir", data, "--trace", "/dev/null"},
         2.0, {}},
        {"--list-templates", {game, "--list-templates"}, 1.5, {}},
    };
    for (int i = 0; i < runs; ++i)
        for (auto& c : cmds) c.times.push_back(RunOnce(c.args));
    const double floorBest = *std::min_element(cmds[0].times.begin(), cmds[0].times.end());
    bool ok = true;
    std::printf("%-42s %9s %9s %7s %6s\n", "start", "best ms", "median", "ratio", "limit");
    for (auto& c : cmds) {
        std::sort(c.times.begin(), c.times.end());
        const double best = c.times.front(), median = c.times[c.times.size() / 2];
        const double ratio = best / floorBest;
        const bool within = c.limit <= 0 || ratio <= c.limit;
        ok = ok && within;
        std::printf("%-42s %9.1f %9.1f %7.2f %6s%s\n", c.name, best * 1e3, median * 1e3, ratio,
                    c.limit > 0 ? (std::to_string(c.limit).substr(0, 3) + "x").c_str() : "-",
                    within ? "" : "  OVER");
    }
    return ok ? 0 : 1;
}
