#include "engine/backends/sdl/Desktop.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/backends/headless/ScratchDataDir.h"
#include "engine/backends/headless/ScriptPlayer.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/FrameGrid.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Trace.h"

namespace eng::sdl {

namespace fs = std::filesystem;

namespace {

constexpr double kEps = 1e-9;

double FrameLength() {
    const int fps = Application::targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}

// The asked size, with a missing side taken from the design aspect.
void SizeFromOptions(const DesktopOptions& o, int defaultHeight, int& w, int& h) {
    w = o.width;
    h = o.height;
    if (w <= 0 && h <= 0) h = defaultHeight;
    if (w <= 0)
        w = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * kDesignWidth / kDesignHeight)));
    if (h <= 0)
        h = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * kDesignHeight / kDesignWidth)));
}

// The PNG of frame, in memory first and then into file, checked to the last byte: SDL_image's
// own file writer does not see a write the disk refused (a full disk leaves an empty file).
bool SavePngWhole(SDL_Surface* frame, const std::string& file, std::string& why) {
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * num);
        return num;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    if (IMG_SavePNG_RW(frame, rw, 1) != 0 || bytes.empty()) {
        why = IMG_GetError();
        return false;
    }
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    const int err = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        why = std::strerror(written ? errno : err);
        // A part of a picture is no picture; but only a plain file is taken away (never a
        // device such as /dev/full that the name may stand for).
        std::error_code ec;
        if (fs::is_regular_file(fs::symlink_status(file, ec))) std::remove(file.c_str());
        return false;
    }
    return true;
}

// Writes the shots due once the frame ending at hostTime has been drawn; counts failures.
class Shots {
public:
    explicit Shots(std::vector<Screenshot> s) : pending_(std::move(s)) {
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const Screenshot& a, const Screenshot& b) { return a.time < b.time; });
    }
    bool Due(double hostTime) const { return !pending_.empty() && hostTime >= pending_.front().time - kEps; }
    double LastTime() const { return pending_.empty() ? 0 : pending_.back().time; }
    // surface: the drawn frame.
    void Write(double hostTime, SDL_Surface* frame) {
        while (Due(hostTime)) {
            const Screenshot s = pending_.front();
            pending_.erase(pending_.begin());
            std::string why = frame ? "" : SDL_GetError();
            if (!frame || !SavePngWhole(frame, s.file, why)) {
                Log::Error("screenshot '" + s.file + "' not written (" + why + ")");
                ++notWritten_;
            } else {
                Log::Info("screenshot '" + s.file + "' at " + std::to_string(hostTime) + " s");
            }
        }
    }
    int Finish(double hostTime) {
        for (const Screenshot& s : pending_) {
            Log::Error("screenshot '" + s.file + "' at " + std::to_string(s.time) +
                       " s not taken: the run ended at " + std::to_string(hostTime) + " s");
            ++failed_;
        }
        pending_.clear();
        return failed_;
    }
    // Shots that were due but could not be written: output lost, not merely not reached.
    int NotWritten() const { return notWritten_; }

private:
    std::vector<Screenshot> pending_;
    int failed_ = 0;
    int notWritten_ = 0;
};

// 2 when some output could not be written, 1 when a shot was never reached, else 0.
int Outcome(Shots& shots, double hostTime, bool recordFailed) {
    const int late = shots.Finish(hostTime);
    if (shots.NotWritten() > 0 || recordFailed) return 2;
    return late > 0 ? 1 : 0;
}

std::string PictureCacheDir() {
    return Application::PersistentDataPath() + "/Cache/Pictures";
}

// What both modes share: the libraries, the caches, the engine and the first scene.
struct Session {
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextRenderer> texts;
    std::unique_ptr<SdlRenderer> drawer;
    std::unique_ptr<Engine> engine;

