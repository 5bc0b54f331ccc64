// Drawing with the software renderer (the offscreen mode and the slowest real target), each
// figure against a reference measured in the same run:
//   Pieces/1 over Pieces/0: 120 cats rocking with the plank they rest on, against the same
//     cats drawn unturned, at the design size.
//   PlayScene/W/H/L/0 over FullScreenCopy/W/H: a whole frame of the real Play scene at level L
//     (simulation and drawing) against one bare copy of a full-screen texture onto the frame.
//   PanelOverClosed/W/H: level 30's frame with the result panel open over the same frames
//     without it, the median of several rounds measured in turns, and the slowest frame as the
//     panel opens.
//   LabPieces/2000 over LabPieces/480: the Lab's field with 2000 pieces against 480.
// The ratios are printed after the table, with the most each may be (the Play scene's limits
// are 1.5 ms and 5 ms a frame, given as multiples of the copy's time in the same run).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/SceneControl/ResultPanel.h"
#include "bench/RatioReporter.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameContent.h"

namespace {

constexpr int kDesignW = 1260, kDesignH = 2844;

// An offscreen frame: a surface, its software renderer and the game's drawing caches.
struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::SpriteCache> sprites;
    std::unique_ptr<eng::sdl::TextRenderer> texts;
    std::unique_ptr<eng::sdl::SdlRenderer> drawer;

    Offscreen(int w, int h) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_Init(0);
        IMG_Init(IMG_INIT_PNG);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        eng::Screen::SetSize(w, h);
        sprites = std::make_unique<eng::sdl::SpriteCache>(renderer, eng::sdl::SpriteCache::FindAssetsDir());
        texts = std::make_unique<eng::sdl::TextRenderer>(renderer, "");
        drawer = std::make_unique<eng::sdl::SdlRenderer>(renderer, *sprites, *texts);
        drawer->SetKeepsFrame(true);  // as the offscreen host draws
    }
    ~Offscreen() {
        drawer.reset();
        texts.reset();
        sprites.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Flush() { SDL_RenderFlush(renderer); }
};

// Turns its object with the plank: a slow rock of +-8 degrees about the plank's middle.
class RockWithPlank : public eng::Behaviour {
    ENGINE_COMPONENT(RockWithPlank)
public:
    eng::Vector2 rest;  // position on the level plank
    bool turn = true;
    float t = 0;
    void Update() override {
        t += 1.0f / 60.0f;
        const float deg = 8.0f * std::sin(t * 1.3f);
        const float a = deg * eng::kDeg2Rad;
        const float c = std::cos(a), s = std::sin(a);
        transform().SetPosition(eng::Vector2{rest.x * c - rest.y * s, rest.x * s + rest.y * c - 4.0f});
        transform().SetRotation(turn ? deg : 0.0f);
    }
};

void BuildPieces(eng::World& w, bool turned) {
    auto& cam = w.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>().orthographicSize = 14;
    auto& plank = w.CreateGameObject("Plank");
    auto& ps = plank.AddComponent<eng::SpriteRenderer>();
    ps.sprite = "planks/plank00_plain.svg";
    ps.size = {11, 0.8f};
    plank.AddComponent<RockWithPlank>().rest = {0, 0};
    plank.GetComponent<RockWithPlank>()->turn = turned;
    static const char* kCats[] = {"cats/cat00_black.svg",  "cats/cat01_white.svg",  "cats/cat02_blue.svg",
                                  "cats/cat03_calico.svg", "cats/cat04_cheese.svg", "cats/cat05_golden.svg"};
    for (int i = 0; i < 120; ++i) {
        auto& g = w.CreateGameObject("Piece");
        auto& sr = g.AddComponent<eng::SpriteRenderer>();
        sr.sprite = kCats[i % 6];
        sr.size = {0.84f, 0.84f};
        sr.sortingOrder = 1;
        auto& r = g.AddComponent<RockWithPlank>();
        r.rest = {-4.6f + static_cast<float>(i % 12) * 0.84f, 0.8f + static_cast<float>(i / 12) * 0.8f};
        r.turn = turned;
        r.t = 0.01f * static_cast<float>(i % 7);  // a heap is never quite one rigid block
    }
}

void Pieces(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    Offscreen off(kDesignW, kDesignH);
    eng::SceneManager::Register("BenchPieces", [turned](eng::World& w) { BuildPieces(w, turned); });
    eng::HeadlessHost host({1, kDesignW, kDesignH});
    host.engine().SetRenderer(off.drawer.get());
    host.LoadScene("BenchPieces");
    for (int i = 0; i < 300; ++i) host.Step();  // one whole rock: every cache filled
    for (auto _ : state) {
        host.Step();
        off.Flush();
    }
    state.SetLabel(turned ? "rocking" : "unturned");
    host.engine().SetRenderer(nullptr);
}

void FullScreenCopy(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Offscreen off(w, h);
    SDL_Texture* tex =
        SDL_CreateTexture(off.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0xff336699u);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
    for (auto _ : state) {
        SDL_RenderCopy(off.renderer, tex, nullptr, nullptr);
        off.Flush();
    }
    SDL_DestroyTexture(tex);
}

