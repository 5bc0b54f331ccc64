// catseesaw-balance: plays chosen levels x seeds x scripted players on the headless host and
// tells how fair the levels are. Each trial is a player sitting down at a level with a fresh
// save: up to three attempts in a row (the game eases after failures), each up to a time cap.
// Prints a table per level and player, writes every trial as JSON and draws the pass rate over
// the levels, one line per player, as a PNG.
//
// The engine's facades (time, input, the current world) are one per process, so trials run in
// forked workers, as many at once as the cores this process may run on; each writes its result to a file
// of its own and the parent gathers them. Same options, same binary: the same table.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/ToolMain.h"
#include "engine/platform/Log.h"
#include "scenes/Ads.h"
#include "scenes/GameContent.h"
#include "tools/Trial.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// "1-10,13,17" -> 1..10, 13, 17; empty on a malformed list.
std::vector<int> ParseLevels(const std::string& text) {
    // The caller takes an empty result as a bad list, so a refused part drops the levels already
    // read from the parts before it as well.
    std::vector<int> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        if (part.empty()) return {};
        // std::stoi throws both on text with no number and on one too large for an int. The catch
        // below turns either into the empty result, so "x", "5-" and "99999999999" end the same
        // way.
        try {
            size_t used = 0;
            const int a = std::stoi(part, &used);
            int b = a;
            // used is how many characters std::stoi took. For "12-15" it is 2, part[2] is the dash
            // and b becomes 15; for "7" the whole part is used up and b stays equal to a, a range
            // of one level.
            if (used < part.size()) {
                if (part[used] != '-') return {};
                b = std::stoi(part.substr(used + 1));
            }
            // Levels count from 1, a range may not run backwards ("9-3" is refused), and the upper
            // bound also limits how many levels one part can add.
            if (a < 1 || b < a || b > 10000) return {};
            for (int i = a; i <= b; ++i) out.push_back(i);
        } catch (const std::exception&) {
            return {};
        }
    }
    // Parts may overlap and come in any order: "3,1-4" becomes 1, 2, 3, 4. Without the removal of
    // duplicates level 3 would be played twice and both plays would land in one table row. The
    // order is also the chart's order from left to right.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The form in which a worker hands its trial to the parent, and the same form the JSON file keeps.
// Summarise reads these keys by name and compares "end" with "pass", "fail" and "cap", so a key or
// an end name changed here must change there too.
json ToJson(const TrialResult& r) {
    // Made an array explicitly, so that a trial without attempts is written as [] and not as null.
    json a = json::array();
    for (const auto& x : r.attempts)
        a.push_back({{"end", AttemptResult::Name(x.end)},
                     {"seconds", x.seconds},
                     {"matches", x.matches},
                     {"spilled", x.spilled},
                     {"warnings", x.warnings},
                     {"falseWarnings", x.falseWarnings},
                     {"failBefore", x.failBefore}});
    return {{"level", r.level}, {"seed", r.seed}, {"player", r.player}, {"attempts", a}};
}

// Takes its values by copy because it sorts them. An even count gives the mean of the two middle
// values: 10, 30, 50, 90 gives 40. With no values it returns -1, which the table prints as a dash
// for the median time to pass.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One line of the table: one player on one level. trials, passFirst and passWithin count trials,
// while attempts, fails, caps and the warnings are summed over the attempts of those trials.
// trials holds just the ones that finished, so it can be lower than --seeds.
struct Row {
    int level = 0;
    std::string player;
    int trials = 0, passFirst = 0, passWithin = 0;
    double medianPass = -1;  // seconds to pass, over the trials that passed
    int attempts = 0, fails = 0, caps = 0;
    // Both are taken over single attempts, not over trials.
    double medianMatches = 0, meanSpilled = 0;
    int warnings = 0, falseWarnings = 0;
};