    void Start(SDL_Renderer* r, const DesktopOptions& o) {
        renderer = r;
        sprites = std::make_unique<SpriteCache>(r, SpriteCache::FindAssetsDir());
        if (o.pictureCache) sprites->SetDiskCache(PictureCacheDir());
        texts = std::make_unique<TextRenderer>(r, o.font);
        drawer = std::make_unique<SdlRenderer>(r, *sprites, *texts);
        engine = std::make_unique<Engine>();
        engine->SetRenderer(drawer.get());
        engine->LoadFirstScene(o.scene);
    }
    // OnApplicationQuit and the teardown of every object, then the caches (before the renderer).
    void Stop() {
        if (engine) engine->Shutdown();
        engine.reset();
        drawer.reset();
        texts.reset();
        sprites.reset();
    }
};

// Writes the frames of a recording, one every 1 / fps seconds of host time, as numbered PNGs.
// The first write that fails ends the recording.
class Recorder {
public:
    Recorder(std::string dir, double fps) : dir_(std::move(dir)), period_(fps > 0 ? 1 / fps : 0) {}
    bool Due(double hostTime) const {
        return !dir_.empty() && !failed_ && hostTime >= next_ * period_ - kEps;
    }
    void Write(double hostTime, SDL_Surface* frame) {
        if (!Due(hostTime)) return;
        char name[32];
        std::snprintf(name, sizeof name, "/frame%05d.png", written_);
        const std::string file = dir_ + name;
        if (std::string why; !SavePngWhole(frame, file, why)) {
            Log::Error("recording: '" + file + "' not written (" + why + "); recording stopped");
            failed_ = true;
            return;
        }
        ++written_;
        while (next_ * period_ <= hostTime + kEps) ++next_;
    }
    int Finish() const {
        if (!dir_.empty() && !failed_)
            Log::Info("recording: " + std::to_string(written_) + " frames in '" + dir_ + "'");
        return failed_ ? 1 : 0;
    }

private:
    std::string dir_;
    double period_;
    long long next_ = 0;
    int written_ = 0;
    bool failed_ = false;
};

void Summarise(const DesktopOptions& o, World& world) {
    if (!o.summary) return;
    o.summary->frames = static_cast<long long>(Time::frameCount());
    o.summary->objects = world.liveObjectCount();
    o.summary->tagged = world.CountGameObjectsWithTag(Trace::TracedTag());
}

int RunOffscreen(const DesktopOptions& o, uint64_t seed, Shots& shots) {
    int w = 0, h = 0;
    SizeFromOptions(o, kDesignHeight / 2, w, h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        std::cerr << Application::GameName() << ": cannot draw offscreen (" << SDL_GetError() << ")\n";
        if (surface) SDL_FreeSurface(surface);
        return 2;
    }
    HeadlessHost::Options ho;
    ho.seed = seed;
    ho.screenWidth = w;
    ho.screenHeight = h;
    if (o.clockUtc) ho.clockUtc = *o.clockUtc;
    ho.clockOffset = o.clockOffset;
    ho.tracePieces = o.tracePieces;
    ho.safeArea = o.safeArea;
    // Without --seconds: until the last screenshot or scripted action.
    double end = o.seconds ? *o.seconds : shots.LastTime();
    if (!o.seconds)
        for (const ScriptAction& a : o.script) end = std::max(end, a.t);
    double hostTime = 0;
    // Its report comes after the run, so that the trace is the headless runner's.
    Recorder recorder(o.recordDir, o.recordFps);
    {
        SpriteCache sprites(r, SpriteCache::FindAssetsDir());
        // A fresh data folder is gone at the end: pictures written there would never be read.
        if (o.pictureCache && !o.dataDir.empty()) sprites.SetDiskCache(PictureCacheDir());
        TextRenderer texts(r, o.font);
        SdlRenderer drawer(r, sprites, texts);
        // Nothing else draws on the surface: only what changed is drawn again.
        drawer.SetKeepsFrame(true);
        // Declared last, so that every object is gone before the caches it draws with.
        HeadlessHost host(ho);
        host.engine().SetRenderer(&drawer);
        host.Schedule(o.script);
        host.SetFrameLengths(o.frameLengths);
        host.LoadScene(o.scene);
        do {
            host.Step();
            hostTime = host.hostTime();
            if (shots.Due(hostTime) || recorder.Due(hostTime)) {
                SDL_RenderFlush(r);
                shots.Write(hostTime, surface);
                recorder.Write(hostTime, surface);
            }
        } while (hostTime < end - kEps && !Application::quitRequested());
        Summarise(o, host.world());
        host.Quit();
    }
    const int recordFailed = recorder.Finish();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return Outcome(shots, hostTime, recordFailed > 0);
}

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The screenshots due once the frame ending at hostTime is drawn, read back from the window.
void WriteWindowShots(SDL_Renderer* r, Shots& shots, double hostTime) {
    if (!shots.Due(hostTime)) return;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, Screen::surfaceWidth(), Screen::surfaceHeight(),
                                                        32, SDL_PIXELFORMAT_ARGB8888);
    if (frame &&
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) != 0) {
        SDL_FreeSurface(frame);
        frame = nullptr;
    }
    shots.Write(hostTime, frame);
    if (frame) SDL_FreeSurface(frame);
}

