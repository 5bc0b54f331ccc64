// The offscreen mode end to end, the way CI takes screenshots: a small scene is played by
// RunDesktop with no display, and the PNG it writes is read back and checked where its parts
// must be. Also the sound output, on SDL's dummy device. CATS_KEEP_SHOTS=1 keeps the PNG in the
// temporary folder for a look by eye.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/backends/sdl/Desktop.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"

namespace fs = std::filesystem;

namespace eng::sdl {
namespace {

constexpr int kW = 630, kH = 1422;  // half the design canvas: 0.5 pixels a canvas unit
const Color kBackground{0.1f, 0.1f, 0.3f, 1};

// A camera of half height 10, two overlapping white squares tinted red (drawn on top, created
// first) and green, a sprite whose file is missing, a two-colour square turned and one
// mirrored; on the canvas a two-line Chinese text with a size tag and a yellow button with a
// label.
void BuildShotScene(World& w) {
    auto& cam = w.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& c = cam.AddComponent<Camera>();
    c.orthographicSize = 10;
    c.backgroundColor = kBackground;
    auto square = [&](const char* name, Vector2 at, Color tint, int order, const char* sprite) {
        auto& g = w.CreateGameObject(name);
        g.transform().SetPosition(at);
        auto& sr = g.AddComponent<SpriteRenderer>();
        sr.sprite = sprite;
        sr.size = {4, 4};
        sr.color = tint;
        sr.sortingOrder = order;
    };
    square("Red", {-2, 4}, {1, 0, 0, 1}, 5, "test/white.svg");
    square("Green", {0, 4}, {0, 1, 0, 1}, 1, "test/white.svg");
    square("Missing", {0, -6}, Color::white(), 0, "nope/missing.svg");
    // Left half red, right half blue: turned a quarter counter-clockwise, and mirrored.
    square("Turned", {-3.5f, -8.5f}, Color::white(), 0, "test/halves.svg");
    w.Find("Turned")->transform().SetRotation(90);
    w.Find("Turned")->transform().SetLocalScale({0.5f, 0.5f, 1});
    square("Mirrored", {3.5f, -8.5f}, Color::white(), 0, "test/halves.svg");
    w.Find("Mirrored")->GetComponent<SpriteRenderer>()->flipX = true;
    w.Find("Mirrored")->transform().SetLocalScale({0.5f, 0.5f, 1});

    auto& canvas = w.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& title = w.CreateGameObject("Title", &canvas.transform());
    auto& tr = title.AddComponent<UIRect>();
    tr.anchoredPosition = {0, -200};
    tr.SetSize({1200, 500});
    auto& text = title.AddComponent<UIText>();
    text.text = "解锁钻石\n<size=5>钻石不可消除</size>";
    text.fontSize = 120;
    text.color = Color::white();

    auto& button = w.CreateGameObject("StartButton", &canvas.transform());
    auto& br = button.AddComponent<UIRect>();
    br.anchoredPosition = {0, -900};
    br.SetSize({600, 200});
    button.AddComponent<UIImage>().color = {1, 0.8f, 0, 1};
    button.AddComponent<UIButton>();
    auto& label = w.CreateGameObject("Label", &button.transform());
    label.AddComponent<UIRect>().SetSize({600, 200});
    auto& lt = label.AddComponent<UIText>();
    lt.text = "开始";
    lt.fontSize = 100;
}

struct Image {
    SDL_Surface* s = nullptr;
    explicit Image(const std::string& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Image() { SDL_FreeSurface(s); }
    SDL_Color At(int x, int y) const {
        Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_Color c;
        SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    bool Differs(int x, int y, Color ref) const {
        SDL_Color c = At(x, y);
        return std::abs(c.r - ref.r * 255) + std::abs(c.g - ref.g * 255) + std::abs(c.b - ref.b * 255) > 60;
    }
};

// World point to PNG pixel for the scene's camera (half height 10, at the origin).
SDL_Point WorldPixel(float x, float y) {
    const float ppu = kH / 20.0f;
    return {static_cast<int>(kW / 2 + x * ppu), static_cast<int>(kH / 2 - y * ppu)};
}

class OffscreenShot : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("catseesaw-desktop-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "assets" / "test");
        std::ofstream(dir_ / "assets" / "test" / "white.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
               R"(<rect width="64" height="64" fill="#ffffff"/></svg>)";
        std::ofstream(dir_ / "assets" / "test" / "halves.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
               R"(<rect width="32" height="64" fill="#ff0000"/><rect x="32" width="32" height="64" fill="#0000ff"/></svg>)";
        Assets::SetFolders({(dir_ / "assets").string(), {}});  // the host draws from this folder
        ::unsetenv("DISPLAY");  // the mode must not need one
        ::unsetenv("WAYLAND_DISPLAY");
        SceneManager::Register("DesktopShot", BuildShotScene);
    }
    void TearDown() override {
        Assets::SetFolders({});
        std::error_code ec;
        if (!std::getenv("CATS_KEEP_SHOTS")) fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(OffscreenShot, DrawsSpritesTextAndButton) {
    Log::Clear();
    DesktopOptions o;
    o.scene = "DesktopShot";
    o.offscreen = true;
    o.seconds = 1;
    o.dataDir = (dir_ / "data").string();
    const std::string file = (dir_ / "shot.png").string();
    o.screenshots = {"0.5:" + file};
    ASSERT_EQ(RunDesktop(o), 0);

    Image img(file);
    ASSERT_NE(img.s, nullptr) << IMG_GetError();
    EXPECT_EQ(img.s->w, kW);
    EXPECT_EQ(img.s->h, kH);

    // Sorting order beats creation order; the tint colours the white picture.
    struct Probe {
        const char* what;
        SDL_Point at;
        Color expect;
    };
    const Probe probes[] = {
        {"red alone", WorldPixel(-3.5f, 4), {1, 0, 0, 1}},
        {"overlap shows the higher order", WorldPixel(-1, 4), {1, 0, 0, 1}},
        {"green alone", WorldPixel(1.5f, 4), {0, 1, 0, 1}},
        {"background", WorldPixel(5, 8), kBackground},
        {"turned: left half now below", WorldPixel(-3.5f, -9), {1, 0, 0, 1}},
        {"turned: right half now above", WorldPixel(-3.5f, -8), {0, 0, 1, 1}},
        {"mirrored: red on the right", WorldPixel(4, -8.5f), {1, 0, 0, 1}},
        {"mirrored: blue on the left", WorldPixel(3, -8.5f), {0, 0, 1, 1}},
        {"scaled by its object", WorldPixel(-3.5f, -7.2f), kBackground},
        {"button face", {kW / 2 - 130, kH / 2 + 450 - 40}, {1, 0.8f, 0, 1}},
    };
    for (const Probe& p : probes) EXPECT_FALSE(img.Differs(p.at.x, p.at.y, p.expect)) << p.what;

    // The title: rows with ink inside its rectangle form two lines, the tagged one about half
    // as tall as the first (<size=5> is half the label's size).
    const int top = kH / 2 + 100 - 125, bottom = kH / 2 + 100 + 125;
    std::vector<int> inkRows;
    for (int y = top; y < bottom; ++y) {
        int ink = 0;
        for (int x = 15; x < kW - 15; ++x) ink += img.Differs(x, y, kBackground) ? 1 : 0;
        if (ink > 0) inkRows.push_back(y);
    }
    ASSERT_GT(inkRows.size(), 20u) << "no text drawn";
    // Split at the widest gap between inked rows.
    size_t split = 1;
    for (size_t i = 1; i < inkRows.size(); ++i)
        if (inkRows[i] - inkRows[i - 1] > inkRows[split] - inkRows[split - 1]) split = i;
    ASSERT_GT(inkRows[split] - inkRows[split - 1], 3) << "one block of ink, not two lines";
    const double first = inkRows[split - 1] - inkRows.front() + 1,
                 second = inkRows.back() - inkRows[split] + 1;
    EXPECT_NEAR(second / first, 0.5, 0.15) << first << " vs " << second;

    // The button's label is drawn over its face.
    int dark = 0;
    for (int y = kH / 2 + 450 - 30; y < kH / 2 + 450 + 30; ++y)
        for (int x = kW / 2 - 60; x < kW / 2 + 60; ++x) dark += img.At(x, y).r < 80 ? 1 : 0;
    EXPECT_GT(dark, 100);

    // The missing picture: one error, not one a frame, and the run went on.
    int errors = 0;
    for (const auto& l : Log::Lines())
        if (l.level == Log::Level::Error && l.text.find("nope/missing.svg") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

// The rasterised pictures are kept in the data folder for the next start, unless the host
// turns that off (a data folder that must hold only the save).
TEST_F(OffscreenShot, KeepsPicturesInTheDataFolderOnlyWhenTheHostAsks) {
    for (const bool keep : {true, false}) {
        DesktopOptions o;
        o.scene = "DesktopShot";
        o.offscreen = true;
        o.seconds = 0.1;
        o.pictureCache = keep;
        const fs::path data = dir_ / (keep ? "kept" : "save-only");
        o.dataDir = data.string();
        ASSERT_EQ(RunDesktop(o), 0);
        const fs::path pictures = data / "Cache" / "Pictures";
        size_t files = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(pictures, ec)) files += e.is_regular_file() ? 1 : 0;
        if (keep) {
            EXPECT_GT(files, 0u) << "pictures kept for the next start";
        } else {
            EXPECT_FALSE(fs::exists(data / "Cache")) << "nothing but the save in the data folder";
        }
    }
}

TEST_F(OffscreenShot, RunsThatCannotDoWhatWasAskedFail) {
    DesktopOptions o;
    o.scene = "DesktopShot";
    o.offscreen = true;
    o.seconds = 0.2;
    o.screenshots = {"5:" + (dir_ / "late.png").string()};
    EXPECT_EQ(RunDesktop(o), 1);
    EXPECT_FALSE(fs::exists(dir_ / "late.png"));
    o.screenshots = {"soon"};
    EXPECT_EQ(RunDesktop(o), 2);
    o.screenshots = {};
    o.scene = "NoSuchScene";
    EXPECT_EQ(RunDesktop(o), 2);
}

TEST(MixerAudio, PlaysStopsAndMutesOnItsOwnChannels) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio;
    ASSERT_TRUE(audio.Open());
    // A mono clip at another rate than the device's, as the game's made-in-code sounds are.
    AudioClip clip;
    clip.name = "beep";
    clip.sampleRate = 22050;
    for (int i = 0; i < 22050; ++i)
        clip.samples.push_back(static_cast<int16_t>((i % 50 < 25) ? 8000 : -8000));
    const int a = audio.OpenChannel(), b = audio.OpenChannel();
    ASSERT_GE(a, 0);
    ASSERT_NE(a, b);
    audio.Play(a, clip, false, 1, false);
    audio.Play(b, clip, true, 0.5f, true);
    EXPECT_TRUE(audio.IsChannelPlaying(a));
    EXPECT_TRUE(audio.IsChannelPlaying(b));
    EXPECT_EQ(audio.chunkCount(), 1) << "one clip converts once";
    EXPECT_EQ(Mix_Volume(b, -1), 0) << "muted";
    audio.SetMute(b, false, 0.5f);
    EXPECT_EQ(Mix_Volume(b, -1), MIX_MAX_VOLUME / 2);
    audio.Stop(a);
    EXPECT_FALSE(audio.IsChannelPlaying(a));
    EXPECT_TRUE(audio.IsChannelPlaying(b)) << "stopping one source leaves the other";
    // Channels are handed out again, and grow past the mixer's first allocation.
    audio.CloseChannel(a);
    EXPECT_EQ(audio.OpenChannel(), a);
    std::vector<int> many;
    for (int i = 0; i < 40; ++i) many.push_back(audio.OpenChannel());
    EXPECT_EQ(std::count(many.begin(), many.end(), -1), 0);
    // An empty clip is not an error.
    audio.Play(a, AudioClip{}, false, 1, false);
    EXPECT_FALSE(audio.IsChannelPlaying(a));
    audio.Close();
    ::unsetenv("SDL_AUDIODRIVER");
}

// A registered clip not made yet plays once a thread has made it, without holding up the
// caller; a stop meanwhile drops the waiting play, and a clip nobody holds is made at once.
TEST(MixerAudio, ALazyClipIsMadeOffTheCallersThreadAndThenPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio;
    ASSERT_TRUE(audio.Open());
    std::atomic<bool> release{false};
    auto make = [&release] {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return AudioClip::Samples16(44100, 3000);
    };
    auto tune = AudioClip::Lazy("lazy-tune", 44100, 1, 44100, make);
    AudioClips::Register(tune);
    const int a = audio.OpenChannel(), b = audio.OpenChannel();
    audio.Play(a, *tune, true, 1, false);  // returns while the maker still waits
    audio.Play(b, *tune, false, 1, false);
    audio.Stop(b);
    EXPECT_TRUE(audio.IsChannelPlaying(a)) << "waiting counts as playing";
    EXPECT_FALSE(audio.IsChannelPlaying(b)) << "stopped while waiting";
    EXPECT_EQ(Mix_Playing(a), 0);
    audio.Update();
    EXPECT_EQ(Mix_Playing(a), 0) << "not made yet";
    release = true;
    for (int i = 0; i < 2000 && !tune->samplesReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(tune->samplesReady());
    audio.Update();
    EXPECT_NE(Mix_Playing(a), 0) << "made, and playing";
    EXPECT_EQ(Mix_Playing(b), 0);

    auto loose = AudioClip::Lazy("not-registered", 44100, 1, 100, [] { return AudioClip::Samples16(100, 1); });
    audio.Play(b, *loose, false, 1, false);
    EXPECT_TRUE(loose->samplesReady()) << "made on the spot";
    audio.Close();
    AudioClips::Clear();
    ::unsetenv("SDL_AUDIODRIVER");
}

// Without threads (a host that has none): a clip asked to play is made in the next Update()
// on the caller's thread and then plays; prepared clips are made one a frame when the budget
// is spent by the first, and a stop before the frame drops the play but not the making.
TEST(MixerAudio, WithoutThreadsClipsAreMadeInTheFrameLoopAFewAFrame) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio(MixerAudioSettings{.threads = false, .makeBudgetSeconds = 0});
    ASSERT_TRUE(audio.Open());
    const std::thread::id caller = std::this_thread::get_id();
    int madeElsewhere = 0;
    auto lazy = [&](const char* name, int& made) {
        auto c = AudioClip::Lazy(name, 44100, 1, 2000, [&made, &madeElsewhere, caller] {
            ++made;
            if (std::this_thread::get_id() != caller) ++madeElsewhere;
            return AudioClip::Samples16(2000, 1000);
        });
        AudioClips::Register(c);
        return c;
    };
    int madeTune = 0, madeA = 0, madeB = 0;
    auto tune = lazy("threadless-tune", madeTune), a = lazy("threadless-a", madeA), b = lazy("threadless-b", madeB);
    const int ch = audio.OpenChannel(), other = audio.OpenChannel();
    audio.Play(ch, *tune, true, 1, false);
    audio.Play(other, *a, false, 1, false);
    audio.Stop(other);
    EXPECT_EQ(madeTune, 0) << "not made while asked for";
    EXPECT_TRUE(audio.IsChannelPlaying(ch)) << "waiting counts as playing";
    audio.Prepare({tune, a, b});
    EXPECT_EQ(audio.clipsToMake(), 3);

    struct Frame {
        int tune, a, b, toMake;
    };
    const Frame frames[] = {
        {1, 0, 0, 2},  // the clip asked for, and nothing else this frame
        {1, 1, 0, 1},
        {1, 1, 1, 0},
        {1, 1, 1, 0},  // all made: nothing more
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        audio.Update();
        EXPECT_EQ(madeTune, frames[i].tune) << "frame " << i;
        EXPECT_EQ(madeA, frames[i].a) << "frame " << i;
        EXPECT_EQ(madeB, frames[i].b) << "frame " << i;
        EXPECT_EQ(audio.clipsToMake(), frames[i].toMake) << "frame " << i;
        EXPECT_NE(Mix_Playing(ch), 0) << "made at the first frame, and playing; frame " << i;
        EXPECT_EQ(Mix_Playing(other), 0) << "stopped before its frame; frame " << i;
    }
    EXPECT_EQ(madeElsewhere, 0) << "no clip made off the caller's thread";
    audio.Close();

    // A whole budget: every prepared clip in one frame.
    MixerAudio roomy(MixerAudioSettings{.threads = false, .makeBudgetSeconds = 60});
    ASSERT_TRUE(roomy.Open());
    int madeC = 0, madeD = 0;
    auto c = lazy("threadless-c", madeC), d = lazy("threadless-d", madeD);
    roomy.Prepare({c, d});
    roomy.Update();
    EXPECT_EQ(madeC + madeD, 2);
    EXPECT_EQ(roomy.clipsToMake(), 0);
    roomy.Close();
    AudioClips::Clear();
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace eng::sdl
