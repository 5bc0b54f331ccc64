#include "engine/backends/web/WebHost.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/backends/headless/ScriptPlayer.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/loop/FrameGrid.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Share.h"
#include "engine/platform/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/UI.h"

// The page's hooks, as JS functions with named parameters: EM_ASM's $0-style arguments are
// identifiers with a '$', which the compiler warns about.
EM_JS(void, CallFrameStartHook, (double hostTime, double frames), {
    if (Module.catsFrameStart) Module.catsFrameStart(hostTime, frames);
});
// The frame's work is timed here, on the page's side: only a page that listens pays for it, and
// the game makes no call out for the clock.
EM_JS(void, CallFrameEndHook, (double startMs), {
    if (Module.catsFrameEnd) Module.catsFrameEnd(performance.now() - startMs);
});

// Page hooks that take a number, as functions: no '$0' for the compiler to warn about.
EM_JS(void, cats_page_keep_awake, (int on), { if (Module.catsKeepAwake) Module.catsKeepAwake(on); });
EM_JS(void, cats_page_vibrate, (int ms), { if (Module.catsVibrate) Module.catsVibrate(ms); });

namespace eng::web {

namespace {

double FrameLength() {
    const int fps = Application::targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}

// Everything a page keeps between its animation frames. It lives as long as the page.
struct Page {
    WebOptions opt;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::SpriteCache> sprites;
    std::unique_ptr<sdl::TextRenderer> texts;
    std::unique_ptr<sdl::SdlRenderer> drawer;
    std::unique_ptr<sdl::MixerAudio> audio;
    sdl::SdlInput input;
    std::unique_ptr<Engine> engine;
    int width = 0, height = 0;  // the canvas, device pixels
    // The page changed shape since the canvas was last measured. Measuring is a look into the
    // page's layout through JavaScript, a real cost on a slow phone if done every frame, so it
    // waits for the browser to say the window changed.
    bool shapeChanged = true;
    double hostTime = 0, last = 0;
    long long frames = 0;
    bool backPressed = false;
    bool touchCancelled = false;
    bool hidden = false;
    bool awake = false;   // the page holds the screen on
    float heldScale = 1;  // the time scale when the page was hidden