// Folds the trials of one level and player into a row. The caller has already picked the matching
// trials; nothing here checks their level or player. An empty list is allowed and leaves the
// counts at 0.
Row Summarise(int level, const std::string& player, const std::vector<json>& trials) {
    Row row;
    row.level = level;
    row.player = player;
    std::vector<double> toPass, matches;
    double spilled = 0;
    for (const auto& t : trials) {
        ++row.trials;
        const auto& at = t["attempts"];
        bool passed = false;
        // Time is summed over the attempts of the trial, so a pass is charged for the failures
        // before it. Failing after 100 s and then passing in 80 s puts 180 in toPass and raises
        // passWithin but not passFirst.
        double secs = 0;
        for (size_t k = 0; k < at.size(); ++k) {
            const auto& a = at[k];
            ++row.attempts;
            secs += a["seconds"].get<double>();
            const std::string end = a["end"];
            if (end == "pass") {
                passed = true;
                if (k == 0) ++row.passFirst;
            }
            // The comparison adds 1 or 0.
            row.fails += end == "fail";
            row.caps += end == "cap";
            matches.push_back(a["matches"].get<double>());
            spilled += a["spilled"].get<double>();
            row.warnings += a["warnings"].get<int>();
            row.falseWarnings += a["falseWarnings"].get<int>();
        }
        // The time of a trial without a pass is left out of the median, so medianPass must be read
        // beside passWithin: a low median may come from a few lucky trials.
        if (passed) {
            ++row.passWithin;
            toPass.push_back(secs);
        }
    }
    row.medianPass = Median(toPass);
    row.medianMatches = Median(matches);
    // Guards the division when no trial of this level and player finished.
    row.meanSpilled = row.attempts ? spilled / row.attempts : 0;
    return row;
}

// The table's row in the JSON file. medianSecondsToPass is -1 here when no trial passed; the dash
// exists in the printed table alone.
json ToJson(const Row& r) {
    return {{"level", r.level},
            {"player", r.player},
            {"trials", r.trials},
            {"passFirst", r.passFirst},
            {"passWithin", r.passWithin},
            {"medianSecondsToPass", r.medianPass},
            {"attempts", r.attempts},
            {"fails", r.fails},
            {"caps", r.caps},
            {"medianMatches", r.medianMatches},
            {"meanSpilled", r.meanSpilled},
            {"warnings", r.warnings},
            {"falseWarnings", r.falseWarnings}};
}

// The cores this process may run on (taskset, a container's cpuset), not the machine's count:
// more workers than that only queue for the same cores.
int UsableCores() {
    // The first argument 0 asks about the caller itself. The call can fail, for example where the
    // kernel's mask is larger than cpu_set_t, and then the count falls back to the standard
    // library's, which may be 0 when unknown; hence the floor of 1.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Whether path can be written, asked before a sweep of many minutes rather than after it. A
// file made only to ask is removed again; an existing one is left as it is until the end.
bool CanWrite(const std::string& path, std::string& why) {
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) {
        why = "is a folder";
        return false;
    }
    // A bare file name has an empty parent path and means the current folder, so it skips the
    // folder check.
    const fs::path parent = p.parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        why = "its folder " + parent.string() + " does not exist";
        return false;
    }
    // Must be asked before the probe, since opening the probe creates a file that is not there
    // yet.
    const bool existed = fs::exists(p, ec);
    {
        // Append mode opens an existing file without emptying it. The block around the probe
        // closes it before the file is removed below.
        std::ofstream probe(path, std::ios::app);
        if (!probe) {
            why = "cannot be opened for writing";
            return false;
        }
    }
    if (!existed) fs::remove(p, ec);
    return true;
}

// Returns the first candidate that exists, the wanted font ahead of the usual system ones. A
// wanted font that does not exist is passed over without a message, and with none found the result
// is empty, which makes DrawChart leave out its labels.
std::string FindFont(const std::string& wanted) {
    std::vector<std::string> candidates;
    if (!wanted.empty()) candidates.push_back(wanted);
    for (const char* c :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
          "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
          "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"})
        candidates.push_back(c);
    for (const auto& c : candidates)
        if (fs::exists(c)) return c;
    return {};
}