// A data folder whose save is at the given level (a first short run writes the save).
std::string DataAtLevel(int level) {
    const std::string data =
        (std::filesystem::temp_directory_path() / ("catseesaw-renderbench-" + std::to_string(level)))
            .string();
    std::filesystem::remove_all(data);
    eng::Application::SetPersistentDataPath(data);
    if (level <= 1) return data;
    {
        eng::HeadlessHost host({1, 630, 1422});
        host.LoadScene("Play");
        host.Step();
        host.Quit();
    }
    const std::string file = data + "/Save/catseesaw.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string save = text.str();
    const size_t at = save.find("\"level\":");
    const size_t from = at == std::string::npos ? at : save.find_first_of("0123456789", at);
    if (from != std::string::npos) {
        save.replace(from, save.find_first_not_of("0123456789", from) - from, std::to_string(level));
        std::ofstream(file, std::ios::trunc) << save;
    }
    return data;
}

// The result panel of the scene, shown as after a failure.
bool OpenResultPanel(eng::World& world) {
    for (const auto& go : world.objects())
        if (auto* panel = go->GetComponent<ResultPanel>()) {
            panel->Open();
            panel->ShowFailure(nullptr, std::nullopt, "");
            return true;
        }
    return false;
}

// The Play scene drawn offscreen at w x h, run until cats have dropped and the caches are warm;
// the host lets go of the drawer before the drawer goes.
struct WarmPlay {
    Offscreen off;
    eng::HeadlessHost host;
    WarmPlay(int w, int h) : off(w, h), host({1, w, h}) {
        host.engine().SetRenderer(off.drawer.get());
        host.LoadScene("Play");
        for (int i = 0; i < 240; ++i) host.Step();
    }
    ~WarmPlay() {
        host.Quit();
        host.engine().SetRenderer(nullptr);
    }
};

// A whole frame of the Play scene at range(0) x range(1), at level range(2) (range(3): 0, the
// result panel closed; see PanelOverClosed for it open).
void PlayScene(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int level = static_cast<int>(state.range(2));
    game::RegisterGameContent();
    eng::Application::SetPersistentDataPath(DataAtLevel(level));
    WarmPlay play(w, h);
    for (auto _ : state) {
        play.host.Step();
        play.off.Flush();
    }
    state.SetLabel(std::to_string(play.off.sprites->textureCount()) + " textures");
}

// The CPU time of the whole process (the rasterising threads too), in milliseconds.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Level 30 with its result panel open over the same frames without it, at range(0) x range(1).
// One run of the scene's frames is a few hundred milliseconds, and a busy machine moves that
// by a third either way; so the two sides are measured in turns, a fresh scene each (the
// same seed: the same world, frame for frame), the same frames on both sides, in several
// rounds. The figure (counter ratio) is the median of the rounds' ratios of CPU time, open
// over closed, ratio_min and ratio_max the least and the most of them. Other work only ever
// adds to a frame's time: ratio_best is the sum of each frame's least time over the rounds,
// open over closed (open_ms and closed_ms: those a frame). open_worst_ms: the slowest
// frame as the panel opens (its pictures made for it, wall time), the median over the rounds,
// and open_worst_max_ms the slowest of all rounds.
void PanelOverClosed(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    constexpr int kRounds = 7, kFrames = 600, kOpening = 10;
    game::RegisterGameContent();
    const std::string data = DataAtLevel(30);
    std::vector<double> ratios, worst;
    std::vector<double> bestOpen(kFrames, 1e9), bestClosed(kFrames, 1e9);
    // One side of a round: each frame's CPU time into best (the least so far), the round's
    // total; the slowest opening frame into opening. -1 where the panel is not as asked.
    auto side = [&](bool panel, std::vector<double>& best, double& opening) -> double {
        eng::Application::SetPersistentDataPath(data);
        WarmPlay play(w, h);
        eng::HeadlessHost& host = play.host;
        Offscreen& off = play.off;
        if (panel && !OpenResultPanel(host.engine().world())) return -1;
        opening = 0;
        for (int i = 0; i < kOpening; ++i) {  // as the panel opens; the same frames without it
            const auto t0 = std::chrono::steady_clock::now();
            host.Step();
            off.Flush();
            opening = std::max(
                opening,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        double total = 0;
        for (int i = 0; i < kFrames; ++i) {
            const double t0 = CpuMs();
            host.Step();
            off.Flush();
            const double ms = CpuMs() - t0;
            best[static_cast<size_t>(i)] = std::min(best[static_cast<size_t>(i)], ms);
            total += ms;
        }
        // Without the panel the level must still be under way (a real end would show it).
        bool shown = false;
        for (const auto& go : host.engine().world().objects())
            if (go->GetComponent<ResultPanel>()) shown = shown || go->activeSelf();
        return shown == panel ? total : -1;
    };
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            double opening = 0, unused = 0, o = 0, c = 0;
            // Each side first in every other round: neither always meets a warmer machine.
            if (round % 2 == 0) {
                c = side(false, bestClosed, unused);
                o = side(true, bestOpen, opening);
            } else {
                o = side(true, bestOpen, opening);
                c = side(false, bestClosed, unused);
            }
            if (o < 0 || c <= 0) {
                state.SkipWithError("the panel did not show, or showed without being opened");
                return;
            }
            ratios.push_back(o / c);
            worst.push_back(opening);
        }
    }
    double open = 0, closed = 0;
    for (int i = 0; i < kFrames; ++i) {
        open += bestOpen[static_cast<size_t>(i)];
        closed += bestClosed[static_cast<size_t>(i)];
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_best"] = open / closed;
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["open_ms"] = open / kFrames;
    state.counters["closed_ms"] = closed / kFrames;
    state.counters["open_worst_ms"] = Median(worst);
    state.counters["open_worst_max_ms"] = *std::max_element(worst.begin(), worst.end());
}

}  // namespace