    ScriptPlayer script;
    // A replay on a real clock: its frames at the recorded pace, whatever the screen's rate.
    std::unique_ptr<FrameGrid> grid;
    bool firstShown = false;
};

// A shared attempt is still playing: the page's own touches and back key are not the game's
// (a touch would be one the attempt never had), and its frames are the recorded ones.
bool Replaying(const Page& p) {
    return p.opt.replay && static_cast<std::size_t>(p.frames) < p.opt.frameLengths.size();
}

Page* page = nullptr;

// The safe area's insets as the page measured them (CSS env(safe-area-inset-*), CSS pixels:
// top, bottom, left, right), in canvas pixels.
SafeInsets PageInsets(int canvasWidth, double cssW) {
    const double k = cssW > 0 ? static_cast<double>(canvasWidth) / cssW : 1.0;
    auto side = [k](int i) {
        const double css = EM_ASM_DOUBLE(
            {
                const v = Module.catsInsets ? Number(Module.catsInsets[$0]) : 0;
                return Number.isFinite(v) && v > 0 ? v : 0;
            },
            i);
        return static_cast<int>(std::lround(std::min(css, 4096.0) * k));
    };
    return {side(0), side(1), side(2), side(3)};
}

// The canvas's pixel size for its CSS box: the device's ratio, capped.
void PixelSize(const Page& p, int& w, int& h, double& cssW) {
    double cssH = 0;
    emscripten_get_element_css_size(p.opt.canvas.c_str(), &cssW, &cssH);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, static_cast<double>(p.opt.maxPixelRatio));
    w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
}

// Bytes to pass on (a replay): the page makes them a link and shares or copies it.
void OfferToPage(const std::string& bytes) {
    EM_ASM({ if (Module.catsShareReplay) Module.catsShareReplay(HEAPU8.slice($0, $0 + $1)); }, bytes.data(), bytes.size());
}

// A pinned wall clock advances with host time, whole seconds, as the headless host's does.
void PinClock(const Page& p) {
    if (p.opt.clockUtc)
        Clock::Set(*p.opt.clockUtc + static_cast<int64_t>(std::floor(p.hostTime)), p.opt.clockOffset);
}

// A resize or a turn of the phone: the canvas takes the new size, the camera follows.
void Refit(Page& p) {
    if (!p.shapeChanged) return;
    p.shapeChanged = false;
    int w = 0, h = 0;
    double cssW = 0;
    PixelSize(p, w, h, cssW);
    Screen::SetSafeArea(PageInsets(w, cssW));
    if (w == p.width && h == p.height) return;
    p.width = w;
    p.height = h;
    SDL_SetWindowSize(p.window, w, h);
    Screen::SetSize(w, h);
}

// One engine frame of an animation frame; only a drawn one reaches the canvas.
void RunOneFrame(Page& p, double now, bool draw) {
    p.input.BeginFrame();
    p.script.AfterFrame();  // a scripted tap lifts its finger in the frame after its press
    const bool replaying = Replaying(p);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (replaying) continue;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) p.input.ReleaseAll();
        } else {
            // The window is the canvas at its pixel size: mouse and touch come in pixels.
            p.input.Handle(e, 1.0f, Screen::surfaceWidth(), Screen::surfaceHeight());
        }
    }
    if (p.touchCancelled) {
        p.touchCancelled = false;
        p.input.ReleaseAll();
    }
    if (p.backPressed) {
        p.backPressed = false;
        if (!replaying) Input::FeedKeyDown(KeyCode::Back);
    }
    if (World::HasCurrent()) p.script.ApplyDue(World::Current(), p.hostTime);
    PinClock(p);
    // A hidden tab gets no frames; coming back, the gap counts as a quarter second at most.
    // Real frames fall on the tick grid, so that a replay gets their lengths back exactly.
    const auto frame = static_cast<std::size_t>(p.frames);
    double dt = FrameLength();
    if (frame < p.opt.frameLengths.size())
        dt = p.opt.frameLengths[frame];
    else if (!p.opt.simulatedClock && p.frames > 0)
        dt = Time::OnTickGrid(std::clamp(now - p.last, 0.0, 0.25));
    p.last = now;
    Trace::SetHostTime(p.hostTime);
    if (p.audio) p.audio->Update();
    p.engine->SetRenderer(draw ? p.drawer.get() : nullptr);
    p.engine->RunFrame(dt);
    p.engine->SetRenderer(p.drawer.get());
    // A frame that changed nothing drew nothing: the canvas goes on showing the last one, and
    // the browser has nothing to upload or composite.
    if (draw && p.drawer->redrawnPixels() > 0) SDL_RenderPresent(p.renderer);
    p.hostTime += dt;
    ++p.frames;
    if (p.opt.tracePieces > 0 && World::HasCurrent() &&
        Time::frameCount() % static_cast<unsigned long long>(p.opt.tracePieces) == 0)
        ScriptPlayer::TracePieces(World::Current());
}

void Frame() {
    Page& p = *page;
    const double start = emscripten_get_now();
    Refit(p);
    CallFrameStartHook(p.hostTime, static_cast<double>(p.frames));
    const bool backFed = p.backPressed;
    // One frame per animation frame; a replay on a real clock runs the recorded frames due by
    // now (none while a long one plays, several on a slower screen), and only the last of them
    // is drawn.
    int due = 1;
    if (p.grid && Replaying(p)) {
        constexpr int kMostFramesPerDraw = 32;
        const auto left = p.opt.frameLengths.size() - static_cast<std::size_t>(p.frames);
        due = std::min(p.grid->Due(start / 1000.0, kMostFramesPerDraw),
                       static_cast<int>(std::min<std::size_t>(left, kMostFramesPerDraw)));
        for (int k = 0; k < due; ++k) p.grid->Take();
    }
    for (int k = 0; k < due; ++k) RunOneFrame(p, start / 1000.0, k + 1 == due);
    if (due == 0) return;  // the canvas keeps the last frame drawn
    const bool awake = Application::keepScreenOn() && Time::timeScale() > 0 && !p.hidden;
    if (awake != p.awake) {
        p.awake = awake;
        cats_page_keep_awake(awake ? 1 : 0);
    }

    // A page cannot close itself: a quit asked by the game (its save already written) is left
    // to the browser, and the game plays on at the rate it set.
    if (Application::quitRequested()) {
        const int fps = Application::targetFrameRate();
        Application::Reset();
        Application::SetTargetFrameRate(fps);
        EM_ASM({
            if (Module.catsQuit) Module.catsQuit();
        });
    }
    if (backFed)
        EM_ASM({
            if (Module.catsBackDone) Module.catsBackDone();
        });
    const bool first = !p.firstShown;
    p.firstShown = true;
    if (first)
        EM_ASM({
            if (Module.catsFirstFrame) Module.catsFirstFrame();
        });
    CallFrameEndHook(start);
    // After the frame is handed over (the browser shows it once this callback returns).
    if (first && p.audio) p.audio->Prepare(AudioClips::All());  // made in later frames
    if (p.opt.afterFirstFrame && !p.opt.afterFirstFrame()) p.opt.afterFirstFrame = nullptr;
}