// Sleeps until real time `until`, in short naps so that the window's events are not kept
// waiting long.
void SleepUntil(double until) {
    for (double t = Now(); t < until; t = Now()) {
        const double left = std::min(until - t, 0.01);
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        else
            SDL_Delay(0);
    }
}

// A replay in the window. Each frame is the headless host's Step (the script's touches due
// by its host time, the pinned wall clock, the recorded length), so the run is the one
// --verify plays; only the pace is the screen's. The viewer's mouse and keys never reach the
// game: a click would be a touch the attempt never had.
template <class Resized>
int PlayReplayInWindow(const DesktopOptions& o, Session& s, SDL_Renderer* r, MixerAudio& audio, Shots& shots,
                       Resized&& resized) {
    // A screen frame runs at most this many recorded ones (a slow machine, a high speed): the
    // window stays responsive, and FrameGrid lets the run fall behind instead.
    constexpr int kMostFramesPerDraw = 32;
    FrameGrid grid(o.frameLengths, FrameLength(), o.replaySpeed);
    ScriptPlayer script;
    script.Schedule(o.script);
    double hostTime = 0;
    bool running = true, soundsPrepared = false;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
        }
        if (!running) break;
        const int due = grid.Due(Now(), kMostFramesPerDraw);
        if (due == 0) {
            SleepUntil(grid.NextAt());
            continue;
        }
        for (int k = 0; k < due && running; ++k) {
            // Only the last frame of a batch is seen: the others are not drawn (drawing reads
            // the world and changes nothing in it).
            s.engine->SetRenderer(k + 1 == due ? s.drawer.get() : nullptr);
            script.ApplyDue(s.engine->world(), hostTime);
            Trace::SetHostTime(hostTime);
            if (o.clockUtc)
                Clock::Set(*o.clockUtc + static_cast<int64_t>(std::floor(hostTime)), o.clockOffset);
            audio.Update();
            const double dt = grid.Take();
            s.engine->RunFrame(dt);
            hostTime += dt;
            Input::BeginFrame();
            script.AfterFrame();
            if (o.tracePieces > 0 && Time::frameCount() % static_cast<unsigned long long>(o.tracePieces) == 0)
                ScriptPlayer::TracePieces(s.engine->world());
            if (Application::quitRequested() || (o.seconds && hostTime >= *o.seconds - kEps)) running = false;
        }
        s.engine->SetRenderer(s.drawer.get());
        WriteWindowShots(r, shots, hostTime);
        SDL_RenderPresent(r);
        if (!soundsPrepared) {
            soundsPrepared = true;
            audio.Prepare(AudioClips::All());
        }
    }
    Summarise(o, s.engine->world());
    return Outcome(shots, hostTime, false);
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

constexpr const char* kNoDisplay =
    "; run with --offscreen (draws into PNG files: --screenshot, --record) or --headless (no drawing)\n";

