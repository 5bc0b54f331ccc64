// A picture's full-bleed backdrop filled by the sprite cache instead of the rasteriser: which
// backdrops are taken (only those matched exactly), what is left to rasterise, and that the
// picture drawn so is the rasteriser's own to within rounding, whole and in bands.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/SvgBackdrop.h"

namespace fs = std::filesystem;

namespace eng::sdl {
namespace {

const std::string kTag =
    R"~(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="400" viewBox="0 0 300 400">)~";
const std::string kDown =
    R"~(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#ffe8c9"/>)~"
    R"~(<stop offset="0.6" stop-color="#ffd2d9"/><stop offset="1" stop-color="#d9c8ff"/></linearGradient></defs>)~";
const std::string kOver =
    R"~(<ellipse cx="150" cy="200" rx="90" ry="60" fill="#ffffff" opacity="0.35"/>)~"
    R"~(<path d="M20 380 L150 30 L280 380 Z" fill="#883311" opacity="0.8"/><circle cx="60" cy="60" r="40" fill="#223344"/></svg>)~";

TEST(SvgBackdrop, TakesOnlyABackdropItCanFillExactly) {
    struct Case {
        std::string defs, rect;
        bool taken;
    };
    const std::string full = R"~(x="0" y="0" width="300" height="400")~";
    for (
        const Case& c : {
            Case{kDown, "<rect " + full + R"~( rx="0" fill="url(#g)"/>)~", true},
            Case{"", R"~(<rect width="300" height="400" fill="#3366cc"/>)~", true},
            Case{"", R"~(<rect width="300.0" height="400.0" fill="#36c"/>)~", true},
            // what the rasteriser must paint itself
            Case{"", "<rect " + full + R"~( fill="#3366cc" opacity="0.5"/>)~", false},
            Case{"", "<rect " + full + R"~( fill="#3366cc" transform="rotate(3)"/>)~", false},
            Case{"", "<rect " + full + R"~( rx="12" fill="#3366cc"/>)~", false},
            Case{"", R"~(<rect x="1" width="300" height="400" fill="#3366cc"/>)~", false},
            Case{"", R"~(<rect width="300" height="390" fill="#3366cc"/>)~", false},
            Case{"", R"~(<rect width="300" height="400" fill="red"/>)~", false},
            Case{"", R"~(<rect width="300" height="400"/>)~", false},
            Case{"", R"~(<g><rect width="300" height="400" fill="#3366cc"/></g>)~", false},
            Case{kDown, R"~(<rect width="300" height="400" fill="url(#h)"/>)~", false},
            Case{R"~(<defs><linearGradient id="g" x2="0" y2="1"><stop offset="0" stop-color="#fff"/>)~"
                 R"~(<stop offset="1" stop-color="#000"/></linearGradient></defs>)~",
                 R"~(<rect width="300" height="400" fill="url(#g)"/>)~", false},
            Case{
                R"~(<defs><linearGradient id="g" gradientTransform="rotate(9)"><stop offset="0" stop-color="#fff"/>)~"
                R"~(<stop offset="1" stop-color="#000"/></linearGradient></defs>)~",
                R"~(<rect width="300" height="400" fill="url(#g)"/>)~", false},
            Case{R"~(<defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/>)~"
                 R"~(<stop offset="1" stop-color="#000" stop-opacity="0.5"/></linearGradient></defs>)~",
                 R"~(<rect width="300" height="400" fill="url(#g)"/>)~", false},
            Case{R"~(<defs><linearGradient x1='id="g"'><stop offset="0" stop-color="#fff"/>)~"
                 R"~(<stop offset="1" stop-color="#000"/></linearGradient></defs>)~",
                 R"~(<rect width="300" height="400" fill="url(#g)"/>)~", false},
            Case{R"~(<defs><radialGradient id="g"><stop offset="0" stop-color="#fff"/>)~"
                 R"~(<stop offset="1" stop-color="#000"/></radialGradient></defs>)~",
                 R"~(<rect width="300" height="400" fill="url(#g)"/>)~", false},
        }) {
        const std::string doc = kTag + c.defs + c.rect + kOver;
        SCOPED_TRACE(doc);
        std::string rest;
        const auto b = SvgBackdrop::Find(doc, rest);
        ASSERT_EQ(b.has_value(), c.taken);
        if (b) {
            EXPECT_EQ(rest, kTag + c.defs + kOver) << "the picture without its backdrop, the rest as it was";
        }
    }
    std::string rest;
    EXPECT_FALSE(SvgBackdrop::Find(
        R"~(<svg width="300" height="400" viewBox="0 0 300 300"><rect width="300" height="300" fill="#fff"/></svg>)~",
        rest))
        << "a view box of another aspect leaves bars: not full-bleed";
    EXPECT_FALSE(
        SvgBackdrop::Find(R"~(<svg viewBox="0 0 3 4"><rect width="3" height="4" fill="#fff")~", rest))
        << "cut short";
    EXPECT_FALSE(SvgBackdrop::Find("", rest));
}

// The picture of doc at w x h as the sprite cache draws it (ARGB8888), on a software renderer.
std::vector<Uint32> Drawn(const std::string& doc, int w, int h) {
    const fs::path dir = fs::temp_directory_path() / ("catseesaw-backdrop-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "p.svg") << doc;
    SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = got ? SDL_CreateSoftwareRenderer(got) : nullptr;
    std::vector<Uint32> out;
    if (r) {
        SpriteCache c(r, dir.string());
        if (SDL_Texture* t = c.Get("p.svg", w, h)) {
            SDL_RenderCopy(r, t, nullptr, nullptr);
            SDL_RenderFlush(r);
            for (int y = 0; y < h; ++y) {
                const auto* row =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(got->pixels) + y * got->pitch);
                out.insert(out.end(), row, row + w);
            }
        }
        SDL_DestroyRenderer(r);
    }
    SDL_FreeSurface(got);
    fs::remove_all(dir);
    return out;
}

// The largest difference of a colour channel between two pictures of the same size.
int Worst(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    if (a.empty() || a.size() != b.size()) return 999;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                                             static_cast<int>((b[i] >> shift) & 0xff)));
    return worst;
}

TEST(SvgBackdrop, APictureOverItsFilledBackdropIsTheRasterisersOwn) {
    ASSERT_EQ(SDL_Init(0), 0);
    auto gradient = [](const char* ends, const char* stops) {
        return std::string("<defs><linearGradient id=\"g\" ") + ends + ">" + stops +
               "</linearGradient></defs>";
    };
    const char* twoStops =
        R"~(<stop offset="0" stop-color="#102030"/><stop offset="1" stop-color="#f0e0d0"/>)~";
    const char* inside =
        R"~(<stop offset="20%" stop-color="#ff0000"/><stop offset="50%" stop-color="#00ff00"/>)~"
        R"~(<stop offset="80%" stop-color="#0000ff"/>)~";
    const std::string rect = R"~(<rect width="300" height="400" fill="url(#g)"/>)~";
    // A shape's edge is mixed over the backdrop from the rasteriser's rounded, unpremultiplied
    // colour: a level or two apart. The gradient is sampled from the rasteriser's table of 256
    // colours along the line worked out a little differently: a pixel on the border of two
    // entries may take the other, one step of the table off (pure red to green about four).
    struct Case {
        const char* what;
        std::string doc;
        int tolerance;
    };
    for (const Case& c : {
             Case{"down, three stops", kTag + kDown + rect + kOver, 2},
             Case{"across",
                  kTag + gradient(R"~(x1="0%" y1="0%" x2="100%" y2="0%")~", twoStops) + rect + kOver, 2},
             Case{"aslant, stops inside the box",
                  kTag + gradient(R"~(x1="10%" y1="90%" x2="80%" y2="5%")~", inside) + rect + kOver, 4},
             Case{"one colour", kTag + R"~(<rect width="300" height="400" fill="#3366cc"/>)~" + kOver, 2},
         }) {
        SCOPED_TRACE(c.what);
        std::string rest;
        ASSERT_TRUE(SvgBackdrop::Find(c.doc, rest));
        // The same picture with an opacity of 1 on its backdrop, which the rasteriser paints
        // alike but the cache leaves to it: whole (small) and in bands (big enough to be
        // rasterised on several threads).
        std::string painted = c.doc;
        painted.insert(painted.find("<rect ") + 6, "opacity=\"1\" ");
        ASSERT_FALSE(SvgBackdrop::Find(painted, rest));
        for (const auto& [w, h] : {std::pair{150, 200}, std::pair{600, 800}, std::pair{97, 130}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            const auto filled = Drawn(c.doc, w, h);
            ASSERT_EQ(filled.size(), static_cast<size_t>(w) * h);
            EXPECT_LE(Worst(filled, Drawn(painted, w, h)), c.tolerance);
            EXPECT_TRUE(
                std::all_of(filled.begin(), filled.end(), [](Uint32 p) { return (p >> 24) == 0xff; }));
        }
    }
}

}  // namespace
}  // namespace eng::sdl
