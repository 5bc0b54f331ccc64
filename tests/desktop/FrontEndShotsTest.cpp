// The title scene, each home panel and a cat home drawn offscreen the way the game draws them,
// from saves written for the shot. Each picture must come out, be the design's shape and not
// be blank. CATS_FRONTEND_SHOTS=DIR also writes them into DIR (the README's pictures:
// CATS_FRONTEND_SHOTS=docs build/tests/desktop_tests --gtest_filter='FrontEndShots*').
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/SceneControl/CatGrowth.h"
#include "Scripts/SceneControl/HomeControl.h"
#include "engine/backends/sdl/Desktop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "scenes/GameContent.h"
#include "scenes/Home.h"
#include "scenes/Start.h"

namespace fs = std::filesystem;

namespace {

// Puts the home scene into the state of a shot once the scene has started.
class ShotDirector : public eng::Behaviour {
    ENGINE_COMPONENT(ShotDirector)
public:
    std::function<void(HomeControl&)> act;
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        if (auto* hc = eng::FindObjectOfType<HomeControl>(); hc && act) act(*hc);
    }
};

struct Shot {
    std::string file;
    std::string scene;
    std::function<void(HomeControl&)> act;  // home scene only
};

// One fixed wall clock for the saves and the runs, an evening in UTC+8, so that the cats'
// growth, their sleep and the store day come out the same whenever the pictures are drawn.
constexpr std::int64_t kShotClockUtc = 1767268800;  // 2026-01-01 12:00:00 UTC
constexpr int kShotUtcOffset = 8 * 3600;

GameData ShotSave() {
    GameData d;
    d.level = 27;
    d.food = 23680;
    d.unlockedhome = 7;
    d.unlockedpaper = 2;
    d.fatcat = 2;  // the white cat
    const std::int32_t now = catgrowth::MinuteClockAt(kShotClockUtc * 1000);
    const std::int32_t grows[7] = {9200, 9000, 4100, 2600, 1500, 800, 100};
    for (int i = 0; i < 7; ++i) {
        d.grows.Set(i, grows[i]);
        d.feeds.Set(i, 3000);  // still digesting: awake
        d.times.Set(i, now);
    }
    return d;
}

TEST(FrontEndShots, TitleHomePanelsAndCatHomeDraw) {
    game::RegisterGameContent();
    const Shot shots[] = {
        {"title.png", "Start", nullptr},
        {"home-cathomes.png", "Home", nullptr},
        {"home-wallpapers.png", "Home", [](HomeControl& h) { h.ShowPaperMenu(); }},
        {"home-wallpaper-preview.png", "Home",
         [](HomeControl& h) {
             h.ShowPaperMenu();
             h.OpenPaperPreview(2);
         }},
        {"home-store.png", "Home", [](HomeControl& h) { h.ShowStoreMenu(); }},
        {"home-settings.png", "Home", [](HomeControl& h) { h.ShowSettingMenu(); }},
        {"home-reset.png", "Home",
         [](HomeControl& h) {
             h.ShowSettingMenu();
             h.ResetLevel();
         }},
        {"home-copyright.png", "Home", [](HomeControl& h) { h.ShowCopyright(); }},
        {"cathome.png", "Home", [](HomeControl& h) { h.OpenCatHome(1); }},
    };
    const char* keep = std::getenv("CATS_FRONTEND_SHOTS");
    char tmpl[] = "/tmp/cats-frontshots-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl;

    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        const fs::path data = root / ("data-" + s.file);
        ASSERT_TRUE(FileDataHandler((data / "Save").string(), DataPersistenceManager::kGameFileName)
                        .SaveData(ShotSave()));
        const std::string scene = "FrontEndShot." + s.file;
        auto act = s.act;
        if (s.scene == "Start") {
            eng::SceneManager::Register(scene, game::BuildStart);
        } else {
            eng::SceneManager::Register(scene, [act](eng::World& w) {
                game::BuildHome(w);
                w.CreateGameObject("ShotDirector").AddComponent<ShotDirector>().act = act;
            });
        }
        eng::sdl::DesktopOptions o;
        o.scene = scene;
        o.offscreen = true;
        o.dataDir = data.string();
        o.clockUtc = kShotClockUtc;
        o.clockOffset = kShotUtcOffset;
        const fs::path out = root / s.file;
        o.screenshots = {"1.5:" + out.string()};
        ASSERT_EQ(eng::sdl::RunDesktop(o), 0);
        eng::Application::Reset();
        ASSERT_TRUE(fs::exists(out));

        SDL_Surface* img = IMG_Load(out.string().c_str());
        ASSERT_NE(img, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(img);
        ASSERT_NE(rgba, nullptr);
        EXPECT_NEAR(static_cast<double>(rgba->w) / rgba->h, 1260.0 / 2844.0, 0.01);
        std::set<Uint32> colours;
        const auto* px = static_cast<const Uint32*>(rgba->pixels);
        for (int y = 0; y < rgba->h; y += 7)
            for (int x = 0; x < rgba->w; x += 7) colours.insert(px[y * (rgba->pitch / 4) + x] & 0xF0F0F0F0u);
        SDL_FreeSurface(rgba);
        EXPECT_GT(colours.size(), 40u) << "a drawn scene, not a blank screen";
        if (keep) fs::copy_file(out, fs::path(keep) / s.file, fs::copy_options::overwrite_existing);
    }
    fs::remove_all(root);
}

}  // namespace