int RunWindow(const DesktopOptions& o, Shots& shots) {
    // Without a display SDL falls back to a video driver that draws nowhere, and the game would
    // run unseen until killed. A driver named in SDL_VIDEODRIVER is taken as asked for.
    const bool driverAsked = EnvSet("SDL_VIDEODRIVER");
#if defined(__linux__)
    if (!driverAsked && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
        std::cerr << Application::GameName()
                  << ": no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)"
                  << kNoDisplay;
        return 2;
    }
#endif
    // Only X named: only X is tried, so that a DISPLAY with no server behind it ends here, not
    // in a Wayland library's complaint and SDL's fallback.
#if defined(__linux__)
    const bool onlyX = !driverAsked && EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
#else
    const bool onlyX = false;
#endif
    if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (onlyX)
            std::cerr << Application::GameName()
                      << ": no display to open a window on (DISPLAY=" << std::getenv("DISPLAY") << ": "
                      << SDL_GetError() << ")" << kNoDisplay;
        else
            std::cerr << Application::GameName() << ": cannot open a window (" << SDL_GetError() << ")"
                      << kNoDisplay;
        return 2;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !driverAsked && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::cerr << Application::GameName() << ": no display to open a window on (SDL found only its '"
                  << driver << "' video driver)" << kNoDisplay;
        return 2;
    }
    SDL_Rect usable{0, 0, 0, 0};
    int defaultHeight = 1000;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        defaultHeight = static_cast<int>(usable.h * 0.9);
        // A phone-shaped window must also fit a narrow display.
        defaultHeight =
            std::min(defaultHeight, static_cast<int>(usable.w * 0.9 * kDesignHeight / kDesignWidth));
    }
    int w = 0, h = 0;
    SizeFromOptions(o, defaultHeight, w, h);
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        std::cerr << Application::GameName() << ": cannot open a window (" << SDL_GetError() << ")\n";
        return 2;
    }
    SDL_SetWindowMinimumSize(win, 126, 284);
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        std::cerr << Application::GameName() << ": cannot draw in the window (" << SDL_GetError() << ")\n";
        SDL_DestroyWindow(win);
        return 2;
    }
    float pixelsPerPoint = 1;
    auto updateSize = [&] {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(r, &pw, &ph);
        SDL_GetWindowSize(win, &ww, &wh);
        pixelsPerPoint = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
        Screen::SetSize(pw, ph);
    };
    Screen::SetSafeArea(o.safeArea);
    updateSize();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    Log::Info("window: " + std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()) +
              " pixels, drawn by " + (info.name ? info.name : "?"));

    MixerAudio audio;
    if (audio.Open()) AudioBackend::SetCurrent(&audio);

    SdlInput input;
    Session s;
    s.Start(r, o);
    if (o.replay) {
        const int rc = PlayReplayInWindow(o, s, r, audio, shots, updateSize);
        s.Stop();
        AudioBackend::SetCurrent(nullptr);
        audio.Close();
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(win);
        return rc;
    }
    double hostTime = 0, last = Now(), deadline = last;
    bool running = true, first = true, soundsPrepared = false;
    while (running) {
        input.BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                running = false;
            } else if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
            } else {
                input.Handle(e, pixelsPerPoint, Screen::surfaceWidth(), Screen::surfaceHeight());
            }
        }
        if (!running) break;
        const double now = Now();
        // A frame longer than a quarter second (a dragged window, a debugger) counts as that.
        // On the tick grid, so that a replay gets the frame's length back exactly.
        const double dt = first ? FrameLength() : Time::OnTickGrid(std::clamp(now - last, 0.0, 0.25));
        first = false;
        last = now;
        Trace::SetHostTime(hostTime);
        audio.Update();
        s.engine->RunFrame(dt);
        hostTime += dt;
        WriteWindowShots(r, shots, hostTime);
        SDL_RenderPresent(r);
        if (!soundsPrepared) {
            // The first frame is up: the sounds not made yet are made meanwhile, off this thread.
            soundsPrepared = true;
            audio.Prepare(AudioClips::All());
        }
        if (Application::quitRequested() || (o.seconds && hostTime >= *o.seconds - kEps)) break;

        // Pacing: sleep to the next frame's deadline. Behind by more than a frame, the clock
        // restarts from now rather than rushing frames to catch up.
        const double period = FrameLength();
        deadline += period;
        double t = Now();
        if (deadline < t - period) deadline = t;
        while ((t = Now()) < deadline) {
            const double left = deadline - t;
            if (left > 0.002)
                SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
            else
                SDL_Delay(0);
        }
    }
    if (s.engine) Summarise(o, s.engine->world());
    s.Stop();
    AudioBackend::SetCurrent(nullptr);
    audio.Close();
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    return Outcome(shots, hostTime, false);
}