// The browser cancels touches when it takes them over (a system gesture, a dialog). Such an
// event cannot be cancelled, and SDL's handler tries, which the browser reports as an error on
// every cancel; this handler lets the event be and lifts the fingers in the next frame.
EM_BOOL OnTouchCancel(int, const EmscriptenTouchEvent*, void*) {
    if (page) page->touchCancelled = true;
    return EM_FALSE;
}

// The window changed size or the phone turned. The page measures its safe area on the same
// events; the next frame reads both, after every listener of this event has run.
EM_BOOL OnShapeChange(int, const void*, void*) {
    if (page) page->shapeChanged = true;
    return EM_FALSE;
}

void ListenForShapeChanges() {
    emscripten_set_resize_callback(
        EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 0,
        [](int type, const EmscriptenUiEvent* e, void* data) { return OnShapeChange(type, e, data); });
    emscripten_set_orientationchange_callback(
        nullptr, 0, [](int type, const EmscriptenOrientationChangeEvent* e, void* data) {
            return OnShapeChange(type, e, data);
        });
}

void TakeOverTouchCancel(const Page& p) {
    emscripten_set_touchcancel_callback(p.opt.canvas.c_str(), nullptr, 0, nullptr);
    emscripten_set_touchcancel_callback(p.opt.canvas.c_str(), nullptr, 0, OnTouchCancel);
}

}  // namespace

int RunWeb(const WebOptions& o) {
    if (o.scene.empty() || !SceneManager::Has(o.scene)) {
        std::cerr << Application::GameName() << ": unknown scene '" << o.scene << "'\n";
        EM_ASM({ if (Module.catsFailed) Module.catsFailed('start'); });
        return 2;
    }
    page = new Page();  // lives as long as the page
    Page& p = *page;
    p.opt = o;
    Application::SetPersistentDataPath(o.dataDir);
    Application::SetDataWrittenHook([] { EM_ASM({ if (Module.catsFlushData) Module.catsFlushData(); }); });
    Application::SetVibrateHook([](int ms) { cats_page_vibrate(ms); });

    Share::SetHook(OfferToPage);
    if (o.fastBoot) Application::SetLaunchFlag("fast-boot");
    uint64_t seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ static_cast<uint64_t>(std::time(nullptr));
    if (o.seed) seed = *o.seed;
    Random::InitState(seed);
    Clock::Unset();
    PinClock(p);
    Input::Reset();
    p.script.Schedule(o.script);
    if (o.replay && !o.simulatedClock) p.grid = std::make_unique<FrameGrid>(o.frameLengths, FrameLength());

    // Touches come as fingers only: no mouse copies of them, no touch copies of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Draws queued and sent to WebGL together at the present, their vertices in one upload
    // rather than one a draw: each WebGL call is a call out of WebAssembly into JavaScript.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << Application::GameName() << ": SDL does not start (" << SDL_GetError() << ")\n";
        EM_ASM({ if (Module.catsFailed) Module.catsFailed('start'); });
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    double cssW = 0;
    PixelSize(p, p.width, p.height, cssW);
    // No high-DPI flag: the window's size is the canvas's pixel size, chosen here with a cap.
    p.window = SDL_CreateWindow("猫咪翘翘板", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, p.width, p.height, 0);
    if (p.window) p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_ACCELERATED);
    if (!p.renderer) {
        std::cerr << Application::GameName() << ": cannot draw in the page (" << SDL_GetError() << ")\n";
        EM_ASM({ if (Module.catsFailed) Module.catsFailed('webgl'); });
        return 2;
    }
    TakeOverTouchCancel(p);
    ListenForShapeChanges();
    Screen::SetSize(p.width, p.height);
    Screen::SetSafeArea(PageInsets(p.width, cssW));
    p.shapeChanged = false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(p.renderer, &info);
    Log::Info("page: " + std::to_string(p.width) + " x " + std::to_string(p.height) + " pixels, drawn by " +
              (info.name ? info.name : "?"));

    // The audio context starts suspended; the browser lets it run after the first touch.
    // A page has one thread: clips not made yet are made in the frame loop, a few a frame.
    sdl::MixerAudioSettings audioSettings;
    audioSettings.threads = false;
    p.audio = std::make_unique<sdl::MixerAudio>(audioSettings);
    if (p.audio->Open()) AudioBackend::SetCurrent(p.audio.get());

    p.sprites = std::make_unique<sdl::SpriteCache>(p.renderer, o.assetsDir);
    p.texts = std::make_unique<sdl::TextRenderer>(p.renderer, o.font);
    p.drawer = std::make_unique<sdl::SdlRenderer>(p.renderer, *p.sprites, *p.texts);
    p.drawer->SetKeepsFrame(true);
    p.engine = std::make_unique<Engine>();
    p.engine->SetRenderer(p.drawer.get());
    p.engine->LoadFirstScene(o.scene);
    // One frame per animation frame; main returns and the browser calls back.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

