// Texts on the software renderer: a coloured label is laid out in its colour (SDL's tinted copy
// takes its slow general blitter) and looks as the tinted white layout does; a text whose
// colour keeps changing goes back to the tinted white one instead of a layout per colour.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/sdl/TextRenderer.h"
#include "tests/desktop/SoftwareFrame.h"

namespace eng::sdl {
namespace {

class TextOnSoftware : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 120;
    SoftwareFrame screen{kW, kH};
    SDL_Renderer* renderer = screen.renderer();

    void SetUp() override { ASSERT_NE(renderer, nullptr); }
    // The frame after drawing the block at (10, 10) over a light ground, tinted by mod.
    std::vector<Uint32> Shown(const TextRenderer::Block& b, SDL_Color mod) {
        screen.Clear(240, 230, 210);
        SDL_SetTextureColorMod(b.tex, mod.r, mod.g, mod.b);
        const SDL_Rect dst{10, 10, b.w, b.h};
        SDL_RenderCopy(renderer, b.tex, nullptr, &dst);
        auto shown = screen.Pixels();
        SDL_SetTextureColorMod(b.tex, 255, 255, 255);
        return shown;
    }
};

TEST_F(TextOnSoftware, AColouredTextIsLaidOutInItsColourAndLooksAsTheTintedOne) {
    TextRenderer texts(renderer, "");
    if (!texts.hasFont()) GTEST_SKIP() << "no font";
    const SDL_Color brown{61, 42, 38, 255};
    const auto white = texts.Get("猫粮:600", 48, TextAlign::Center);
    const auto coloured = texts.Get("猫粮:600", 48, TextAlign::Center, brown);
    ASSERT_NE(white.tex, nullptr);
    ASSERT_NE(coloured.tex, nullptr);
    EXPECT_FALSE(white.inColour);
    EXPECT_TRUE(coloured.inColour);
    EXPECT_NE(white.tex, coloured.tex);
    EXPECT_EQ(coloured.w, white.w);
    EXPECT_EQ(coloured.h, white.h);
    EXPECT_EQ(texts.Get("猫粮:600", 48, TextAlign::Center, brown).tex, coloured.tex) << "kept";

    const auto tinted = Shown(white, brown), own = Shown(coloured, {255, 255, 255, 255});
    int worst = 0;
    long long ink = 0;
    for (size_t i = 0; i < tinted.size(); ++i) {
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(static_cast<int>((tinted[i] >> shift) & 0xff) -
                                             static_cast<int>((own[i] >> shift) & 0xff)));
        ink += (own[i] & 0xffffff) == 0x3d2a26u;
    }
    EXPECT_LE(worst, 2) << "the same picture, but for rounding";
    EXPECT_GT(ink, 200) << "the glyphs are there, in full colour";
}

TEST_F(TextOnSoftware, ATextWhoseColourKeepsChangingIsTinted) {
    TextRenderer texts(renderer, "");
    if (!texts.hasFont()) GTEST_SKIP() << "no font";
    const auto white = texts.Get("快速", 40, TextAlign::Left);
    ASSERT_NE(white.tex, nullptr);
    int inColour = 0;
    for (int i = 0; i < 12; ++i) {
        const auto b = texts.Get("快速", 40, TextAlign::Left, {static_cast<Uint8>(20 * i), 100, 50, 255});
        ASSERT_NE(b.tex, nullptr);
        if (b.inColour) {
            ++inColour;
        } else {
            EXPECT_EQ(b.tex, white.tex) << "the white layout, tinted when drawn";
        }
        texts.EndFrame();
    }
    EXPECT_GT(inColour, 0);
    EXPECT_LT(inColour, 6) << "not a layout for every colour of an animation";
}

}  // namespace
}  // namespace eng::sdl
