// Plain fills on the software renderer: a world sprite marked as a fill is a tinted rectangle,
// turned with its object, big or small, and nothing is rasterised for it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/desktop/SoftwareFrame.h"

namespace eng::sdl {
namespace {

// Portrait (a surface wider than 3:4 would be pillarboxed): 13.5 world units high, 40 pixels a unit.
constexpr int kW = 400, kH = 540;

struct Channels {
    int r, g, b;
};
Channels At(const std::vector<Uint32>& px, int x, int y) {
    const Uint32 p = px[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}

TEST(PlainFill, IsATintedRectangleTurnedWithItsObjectAndRasterisesNothing) {
    struct Case {
        const char* what;
        Vector2 size;  // world units
        float angle;   // degrees
    };
    // Small fills are blended as fills; a big one goes another way on the software renderer
    // and must look the same.
    for (const Case c : {Case{"small", {2, 1}, 0}, Case{"small turned", {2, 1}, 90}, Case{"big", {9, 9}, 0},
                         Case{"big turned", {6, 6}, 45}, Case{"bigger than the screen", {40, 70}, 0}}) {
        SCOPED_TRACE(c.what);
        SoftwareFrame screen(kW, kH);
        ASSERT_NE(screen.renderer(), nullptr);
        SpriteCache sprites(screen.renderer(), "");
        TextRenderer texts(screen.renderer(), "");
        SdlRenderer drawer(screen.renderer(), sprites, texts);
        SceneManager::Register("FillScene", [c](World& w) {
            auto& cam = w.CreateGameObject("Main Camera");
            cam.SetTag("MainCamera");
            auto& camera = cam.AddComponent<Camera>();
            camera.orthographicSize = kH / 80.0f;
            camera.backgroundColor = Color::white();
            auto& g = w.CreateGameObject("Veil");
            g.transform().SetRotation(c.angle);
            auto& s = g.AddComponent<SpriteRenderer>();
            s.fill = true;
            s.size = c.size;
            s.color = {1, 0, 0, 0.5f};
        });
        HeadlessHost host({1, kW, kH});
        host.engine().SetRenderer(&drawer);
        host.LoadScene("FillScene");
        host.Step();
        host.engine().SetRenderer(nullptr);
        const auto px = screen.Pixels();
        const Channels mid = At(px, kW / 2, kH / 2);
        EXPECT_NEAR(mid.r, 255, 3);
        EXPECT_NEAR(mid.g, 128, 2) << "half red over white";
        EXPECT_NEAR(mid.b, 128, 2);
        // Inside and outside the rectangle as turned: x along its width, y along its height.
        const float a = c.angle * 3.14159265f / 180.0f;
        auto screenPoint = [&](float u, float v) {  // world units along the turned sides
            const float x = u * std::cos(a) - v * std::sin(a), y = u * std::sin(a) + v * std::cos(a);
            return std::pair{static_cast<int>(kW / 2 + x * 40), static_cast<int>(kH / 2 - y * 40)};
        };
        const float hw = std::min(c.size.x, 9.0f) / 2, hh = std::min(c.size.y, 9.0f) / 2;
        for (auto [u, v, inside] : {std::tuple{hw - 0.2f, hh - 0.2f, true},
                                    std::tuple{hw + 0.2f, 0.0f, false}, std::tuple{0.0f, hh + 0.2f, false}}) {
            if (!inside && (c.size.x > 10 || c.size.y > 10)) continue;  // no outside on the screen
            auto [x, y] = screenPoint(u, v);
            ASSERT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << x << "," << y;
            EXPECT_EQ(At(px, x, y).g > 200, !inside) << "at " << x << "," << y;
        }
        EXPECT_EQ(sprites.textureCount(), 0) << "no picture made for a fill";
    }
}

}  // namespace
}  // namespace eng::sdl