// Why the font file cannot draw the texts, or empty. Checked before the run, so that a run asked
// to draw texts with it does not end with pictures that lack them.
std::string FontProblem(const std::string& font) {
    std::error_code ec;
    const fs::file_status st = fs::status(font, ec);
    if (ec) return ec.message();
    if (!fs::exists(st)) return "no such file";
    if (fs::is_directory(st)) return "a folder, not a font file";
    if (!fs::is_regular_file(st)) return "not a regular file";
    if (!TTF_WasInit() && TTF_Init() != 0) return std::string("SDL_ttf does not start: ") + TTF_GetError();
    TTF_Font* f = TTF_OpenFont(font.c_str(), 16);
    if (!f) return std::string("not a font SDL_ttf can open: ") + TTF_GetError();
    TTF_CloseFont(f);
    return "";
}

}  // namespace

int RunDesktop(const DesktopOptions& o) {
    std::vector<Screenshot> list;
    for (const std::string& arg : o.screenshots) {
        Screenshot s;
        if (!ParseScreenshot(arg, s)) {
            std::cerr << Application::GameName()
                      << ": --screenshot wants T:FILE (seconds from 0 to 1000000, a colon, a file), not '"
                      << arg << "'\n";
            return 2;
        }
        list.push_back(s);
    }
    if (o.scene.empty() || !SceneManager::Has(o.scene)) {
        std::cerr << Application::GameName() << ": unknown scene '" << o.scene << "'\n";
        return 2;
    }
    // A drawn tool run never touches the player's save: without a data folder it gets a fresh one.
    ScratchDataDir scratch;
    if (!o.dataDir.empty()) {
        Application::SetPersistentDataPath(o.dataDir);
    } else if (o.offscreen) {
        std::string why;
        if (!scratch.Create(why)) {
            std::cerr << Application::GameName() << ": " << why << "\n";
            return 2;
        }
        Application::SetPersistentDataPath(scratch.path());
        Log::Info("data in " + scratch.path() +
                  " (a fresh folder, removed at the end; --data-dir keeps one)");
    }
    if (o.fastBoot) Application::SetLaunchFlag("fast-boot");
    uint64_t seed =
        o.offscreen ? 1 : (SDL_GetPerformanceCounter() ^ static_cast<uint64_t>(std::time(nullptr)));
    if (o.seed) seed = *o.seed;
    Random::InitState(seed);
    Clock::Unset();  // windowed: the real wall clock (offscreen: the headless host pins it)
    // A replay's wall clock is the recorded one from the first scene's start on, as headless.
    if (o.replay && !o.offscreen && o.clockUtc) Clock::Set(*o.clockUtc, o.clockOffset);
    Input::Reset();

    // Sharp sprites and text when a texture is drawn a little smaller than it was made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(0) != 0) {
        std::cerr << Application::GameName() << ": SDL does not start (" << SDL_GetError() << ")\n";
        return 2;
    }
    if (!o.font.empty())
        if (std::string why = FontProblem(o.font); !why.empty()) {
            std::cerr << Application::GameName() << ": --font '" << o.font << "' cannot be used (" << why
                      << ")\n";
            if (TTF_WasInit()) TTF_Quit();
            SDL_Quit();
            return 2;
        }
    IMG_Init(IMG_INIT_PNG);
    Shots shots(std::move(list));
    const int rc = o.offscreen ? RunOffscreen(o, seed, shots) : RunWindow(o, shots);
    Input::Reset();
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}

}  // namespace eng::sdl