// The pass rate (within the attempts) over the levels, one line per player.
bool DrawChart(const std::string& path, const std::vector<int>& levels,
               const std::vector<std::string>& players,
               const std::map<std::pair<int, std::string>, Row>& rows, const std::string& caption,
               const std::string& font) {
    // Picture size and margins in pixels. The plot itself is 950 by 490; the wide right margin
    // holds the legend and the bottom one the level numbers and the caption.
    constexpr int W = 1200, H = 620, L = 80, R = 170, T = 60, B = 70;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Draws into a surface in memory, so no window is opened. The renderer works on s and has to
    // be destroyed before s is freed.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return false;
    }
    TTF_Font* f = nullptr;
    TTF_Font* small = nullptr;
    const std::string fontPath = FindFont(font);
    // Fonts are optional: if none is found or one does not open, its pointer stays null, text()
    // returns at once for it, and the grid and the lines are still drawn.
    if (!fontPath.empty() && TTF_Init() == 0) {
        f = TTF_OpenFont(fontPath.c_str(), 20);
        small = TTF_OpenFont(fontPath.c_str(), 14);
    }
    // Draws t with y at its middle. align says what x is: 0 the left edge, 1 the centre, 2 the
    // right edge. The texture and its surface live for one call.
    auto text = [&](TTF_Font* font, const std::string& t, int x, int y, SDL_Color c, int align) {
        if (!font || t.empty()) return;
        SDL_Surface* ts = TTF_RenderUTF8_Blended(font, t.c_str(), c);
        if (!ts) return;
        SDL_Texture* tx = SDL_CreateTextureFromSurface(r, ts);
        SDL_Rect d{align == 0 ? x : align == 1 ? x - ts->w / 2 : x - ts->w, y - ts->h / 2, ts->w, ts->h};
        SDL_RenderCopy(r, tx, nullptr, &d);
        SDL_DestroyTexture(tx);
        SDL_FreeSurface(ts);
    };
    SDL_SetRenderDrawColor(r, 255, 252, 245, 255);
    SDL_RenderClear(r);
    const int pw = W - L - R, ph = H - T - B;
    const SDL_Color ink{74, 46, 41, 255}, grey{150, 140, 130, 255};
    // Grid every 20 %.
    for (int p = 0; p <= 100; p += 20) {
        // The y axis of the screen points down, so the rate is taken off the bottom edge: 60 %
        // gives 550 - 294 = 256.
        const int y = T + ph - ph * p / 100;
        SDL_SetRenderDrawColor(r, 225, 218, 205, 255);
        SDL_RenderDrawLine(r, L, y, L + pw, y);
        text(small, std::to_string(p) + " %", L - 8, y, grey, 2);
    }
    const int n = static_cast<int>(levels.size());
    // Spreads the levels evenly by their place in the list, not by their number, so 1, 2, 50 have
    // equal gaps. A single level goes to the middle, which also avoids dividing by 0.
    auto xAt = [&](int i) { return n <= 1 ? L + pw / 2 : L + pw * i / (n - 1); };
    // Thins the labels to about thirty. With 60 levels every is 2: places 0 to 56 get a label in
    // steps of two, 58 is skipped as too near the end, and 59, the last, gets its own.
    const int every = std::max(1, n / 30);
    for (int i = 0; i < n; ++i)
        if ((i % every == 0 && n - 1 - i >= every) || i == n - 1)  // the last label never overlaps
            text(small, std::to_string(levels[i]), xAt(i), T + ph + 14, grey, 1);
    SDL_SetRenderDrawColor(r, 74, 46, 41, 255);
    SDL_RenderDrawLine(r, L, T, L, T + ph);
    SDL_RenderDrawLine(r, L, T + ph, L + pw, T + ph);
    text(f, "pass rate within the attempts, by level", L, T - 30, ink, 0);
    text(small, caption, L, H - 22, grey, 0);
    text(small, "level", L + pw / 2, T + ph + 36, grey, 1);
    const SDL_Color colours[] = {
        {160, 160, 160, 255}, {230, 126, 34, 255}, {41, 128, 185, 255}, {39, 174, 96, 255}};
    for (size_t k = 0; k < players.size(); ++k) {
        // The colours repeat from the fifth player on.
        const SDL_Color c = colours[k % 4];
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        int px = -1, py = -1;
        for (int i = 0; i < n; ++i) {
            auto it = rows.find({levels[i], players[k]});
            // A level without finished trials gets no dot, and the test also guards the division
            // below. px and py keep the last dot, so the line runs straight across the gap.
            if (it == rows.end() || it->second.trials == 0) continue;
            const int x = xAt(i), y = T + ph - ph * it->second.passWithin / it->second.trials;
            // Three copies shifted down and three shifted sideways make the line thick at any
            // slope: the first set widens flat pieces, the second steep ones.
            if (px >= 0)
                for (int d = -1; d <= 1; ++d) {
                    SDL_RenderDrawLine(r, px, py + d, x, y + d);
                    SDL_RenderDrawLine(r, px + d, py, x + d, y);
                }
            SDL_Rect dot{x - 3, y - 3, 7, 7};
            SDL_RenderFillRect(r, &dot);
            px = x, py = y;
        }
        const int ly = T + 20 + static_cast<int>(k) * 28;
        SDL_Rect sw{W - R + 20, ly - 3, 26, 6};
        SDL_RenderFillRect(r, &sw);
        text(f, players[k], W - R + 54, ly, ink, 0);
    }
    // The renderer may queue its drawing; presenting makes it reach the surface before the surface
    // is saved.
    SDL_RenderPresent(r);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (small) TTF_CloseFont(small);
    if (f) TTF_CloseFont(f);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

