// A picture cut into strips of rows for rasterising: the rows each element can paint (shapes,
// strokes, transforms, the curves of a path, groups), what is kept whole because it cannot be
// told, and that the strips drawn together are the whole picture.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/sdl/SvgStrips.h"

namespace eng::sdl {
namespace {

TEST(SvgStrips, TellsTheRowsAnElementCanPaintOrThatItCannot) {
    struct Case {
        const char* element;
        bool known;
        double top, bottom;  // at least this far up and down (a stroke's reach is allowed)
    };
    const double kTurned = 10 * std::sqrt(2.0);
    for (const Case& c : {
             Case{R"svg(<rect x="5" y="10" width="20" height="30" fill="#fff"/>)svg", true, 10, 40},
             Case{R"svg(<ellipse cx="50" cy="100" rx="30" ry="20"/>)svg", true, 80, 120},
             Case{R"svg(<circle cx="0" cy="-5" r="5"/>)svg", true, -10, 0},
             Case{R"svg(<line x1="0" y1="3" x2="10" y2="7" stroke-width="4"/>)svg", true, 1, 9},
             Case{R"svg(<polygon points="0,0 10,50 -5,20"/>)svg", true, 0, 50},
             // A curve's control points bound it; a smooth curve's mirrored control point too.
             Case{R"svg(<path d="M0 0 C0 -40 10 -40 10 0 S20 40 20 0"/>)svg", true, -40, 40},
             Case{R"svg(<path d="m10 10 q5 -20 10 0 t10 0 l0 5 h3 v-2 z"/>)svg", true, -10, 30},
             // Half an arc's ellipse above its ends: radius 10 from y = 50.
             Case{R"svg(<path d="M0 50 A10 10 0 0 1 20 50"/>)svg", true, 40, 50},
             Case{R"svg(<path d="M0 50 a10 10 0 0120 0"/>)svg", true, 40, 50},
             Case{R"svg(<g transform="translate(0 100) rotate(45)"><rect x="-5" y="-5" width="10" height="10"/></g>)svg",
                  true, 100 - kTurned / 2, 100 + kTurned / 2},
             Case{R"svg(<g transform="scale(2)" stroke-width="3"><g transform="translate(0,10)"><rect width="1" height="1"/></g></g>)svg",
                  true, 20, 22},
             Case{R"svg(<g><!-- a note --><rect y="7" height="1" width="1"/></g>)svg", true, 7, 8},
             // What cannot be told is not guessed.
             Case{R"svg(<rect y="10%" height="5"/>)svg", false, 0, 0},
             Case{R"svg(<rect y="1" height="5" style="stroke-width:40"/>)svg", false, 0, 0},
             Case{R"svg(<g class="big"><rect height="5"/></g>)svg", false, 0, 0},
             Case{R"svg(<g><text y="20">miao</text></g>)svg", false, 0, 0},
             Case{R"svg(<use href="#cat" y="10"/>)svg", false, 0, 0},
             Case{R"svg(<path d="M0 0 L10 10 K5 5"/>)svg", false, 0, 0},
             Case{R"svg(<rect transform="perspective(2)" height="5"/>)svg", false, 0, 0},
             Case{R"svg(<g transform="scale(1e300)"><rect transform="scale(1e300)" height="5"/></g>)svg", false, 0, 0},
             Case{R"svg(<rect height="5")svg", false, 0, 0},
             Case{R"svg(<g><rect height="5"/>)svg", false, 0, 0},
         }) {
        SCOPED_TRACE(c.element);
        double top = 0, bottom = 0;
        const bool known = SvgStrips::ElementRows(c.element, 0, top, bottom);
        ASSERT_EQ(known, c.known);
        if (!known) continue;
        EXPECT_LE(top, c.top + 1e-6);
        EXPECT_GE(bottom, c.bottom - 1e-6);
        // Not so wide as to cut nothing: within a stroke's reach and an arc's diameter.
        EXPECT_GE(top, c.top - 25);
        EXPECT_LE(bottom, c.bottom + 25);
    }
}

TEST(SvgStrips, AStripKeepsWhatPaintsInItAndWhatCannotBeTold) {
    const std::string doc =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="300" viewBox="0 0 100 300">)svg"
        R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="#fff"/></linearGradient></defs>)svg"
        R"svg(<rect id="top" y="0" width="100" height="20"/>)svg"
        R"svg(<g id="group" transform="translate(0 100)"><circle id="in" cy="5" r="5"/><circle id="low" cy="150" r="5"/></g>)svg"
        R"svg(<text id="words" y="280">miao</text><rect id="bottom" y="280" width="100" height="20"/></svg>)svg";
    const auto strips = SvgStrips::Split(doc);
    ASSERT_TRUE(strips);
    EXPECT_EQ(strips->pieceCount(), 5);
    const std::string middle = strips->Strip(95, 20, 100, 20, 1);
    for (const char* kept : {"<defs>", "id=\"group\"", "id=\"in\"", "id=\"words\"", "viewBox=\"0 95 100 20\""})
        EXPECT_NE(middle.find(kept), std::string::npos) << kept;
    for (const char* left : {"id=\"top\"", "id=\"low\"", "id=\"bottom\"", "viewBox=\"0 0 100 300\""})
        EXPECT_EQ(middle.find(left), std::string::npos) << left;
    EXPECT_EQ(middle.substr(middle.size() - 6), "</svg>");
    // Nothing to cut by: no view box nor size, or a transform on the whole picture.
    EXPECT_FALSE(SvgStrips::Split(R"svg(<svg><rect/></svg>)svg"));
    EXPECT_FALSE(SvgStrips::Split(R"svg(<svg viewBox="0 0 10 10" transform="scale(2)"><rect/></svg>)svg"));
    EXPECT_FALSE(SvgStrips::Split("<svg viewBox=\"0 0 10 10\"><rect/>"));
}

// Every strip rasterised on its own and laid together is the whole picture: no shape lost at
// a strip's edge, however it is turned, curved or stroked.
TEST(SvgStrips, TheStripsTogetherAreTheWholePicture) {
    constexpr int kW = 240, kH = 480, kRows = 30;
    std::string body;
    for (int k = 0; k < 12; ++k) {
        const int x = 20 * (k % 6) + 10, y = 40 * k + 7;
        body += "<g transform=\"translate(" + std::to_string(x) + " " + std::to_string(y) + ") rotate(" +
                std::to_string(17 * k) + ") scale(1.3)\" stroke=\"#102030\" stroke-width=\"3\">";
        body += R"svg(<ellipse rx="14" ry="5" fill="#cc4422"/><path d="m-8 4 c4 12 12 12 16 0 s8 -8 12 0 q4 6 8 0 t8 0 )svg"
                R"svg(a6 6 0 0 1 -12 0 z" fill="#44aa66" stroke-linejoin="miter"/></g>)svg";
        body += "<line x1=\"0\" y1=\"" + std::to_string(y + 20) + "\" x2=\"120\" y2=\"" + std::to_string(y + 23) +
                "\" stroke=\"#2244aa\" stroke-width=\"2.5\" stroke-linecap=\"square\"/>";
    }
    const std::string head = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="240" viewBox="0 0 120 240">)svg";
    const std::string doc = head + body + "</svg>";
    const auto strips = SvgStrips::Split(doc);
    ASSERT_TRUE(strips);
    auto rasterise = [](const std::string& text, int w, int h) {
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        return s;
    };
    SDL_Surface* whole = rasterise(strips->Strip(0, 240, kW, kH, 0), kW, kH);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->h, kH);
    long long far = 0;
    size_t shortest = doc.size() * 2;
    const double perRow = 240.0 / kH;
    for (int y0 = 0; y0 < kH; y0 += kRows) {
        const std::string text = strips->Strip(perRow * y0, perRow * kRows, kW, kRows, 2 * perRow);
        shortest = std::min(shortest, text.size());
        SDL_Surface* s = rasterise(text, kW, kRows);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->h, kRows);
        for (int y = 0; y < kRows; ++y) {
            const auto* a = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            const auto* b = static_cast<const Uint8*>(whole->pixels) + (y0 + y) * whole->pitch;
            // The rasteriser starts a strip's edges afresh: a slanted edge may sit a little
            // off, never a shape gone.
            for (int i = 0; i < kW * 4; ++i) far += std::abs(a[i] - b[i]) > 64;
        }
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(whole);
    EXPECT_LT(far, kW * kH / 200);
    EXPECT_LT(shortest, doc.size() / 2) << "the strips leave out what does not paint in them";
}

}  // namespace
}  // namespace eng::sdl