// The Lab's still field with range(0) balls dropped on it (the many-pieces case: most lie in a
// heap, many off the screen), drawn at 630 x 1422.
void LabPieces(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    game::RegisterGameContent();
    eng::Application::SetPersistentDataPath(DataAtLevel(1));
    Offscreen off(630, 1422);
    eng::HeadlessHost host({1, 630, 1422});
    host.engine().SetRenderer(off.drawer.get());
    host.LoadScene("Lab");
    // Balls, which no match takes away: the heap keeps every piece.
    for (int i = 0; i < n; ++i) {
        host.Spawn("SandboxBall",
                   {-6.0f + 0.6f * static_cast<float>(i % 20), 2.0f + 0.6f * static_cast<float>(i / 20)});
        if (i % 20 == 19) host.Step();
    }
    for (int i = 0; i < 120; ++i) host.Step();
    for (auto _ : state) {
        host.Step();
        off.Flush();
    }
    state.SetLabel(std::to_string(host.engine().world().liveObjectCount()) + " objects");
    host.Quit();
    host.engine().SetRenderer(nullptr);
}

BENCHMARK(Pieces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LabPieces)->Arg(480)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(FullScreenCopy)->Args({630, 1422})->Args({1260, 2844})->Unit(benchmark::kMillisecond);
BENCHMARK(PlayScene)
    ->Args({630, 1422, 1, 0})
    ->Args({1260, 2844, 1, 0})
    ->Args({1260, 2844, 30, 0})
    ->Args({630, 1422, 30, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PanelOverClosed)
    ->Args({630, 1422})
    ->Args({1260, 2844})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = [&](const std::string& name) {
        auto it = reporter.times.find(name);
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    bool ok = true;
    auto line = [&](const char* what, double num, double den, double limit) {
        if (num <= 0 || den <= 0) return;
        const double ratio = num / den;
        ok = ok && ratio <= limit;
        std::printf("  %-52s %6.2f  (at most %.2f)%s\n", what, ratio, limit, ratio <= limit ? "" : "  OVER");
    };
    std::printf("\nRatios of this run:\n");
    line("120 rocking pieces over the same unturned", t("Pieces/1"), t("Pieces/0"), 2.0);
    const double copySmall = t("FullScreenCopy/630/1422"), copyBig = t("FullScreenCopy/1260/2844");
    if (copySmall > 0)
        line("Play scene frame over a full-screen copy, 630 x 1422", t("PlayScene/630/1422/1/0"), copySmall,
             1.5 / copySmall);
    if (copyBig > 0) {
        line("Play frame over a full-screen copy, 1260 x 2844, level 1", t("PlayScene/1260/2844/1/0"),
             copyBig, 4.0 / copyBig);
        line("Play frame over a full-screen copy, 1260 x 2844, level 30", t("PlayScene/1260/2844/30/0"),
             copyBig, 5.0 / copyBig);
    }
    line("Lab frame, 2000 pieces over 480", t("LabPieces/2000"), t("LabPieces/480"), 4.5);
    auto counter = [&](const std::string& name) {
        auto it = reporter.counters.find(name);
        return it == reporter.counters.end() ? -1.0 : it->second;
    };
    for (const char* size : {"630/1422", "1260/2844"}) {
        const std::string run = std::string("PanelOverClosed/") + size + "/iterations:1:";
        const double ratio = counter(run + "ratio");
        if (ratio < 0) continue;
        ok = ok && ratio <= 1.2;
        std::printf(
            "  %-52s %6.2f  (at most 1.20)%s  rounds %.2f to %.2f; best frames %.2f (%.2f / %.2f ms)\n",
            (std::string("level 30, result panel open over closed, ") + size).c_str(), ratio,
            ratio <= 1.2 ? "" : "  OVER", counter(run + "ratio_min"), counter(run + "ratio_max"),
            counter(run + "ratio_best"), counter(run + "open_ms"), counter(run + "closed_ms"));
        const double slowest = counter(run + "open_worst_ms");
        ok = ok && slowest <= 50;
        std::printf("  %-52s %6.1f ms (at most 50)%s  slowest round %.1f ms\n",
                    (std::string("slowest frame as the panel opens, ") + size).c_str(), slowest,
                    slowest <= 50 ? "" : "  OVER", counter(run + "open_worst_max_ms"));
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
