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
#include "engine/loop/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Share.h"
#include "engine/platform/Trace.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/UI.h"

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
    double hostTime = 0, last = 0;
    long long frames = 0;
    bool backPressed = false;
    ScriptPlayer script;
};

Page* page = nullptr;

// The canvas's pixel size for its CSS box: the device's ratio, capped.
void PixelSize(const Page& p, int& w, int& h) {
    double cssW = 0, cssH = 0;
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
    int w = 0, h = 0;
    PixelSize(p, w, h);
    if (w == p.width && h == p.height) return;
    p.width = w;
    p.height = h;
    SDL_SetWindowSize(p.window, w, h);
    Screen::SetSize(w, h);
}

void Frame() {
    Page& p = *page;
    const double start = emscripten_get_now();
    Refit(p);
    EM_ASM({ if (Module.catsFrameStart) Module.catsFrameStart($0, $1); }, p.hostTime, static_cast<double>(p.frames));
    p.input.BeginFrame();
    p.script.AfterFrame();  // a scripted tap lifts its finger in the frame after its press
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) p.input.ReleaseAll();
        } else {
            // The window is the canvas at its pixel size: mouse and touch come in pixels.
            p.input.Handle(e, 1.0f, Screen::width(), Screen::height());
        }
    }
    if (p.backPressed) {
        p.backPressed = false;
        Input::FeedKeyDown(KeyCode::Back);
    }
    if (World::HasCurrent()) p.script.ApplyDue(World::Current(), p.hostTime);
    PinClock(p);
    const double now = start / 1000.0;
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
    p.engine->RunFrame(dt);
    SDL_RenderPresent(p.renderer);
    p.hostTime += dt;
    ++p.frames;
    if (p.opt.tracePieces > 0 && World::HasCurrent() &&
        Time::frameCount() % static_cast<unsigned long long>(p.opt.tracePieces) == 0)
        ScriptPlayer::TracePieces(World::Current());
    // A page cannot close itself: a quit asked by the game (its save already written) is left
    // to the browser, and the game plays on at the rate it set.
    if (Application::quitRequested()) {
        const int fps = Application::targetFrameRate();
        Application::Reset();
        Application::SetTargetFrameRate(fps);
    }
    const double work = emscripten_get_now() - start;
    if (p.frames == 1) EM_ASM({ if (Module.catsFirstFrame) Module.catsFirstFrame(); });
    EM_ASM({ if (Module.catsFrameEnd) Module.catsFrameEnd($0); }, work);
    // After the frame is handed over (the browser shows it once this callback returns).
    if (p.frames == 1 && p.audio) p.audio->Prepare(AudioClips::All());  // made in later frames
    if (p.opt.afterFirstFrame && !p.opt.afterFirstFrame()) p.opt.afterFirstFrame = nullptr;
}

}  // namespace

int RunWeb(const WebOptions& o) {
    if (o.scene.empty() || !SceneManager::Has(o.scene)) {
        std::cerr << Application::GameName() << ": unknown scene '" << o.scene << "'\n";
        return 2;
    }
    page = new Page();  // lives as long as the page
    Page& p = *page;
    p.opt = o;
    Application::SetPersistentDataPath(o.dataDir);
    Application::SetDataWrittenHook([] { EM_ASM({ if (Module.catsFlushData) Module.catsFlushData(); }); });
    Share::SetHook(OfferToPage);
    if (o.fastBoot) Application::SetLaunchFlag("fast-boot");
    uint64_t seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ static_cast<uint64_t>(std::time(nullptr));
    if (o.seed) seed = *o.seed;
    Random::InitState(seed);
    Clock::Unset();
    PinClock(p);
    Input::Reset();
    p.script.Schedule(o.script);

    // Touches come as fingers only: no mouse copies of them, no touch copies of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << Application::GameName() << ": SDL does not start (" << SDL_GetError() << ")\n";
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    PixelSize(p, p.width, p.height);
    // No high-DPI flag: the window's size is the canvas's pixel size, chosen here with a cap.
    p.window = SDL_CreateWindow("猫咪翘翘板", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, p.width, p.height, 0);
    if (p.window) p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_ACCELERATED);
    if (!p.renderer) {
        std::cerr << Application::GameName() << ": cannot draw in the page (" << SDL_GetError() << ")\n";
        return 2;
    }
    Screen::SetSize(p.width, p.height);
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

double ObjectAngle(const std::string& name) {
    if (!page || !World::HasCurrent()) return std::numeric_limits<double>::quiet_NaN();
    GameObject* g = World::Current().Find(name);
    return g ? static_cast<double>(g->transform().rotation()) : std::numeric_limits<double>::quiet_NaN();
}

namespace {
double Axis(Vector2 v, int axis) { return static_cast<double>(axis == 0 ? v.x : v.y); }
Vector2 ToScreen(Vector2 w) {
    if (auto* cam = Camera::main()) return Vector2(cam->WorldToScreenPoint(w));
    return w;
}
}  // namespace

double ObjectScreenPoint(const std::string& name, int axis) {
    if (!page || !World::HasCurrent()) return std::numeric_limits<double>::quiet_NaN();
    GameObject* g = World::Current().Find(name);
    if (!g) return std::numeric_limits<double>::quiet_NaN();
    if (auto* r = g->GetComponent<UIRect>()) return Axis(r->ScreenCenter(), axis);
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