// Checks every option first, then plays the trials in forked workers, then prints the table and
// writes the files from the results gathered in memory. Returns 0 when all trials finished, 1 when
// some did not or the work folder could not be made, and 2 for a bad option or an output that
// cannot be written.
static int Run(int argc, char** argv) {
    std::string levelText = "1-60";
    int seeds = 20;
    uint64_t firstSeed = 1;
    std::vector<std::string> players = Player::Names();
    TrialOptions to;
    int jobs = UsableCores();
    std::string jsonPath, chartPath, font, replaysPath;
    CLI::App app{"catseesaw-balance: scripted players on the levels, a table of how they fare"};
    app.add_option("--levels", levelText, "Levels to play, e.g. 1-10,13,17 (default 1-60)");
    app.add_option("--seeds", seeds, "Seeds per level and player (default 20)")->check(CLI::Range(1, 10000));
    app.add_option("--first-seed", firstSeed, "First seed (default 1)");
    app.add_option("--players", players, "Players: idle, tilt, planner, human (default all)")->delimiter(',');
    app.add_option("--cap", to.capSeconds, "Seconds of game time per attempt (default 600)")
        ->check(CLI::Range(1.0, 36000.0));
    app.add_option("--attempts", to.attempts, "Attempts in a row per trial (default 3)")
        ->check(CLI::Range(1, 20));
    app.add_option("--jobs", jobs, "Trials at once (default: the cores this process may use)")
        ->check(CLI::Range(1, 512));
    // A reference into to, so the parser writes these settings straight into the options that each
    // worker passes to RunTrial.
    HumanSettings& human = to.human;
    app.add_option("--human-looks", human.looksPerSecond,
                   "The human player's looks at the screen a second (default 4)")
        ->check(CLI::Range(0.5, 60.0));
    app.add_option("--human-delay", human.delaySeconds,
                   "Its seconds from a look to the finger's answer (default 0.25)")
        ->check(CLI::Range(0.0, 2.0));
    app.add_option("--human-speed", human.fingerSpeed,
                   "Its finger's top speed, world units a second (default 12)")
        ->check(CLI::Range(1.0, 200.0));
    app.add_option("--human-aim", human.aimError, "Its aim's spread, world units (default 0.3)")
        ->check(CLI::Range(0.0, 3.0));
    app.add_option("--json", jsonPath, "Write every trial and the table as JSON to FILE");
    app.add_option("--chart", chartPath, "Draw the pass rate over the levels as a PNG to FILE");
    app.add_option("--font", font, "Font for the chart's labels");
    app.add_option("--replays", replaysPath,
                   "Keep the attempt records of every trial not passed on its first attempt in DIR");
    // CallForHelp is itself a kind of ParseError, so it has to be caught first; the other way
    // round --help would end as an error with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "catseesaw-balance: " << e.what() << "\n";
        return 2;
    }

    const std::vector<int> levels = ParseLevels(levelText);
    if (levels.empty()) {
        std::cerr << "catseesaw-balance: bad --levels '" << levelText << "'\n";
        return 2;
    }
    // The player made here is dropped at once; it serves to find an unknown name before any trial
    // starts.
    for (const auto& p : players)
        if (!Player::Make(p)) {
            std::cerr << "catseesaw-balance: unknown player '" << p << "'\n";
            return 2;
        }

    for (const std::string* path : {&jsonPath, &chartPath}) {
        std::string why;
        if (!path->empty() && !CanWrite(*path, why)) {
            std::cerr << "catseesaw-balance: cannot write " << *path << ": " << why << "\n";
            return 2;
        }
    }

    if (!replaysPath.empty()) {
        std::error_code ec;
        fs::create_directories(replaysPath, ec);
        // The folder's existence decides, not the error code of the call before, so a folder that
        // was already there is as good as a new one.
        if (!fs::is_directory(replaysPath, ec)) {
            std::cerr << "catseesaw-balance: cannot write " << replaysPath << ": not a folder it can make\n";
            return 2;
        }
    }

    // Done once in the parent and before the first fork, so that each worker starts with a copy of
    // what these calls set up.
    game::RegisterGameContent();
    game::UseLocalAdPlatform(false);
    eng::Log::SetEcho(false);

    // mkdtemp writes the name it chose over the X's, so this must be an array that can be changed.
    // Each run gets its own folder, and two runs side by side do not mix their trial files.
    char tmpl[] = "/tmp/cats-balance-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        std::cerr << "catseesaw-balance: cannot make a work folder\n";
        return 1;
    }
    const fs::path work = tmpl;

    struct Job {
        int level;
        std::string player;
        uint64_t seed;
    };
    // The position in this list is a trial's identity: it names the work files and indexes results
    // and got. Seeds count up from --first-seed, so 101 with 20 seeds plays 101 to 120.
    std::vector<Job> all;
    for (int l : levels)
        for (const auto& p : players)
            for (int s = 0; s < seeds; ++s) all.push_back({l, p, firstSeed + static_cast<uint64_t>(s)});

    std::cerr << fmt::format("{} trials, {} at a time\n", all.size(), jobs);
    // Leaves nothing waiting in stdout's buffer that a fork would copy into a worker.
    std::fflush(stdout);
    // Maps a worker's process id to its trial's index. Workers end in any order, but results are
    // stored by index, so the order of finishing does not reach the table or the JSON.
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    std::vector<json> results(all.size());
    std::vector<bool> got(all.size(), false);
    // Collects one ended worker and returns false if there was none to collect. A trial counts as
    // got only if its worker exited normally with 0 and its file parses. Otherwise it is reported,
    // still counted as done, and left out of the table.
    auto reap = [&](bool block) {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, block ? 0 : WNOHANG);
        if (pid <= 0) return false;
        auto it = running.find(pid);
        if (it == running.end()) return true;
        const size_t i = it->second;
        running.erase(it);
        std::ifstream in(work / fmt::format("trial{}.json", i));
        try {
            if (in && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                in >> results[i];
                got[i] = true;
            }
        } catch (const std::exception&) {
        }
        if (!got[i])
            std::cerr << fmt::format("catseesaw-balance: level {} {} seed {} did not finish\n", all[i].level,
                                     all[i].player, all[i].seed);
        ++done;
        if (done % 50 == 0 || done == all.size())
            std::cerr << fmt::format("\r{} of {} trials", done, all.size());
        return true;
    };
    // Keeps up to jobs workers running: fill the free places, then wait for one worker to end
    // before filling again.
    while (next < all.size() || !running.empty()) {
        while (next < all.size() && static_cast<int>(running.size()) < jobs) {
            const pid_t pid = ::fork();
            // A failed fork is not final. As long as other workers run, the loop waits for one to
            // end and then tries the same trial again.
            if (pid < 0) break;
            if (pid == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a stopped run leaves no workers behind
                // The parent may have ended before the line above took effect, and then no signal
                // would come. A worker already handed over to process 1 stops here.
                if (::getppid() == 1) std::_Exit(1);
                // next is the worker's own copy from the moment of the fork; the parent moves its
                // copy on only afterwards, so it still names this worker's trial.
                const Job& j = all[next];
                const fs::path dir = work / fmt::format("data{}", next);
                // Each trial has a data folder to itself, so no save carries over from one trial
                // to another. An exception here or in RunTrial ends in RunTool with code 2, which
                // the parent sees as a trial that did not finish.
                fs::create_directories(dir);
                const TrialResult r = RunTrial(dir.string(), j.level, j.seed, j.player, to);
                // The records of a trial that went wrong, to be watched with --replay: the
                // last attempt's record carries the attempts before it.
                if (!replaysPath.empty() && !r.passedFirst()) {
                    std::error_code ec;
                    const fs::path keep =
                        fs::path(replaysPath) / fmt::format("level{}-{}-seed{}", j.level, j.player, j.seed);
                    fs::create_directories(keep, ec);
                    // Errors go into ec and are dropped: a record that cannot be kept does not
                    // cost the trial its result.
                    fs::copy(dir / "Replays", keep,
                             fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
                }
                std::ofstream out(work / fmt::format("trial{}.json", next));
                out << ToJson(r).dump();
                // _Exit runs no destructors, so the file has to be closed by hand or its last
                // bytes would be lost. A failed write or close shows in out and becomes exit code
                // 1.
                out.close();
                std::_Exit(out ? 0 : 1);
            }
            running[pid] = next++;
        }
        // No worker is left and none could be started. Without this the loop would spin, since
        // reap would have nothing to wait for. Trials never started stay false in got and lead to
        // exit code 1.
        if (running.empty()) break;
        reap(true);
    }
    std::cerr << "\n";
    // Every worker has been collected by now and its result is in memory, so the work files are no
    // longer needed.
    fs::remove_all(work);

    // The table: one line per level and player.
    std::map<std::pair<int, std::string>, Row> rows;
    json table = json::array();
    std::cout << fmt::format("{:>5} {:<8} {:>6} {:>6} {:>9} {:>5} {:>5} {:>7} {:>7} {:>6}\n", "level",
                             "player", "first", "within", "median s", "fails", "caps", "matches", "spilled",
                             "warn");
    for (int l : levels) {
        for (const auto& p : players) {
            std::vector<json> mine;
            for (size_t i = 0; i < all.size(); ++i)
                if (got[i] && all[i].level == l && all[i].player == p) mine.push_back(results[i]);
            // mine may be empty if no trial of this pair finished; the row is still kept, with 0
            // trials, and DrawChart skips it.
            const Row row = Summarise(l, p, mine);
            rows[{l, p}] = row;
            table.push_back(ToJson(row));
            std::cout << fmt::format(
                "{:>5} {:<8} {:>3}/{:<2} {:>3}/{:<2} {:>9} {:>5} {:>5} {:>7.1f} {:>7.1f} {:>3}/{:<2}\n", l, p,
                row.passFirst, row.trials, row.passWithin, row.trials,
                row.medianPass < 0 ? std::string("-") : fmt::format("{:.0f}", row.medianPass), row.fails,
                row.caps, row.medianMatches, row.meanSpilled, row.falseWarnings, row.warnings);
        }
    }
    std::cout << fmt::format(
        "first, within: passes on the first attempt and within {}; median s: game seconds to the "
        "pass over all attempts; fails, caps: attempts ended by the fail zone and by the {:.0f} s "
        "cap; matches: median per attempt; spilled: pieces off the plank per attempt; warn: false "
        "warnings / warnings\n",
        to.attempts, to.capSeconds);
    // The main options as a command line, used both as the chart's caption and as "command" in the
    // JSON. --first-seed appears only when it differs from the default 1.
    const std::string caption =
        fmt::format("catseesaw-balance --levels {} --seeds {}{} --cap {:.0f} --attempts {}", levelText, seeds,
                    firstSeed == 1 ? std::string() : fmt::format(" --first-seed {}", firstSeed),
                    to.capSeconds, to.attempts);
    if (!jsonPath.empty()) {
        json trials = json::array();
        for (size_t i = 0; i < all.size(); ++i)
            if (got[i]) trials.push_back(results[i]);
        std::ofstream out(jsonPath);
        out << json{{"command", caption}, {"table", table}, {"trials", trials}}.dump(1) << "\n";
        // Closed before the test, so that an error met while flushing the last bytes is noticed
        // too.
        out.close();
        if (!out) {
            std::cerr << "catseesaw-balance: cannot write " << jsonPath << "\n";
            return 2;
        }
        std::cout << fmt::format("wrote {} (the table and {} trials as JSON)\n", jsonPath, trials.size());
    }
    if (!chartPath.empty()) {
        if (!DrawChart(chartPath, levels, players, rows, caption, font)) {
            std::cerr << "catseesaw-balance: cannot draw " << chartPath << ": " << SDL_GetError() << "\n";
            return 2;
        }
        std::cout << fmt::format("wrote {} (the pass rate over {} levels, {} players, as PNG)\n", chartPath,
                                 levels.size(), players.size());
    }
    // The table and the files above are written even when some trials are missing; the exit code 1
    // is how a script learns that they are incomplete.
    return std::count(got.begin(), got.end(), false) ? 1 : 0;
}

int main(int argc, char** argv) {
    return RunTool("catseesaw-balance", Run, argc, argv);
}
