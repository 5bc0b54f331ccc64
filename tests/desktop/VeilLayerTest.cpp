// The drawing shortcuts must give the very pixels of the plain way: a veil over the whole field
// (the result panel's dim) through its composited layer, and the panel's opaque middle copied
// without blending. The Play scene at level 30 with its result panel open over a heap that
// keeps moving, then after the wallpaper changes under it; also with the last frame kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/SceneControl/ColorControl.h"
#include "Scripts/SceneControl/ResultPanel.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "scenes/GameContent.h"
#include "tests/desktop/SoftwareFrame.h"

namespace eng::sdl {
namespace {

struct Drawer {
    SoftwareFrame frame;
    SpriteCache sprites;
    TextRenderer texts;
    SdlRenderer renderer;
    Drawer(int w, int h)
        : frame(w, h),
          sprites(frame.renderer(), SpriteCache::FindAssetsDir()),
          texts(frame.renderer(), ""),
          renderer(frame.renderer(), sprites, texts) {}
};

// How many pixels differ, and the first of them.
std::string Differences(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int w) {
    size_t n = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && n++ == 0) first = i;
    if (n == 0) return "";
    return std::to_string(n) + " pixels differ, first at " + std::to_string(first % static_cast<size_t>(w)) +
           "," + std::to_string(first / static_cast<size_t>(w));
}

TEST(VeilLayer, DrawsThePixelsOfThePlainWayWhileTheWorldMovesAndAfterAThemeChange) {
    game::RegisterGameContent();
    char tmpl[] = "/tmp/cats-veil-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path data = tmpl;
    GameData save;
    save.level = 30;
    ASSERT_TRUE(
        FileDataHandler((data / "Save").string(), DataPersistenceManager::kGameFileName).SaveData(save));
    Application::SetPersistentDataPath(data.string());

    // A phone, and a landscape window where the game is a portrait frame between two bars;
    // drawn whole each frame, and kept from frame to frame as the offscreen host draws.
    for (bool keep : {false, true})
        for (auto [kW, kH] : {std::pair{630, 1422}, std::pair{1000, 600}}) {
            SCOPED_TRACE(std::to_string(kW) + " x " + std::to_string(kH) + (keep ? ", kept frame" : ""));
            Drawer layered(kW, kH), plain(kW, kH);
            ASSERT_NE(layered.frame.renderer(), nullptr);
            layered.renderer.SetKeepsFrame(keep);
            plain.renderer.SetShortcuts(false);
            HeadlessHost host({1, kW, kH});
            host.engine().SetRenderer(&layered.renderer);
            host.LoadScene("Play");
            for (int i = 0; i < 200; ++i) host.Step();  // cats have dropped and keep coming
            ResultPanel* panel = nullptr;               // hidden, which the finders skip
            for (const auto& go : host.engine().world().objects())
                if (auto* p = go->GetComponent<ResultPanel>()) panel = p;
            ASSERT_NE(panel, nullptr);
            plain.renderer.Render(host.engine().world());
            const Uint32 barBefore = plain.frame.Pixels()[static_cast<size_t>(kW) * (kH / 2)];
            panel->Open();
            panel->ShowFailure(nullptr, std::nullopt, "要继续努力喵~");
            int viaLayer = 0;
            for (int i = 0; i < 40; ++i) {
                SCOPED_TRACE("frame " + std::to_string(i));
                if (i == 20)
                    if (auto* colours = FindObjectOfType<ColorControl>()) colours->SetPaperAndColor(3);
                host.Step();
                viaLayer += layered.renderer.veilLayered() ? 1 : 0;
                plain.renderer.Render(host.engine().world());
                ASSERT_EQ(Differences(layered.frame.Pixels(), plain.frame.Pixels(), kW), "");
            }
            // The bars beside a landscape frame are dimmed with it, not left bright.
            if (kW > kH) {
                const Uint32 bar = plain.frame.Pixels()[static_cast<size_t>(kW) * (kH / 2)];
                for (int shift : {0, 8, 16})
                    EXPECT_LT((bar >> shift) & 0xff, (barBefore >> shift) & 0xff)
                        << "the bar's channel at " << shift;
            }
            // Where the pieces cover most of a small frame, some frames are drawn the plain way.
            // A kept frame redraws only what moved, where the layer would save nothing: it is
            // made only for frames drawn whole.
            if (keep)
                EXPECT_EQ(viaLayer, 0) << "a layer made for a kept frame";
            else
                EXPECT_GT(viaLayer, 10) << "the veil drawn through its layer";
            host.engine().SetRenderer(nullptr);
            host.Quit();
        }
    std::filesystem::remove_all(data);
}

TEST(VeilLayer, AWallpaperWiderThanTheScreenShowsTheSamePixelsThroughEveryResize) {
    game::RegisterGameContent();
    char tmpl[] = "/tmp/cats-resize-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path data = tmpl;
    Application::SetPersistentDataPath(data.string());
    // One surface; the screen's size changes under it as a window is resized or a phone turned:
    // narrower and wider portraits, the widest frame, and a landscape one with bars at the sides.
    constexpr int kW = 1300, kH = 1000;
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept frame" : "drawn whole");
        Drawer cut(kW, kH), plain(kW, kH);
        ASSERT_NE(cut.frame.renderer(), nullptr);
        cut.renderer.SetKeepsFrame(keep);
        plain.renderer.SetShortcuts(false);
        HeadlessHost host({1, 440, kH});
        host.engine().SetRenderer(&cut.renderer);
        host.LoadScene("Play");
        bool held = false;
        for (int w : {440, 500, 640, 750, 1300, 560, 440}) {
            SCOPED_TRACE("screen " + std::to_string(w) + " x " + std::to_string(kH));
            Screen::SetSize(w, kH);
            for (int i = 0; i < 8; ++i) {
                host.Step();
                plain.renderer.Render(host.engine().world());
                ASSERT_EQ(Differences(cut.frame.Pixels(), plain.frame.Pixels(), kW), "") << "frame " << i;
            }
            // Nothing kept of the wallpaper's hidden sides (the plain way makes it whole).
            held = held || cut.sprites.textureBytes() < plain.sprites.textureBytes();
        }
        EXPECT_TRUE(held) << "the wallpaper's hidden columns were never left out";
        host.engine().SetRenderer(nullptr);
        host.Quit();
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace eng::sdl