void PressBack() {
    if (page) page->backPressed = true;
}

void SetPageHidden(bool hidden) {
    if (!page || hidden == page->hidden) return;
    Page& p = *page;
    p.hidden = hidden;
    if (!hidden) p.shapeChanged = true;  // the phone may have turned while nobody looked
    if (Replaying(p)) {
        // A replay's time scale is the record's: the frames stop while nobody sees them, and
        // the recorded clock takes up again from the moment the page is back.
        p.heldScale = -1;
    } else if (hidden) {
        p.heldScale = Time::timeScale();
        Time::SetTimeScale(0);
        p.touchCancelled = true;  // no finger stays down on a page nobody sees
    } else if (Time::timeScale() == 0 && p.heldScale >= 0) {
        // Something else may have set a scale meanwhile (a scene's start): that one stands.
        Time::SetTimeScale(p.heldScale);
    }
    Log::Info(hidden ? "page hidden: the game holds still" : "page shown: the game goes on");
}

double TimeScale() {
    return Time::timeScale();
}

double ObjectAngle(const std::string& name) {
    if (!page || !World::HasCurrent()) return std::numeric_limits<double>::quiet_NaN();
    GameObject* g = World::Current().Find(name);
    return g ? static_cast<double>(g->transform().rotation()) : std::numeric_limits<double>::quiet_NaN();
}

namespace {
double Axis(Vector2 v, int axis) { return static_cast<double>(axis == 0 ? v.x : v.y); }
// Canvas pixels (y up): the game's frame sits frameLeft pixels into the canvas.
Vector2 OnCanvas(Vector2 frame) {
    return {frame.x + static_cast<float>(Screen::frameLeft()), frame.y};
}
Vector2 ToScreen(Vector2 w) {
    if (auto* cam = Camera::main()) return OnCanvas(Vector2(cam->WorldToScreenPoint(w)));
    return w;
}
}  // namespace

double ObjectScreenPoint(const std::string& name, int axis) {
    if (!page || !World::HasCurrent()) return std::numeric_limits<double>::quiet_NaN();
    GameObject* g = World::Current().Find(name);
    if (!g) return std::numeric_limits<double>::quiet_NaN();
    if (auto* r = g->GetComponent<UIRect>()) return Axis(OnCanvas(r->ScreenCenter()), axis);
    if (auto* c = g->GetComponent<Collider2D>()) return Axis(ToScreen(c->worldCenter()), axis);
    return Axis(ToScreen(g->transform().position()), axis);
}

std::string ChildrenJson(const std::string& name) {
    nlohmann::json out = nlohmann::json::array();
    GameObject* g = (page && World::HasCurrent()) ? World::Current().Find(name) : nullptr;
    if (g) {
        Transform& t = g->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            GameObject& c = t.GetChild(i)->gameObject();
            if (!c.activeInHierarchy()) continue;
            const Vector3 at = c.transform().position();
            const auto* rb = c.GetComponent<Rigidbody2D>();
            out.push_back({c.name(), at.x, at.y, rb ? nlohmann::json(rb->velocity().y) : nlohmann::json()});
        }
    }
    return out.dump();
}

double WorldToScreen(double x, double y, int axis) {
    return Axis(ToScreen(Vector2(static_cast<float>(x), static_cast<float>(y))), axis);
}

}  // namespace eng::web
