// The sprite cache on the software renderer: a picture's aspect read from its own tag, the
// rasterisations kept on disk between runs (the same pixels back, a damaged file rasterised
// afresh), opaque pictures and turned sprites made once per angle step.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/backends/sdl/SpriteCache.h"
#include "tests/desktop/SoftwareFrame.h"

namespace fs = std::filesystem;

namespace eng::sdl {
namespace {

TEST(SpriteCache, ReadsAnSvgsAspectFromItsOwnTag) {
    struct Case {
        const char* svg;
        float aspect;  // 0: not stated in plain numbers
    };
    for (const Case& c : {
             Case{R"(<svg xmlns="http://www.w3.org/2000/svg" width="900.0" height="1600.0" viewBox="0 0 9 16">)", 900.f / 1600.f},
             Case{R"(<?xml version="1.0"?><svg viewBox="0,0,300,100"><rect/></svg>)", 3.f},
             Case{R"(<svg width="40px" height="20px">)", 2.f},
             Case{R"(<svg width="50%" height="20" viewBox="0 0 10 40">)", 0.25f},
             Case{R"(<svgfont width="3" height="1"/><svg width='2' height='4'>)", 0.5f},
             Case{R"(<svg data-width="3" viewBox="0 0 0 10">)", 0},
             Case{R"(<svg viewBox="junk">)", 0},
             Case{R"(<svg width="10" height="5")", 0},
             Case{"", 0},
         }) {
        SCOPED_TRACE(c.svg);
        EXPECT_NEAR(SpriteCache::SvgAspect(c.svg), c.aspect, 1e-6);
    }
}

class SpriteCacheDraw : public ::testing::Test {
protected:
    static constexpr int kW = 400, kH = 300;
    fs::path dir;
    SoftwareFrame screen{kW, kH};
    SDL_Renderer* renderer = screen.renderer();

    void SetUp() override {
        ASSERT_NE(renderer, nullptr);
        dir = fs::temp_directory_path() / ("catseesaw-spritecache-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets");
        // Opaque all over, with a diagonal so that a turn or a mix-up of rows shows.
        std::ofstream(dir / "assets/wall.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200" viewBox="0 0 300 200">)"
            << R"(<rect width="300" height="200" fill="#3366cc"/><path d="M0 0 L300 200 L0 200 Z" fill="#ffcc00"/></svg>)";
        std::ofstream(dir / "assets/badge.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">)"
            << R"(<rect x="5" y="5" width="90" height="50" rx="10" fill="#cc2244"/><rect x="5" y="5" width="20" height="50" fill="#22cc44"/></svg>)";
    }
    void TearDown() override {
        fs::remove_all(dir);
    }
    // The frame after drawing texture t (w x h, may be none) at the corner of a black frame.
    std::vector<Uint32> FrameWith(SDL_Texture* t, int w, int h) {
        screen.Clear(0, 0, 0);
        const SDL_Rect dst{0, 0, w, h};
        if (t) SDL_RenderCopy(renderer, t, nullptr, &dst);
        return screen.Pixels();
    }
    std::vector<Uint32> Draw(SpriteCache& cache, const char* path, int w, int h) {
        screen.Clear(10, 20, 30);
        SDL_Texture* t = cache.Get(path, w, h);
        EXPECT_NE(t, nullptr);
        const SDL_Rect dst{20, 10, w, h};
        if (t) SDL_RenderCopy(renderer, t, nullptr, &dst);
        return screen.Pixels();
    }
};

TEST_F(SpriteCacheDraw, APictureKeptOnDiskDrawsTheSamePixelsAndADamagedFileIsMadeAgain) {
    const std::string cacheDir = (dir / "cache").string();
    std::vector<Uint32> fresh, warm, mended;
    {
        SpriteCache c(renderer, (dir / "assets").string());
        fresh = Draw(c, "wall.svg", 300, 200);
    }
    {
        SpriteCache c(renderer, (dir / "assets").string());
        c.SetDiskCache(cacheDir);
        EXPECT_EQ(Draw(c, "wall.svg", 300, 200), fresh) << "written to disk: the pixels of a plain rasterisation";
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(cacheDir)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << "one file for one picture at one size";
    {
        SpriteCache c(renderer, (dir / "assets").string());
        c.SetDiskCache(cacheDir);
        warm = Draw(c, "wall.svg", 300, 200);
    }
    EXPECT_EQ(warm, fresh) << "read back from disk";
    for (const auto size : {fs::file_size(files[0]) / 2, uintmax_t{3}, fs::file_size(files[0]) + 7}) {
        fs::resize_file(files[0], size);
        SpriteCache c(renderer, (dir / "assets").string());
        c.SetDiskCache(cacheDir);
        mended = Draw(c, "wall.svg", 300, 200);
        EXPECT_EQ(mended, fresh) << "a cut or grown file (" << size << " bytes) is rasterised again";
    }
    // A changed picture has another name on disk: never the old pixels.
    std::ofstream(dir / "assets/wall.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"><rect width="300" height="200" fill="#00ff00"/></svg>)";
    SpriteCache c(renderer, (dir / "assets").string());
    c.SetDiskCache(cacheDir);
    const auto changed = Draw(c, "wall.svg", 300, 200);
    EXPECT_EQ(changed[static_cast<size_t>(100) * kW + 100], 0xff00ff00u);
}

// A sprite drawn again at its size finds its texture without a new look-up: it must still be
// the texture the full look-up would give (the other Get does that one) after another size, a
// new texture limit, a picture gone from the cache and a sprite that moves to the size rungs.
TEST_F(SpriteCacheDraw, ASpriteDrawnAgainGetsTheTextureAFullLookUpWouldGive) {
    SpriteCache c(renderer, (dir / "assets").string());
    const auto same = [&c](const char* path, int w, int h) {
        SDL_Texture* t = c.Get(path, w, h);
        int from = 0;
        EXPECT_EQ(t, c.Get(path, w, h, 0, 0, from)) << path << " at " << w << " x " << h;
        return t;
    };
    const auto width = [](SDL_Texture* t) {
        int w = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, nullptr);
        return w;
    };
    SDL_Texture* badge = same("badge.svg", 100, 60);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(same("badge.svg", 100, 60), badge);
    SDL_Texture* wall = same("wall.svg", 100, 60);
    EXPECT_NE(wall, badge) << "another picture at the same size";
    const auto settle = [&c] {
        for (int i = 0; i < 61; ++i) c.EndFrame();  // a second size then is not a resize
    };
    settle();
    SDL_Texture* small = same("badge.svg", 50, 30);
    EXPECT_NE(small, badge);
    EXPECT_EQ(width(small), 50);
    settle();
    c.SetTextureLimit(40, 40);
    SDL_Texture* limited = same("badge.svg", 100, 60);
    EXPECT_LE(width(limited), 40) << "a new limit is heeded by a size drawn before";
    settle();
    c.SetTextureLimit(0, 0);
    EXPECT_EQ(same("badge.svg", 100, 60), badge);
    // Unused for long, every texture goes; the next draw makes a working one.
    for (int i = 0; i < 700; ++i) c.EndFrame();
    EXPECT_EQ(c.textureCount(), 0);
    EXPECT_EQ(width(same("badge.svg", 100, 60)), 100);
    // Sizes that keep changing move the sprite to the rungs; its sizes drawn before follow.
    for (int w : {80, 90, 100, 110, 100}) same("badge.svg", w, w * 6 / 10);
    EXPECT_NE(width(same("badge.svg", 100, 60)), 100) << "on a rung, not at its drawn size";
}

TEST_F(SpriteCacheDraw, APictureBeyondTheTextureLimitIsMadeSmallerAndNoHugeOneIsKeptOnDisk) {
    const std::string cacheDir = (dir / "cache").string();
    // Each size at its drawn size, and on the rungs (a sprite whose size keeps changing).
    for (const bool resizing : {false, true})
        for (auto [w, h] : {std::pair{300, 200}, std::pair{240, 60}, std::pair{40, 400}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + (resizing ? ", resizing" : ""));
            SpriteCache c(renderer, (dir / "assets").string());
            c.SetTextureLimit(120, 90);
            if (resizing) c.Get("wall.svg", w / 2, h / 2);
            SDL_Texture* t = c.Get("wall.svg", w, h);
            ASSERT_NE(t, nullptr) << "made smaller, never dropped";
            int tw = 0, th = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
            EXPECT_LE(tw, 120);
            EXPECT_LE(th, 90);
            if (!resizing) {
                EXPECT_NEAR(static_cast<double>(tw) / th, static_cast<double>(w) / h, 0.1 * w / h)
                    << "in its drawn shape";
            }
        }
    SpriteCache c(renderer, (dir / "assets").string());
    c.SetDiskCache(cacheDir);
    c.SetTextureLimit(120, 90);
    // Drawn stretched to the asked size it is still the picture: blue above the diagonal,
    // yellow below it.
    const auto px = FrameWith(c.Get("wall.svg", 300, 200), 300, 200);
    EXPECT_EQ(px[static_cast<size_t>(30) * kW + 250] & 0xffffff, 0x3366ccu);
    EXPECT_EQ(px[static_cast<size_t>(170) * kW + 30] & 0xffffff, 0xffcc00u);
    // Without a limit, a picture of tens of megabytes is made, and no file of more than a few
    // megabytes is written: this one, flat colours, is kept deflated and reads back the same.
    c.SetDiskCache("");  // waits for the writes
    std::vector<Uint32> made;
    {
        SpriteCache big(renderer, (dir / "assets").string());
        big.SetDiskCache(cacheDir);
        made = FrameWith(big.Get("wall.svg", 3000, 2000), 300, 200);
    }
    size_t files = 0, biggest = 0;
    for (const auto& e : fs::directory_iterator(cacheDir)) {
        ++files;
        biggest = std::max<size_t>(biggest, fs::file_size(e.path()));
    }
    EXPECT_EQ(files, 2u) << "the small one and the big one";
    EXPECT_LE(biggest, size_t{4} << 20);
    SpriteCache again(renderer, (dir / "assets").string());
    again.SetDiskCache(cacheDir);
    EXPECT_EQ(FrameWith(again.Get("wall.svg", 3000, 2000), 300, 200), made);
}

TEST_F(SpriteCacheDraw, APictureCutToSomeColumnsHoldsThoseColumnsOfTheWholeAlsoFromDisk) {
    // Rasterised whole and then cut (a small picture), and in strips of rows (a big one).
    SoftwareFrame wide{800, 400};
    ASSERT_NE(wide.renderer(), nullptr);
    auto shown = [&](SDL_Texture* t, int x, int w, int h) {
        wide.Clear(0, 0, 0);
        const SDL_Rect dst{x, 0, w, h};
        if (t) SDL_RenderCopy(wide.renderer(), t, nullptr, &dst);
        return wide.Pixels();
    };
    const std::string cacheDir = (dir / "cache").string();
    for (auto [w, h] : {std::pair{300, 200}, std::pair{800, 400}})
        for (auto [from, to] : {std::pair{0, 180}, std::pair{40, 260}, std::pair{100, w}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", columns " + std::to_string(from) +
                         " to " + std::to_string(to));
            fs::remove_all(cacheDir);
            SpriteCache whole(wide.renderer(), (dir / "assets").string());
            const auto want = shown(whole.Get("wall.svg", w, h), -from, w, h);
            for (int pass = 0; pass < 2; ++pass) {  // made, then read back from the disk
                SpriteCache c(wide.renderer(), (dir / "assets").string());
                c.SetDiskCache(cacheDir);
                int first = -1;
                SDL_Texture* t = c.Get("wall.svg", w, h, from, to, first);
                ASSERT_NE(t, nullptr);
                int tw = 0, th = 0;
                SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
                EXPECT_EQ(first, from);
                EXPECT_EQ(tw, to - from) << "nothing kept beyond the columns asked for";
                EXPECT_EQ(th, h);
                auto got = shown(t, 0, tw, th);
                // Beyond the cut the whole picture goes on; the cut shows black there.
                auto expect = want;
                for (int y = 0; y < 400; ++y)
                    for (int x = to - from; x < 800; ++x)
                        expect[static_cast<size_t>(y) * 800 + x] = 0xff000000u;
                EXPECT_EQ(got, expect) << "pass " << pass;
                // The whole picture has a file of its own: the cut never stands in for it.
                EXPECT_EQ(shown(c.Get("wall.svg", w, h), -from, w, h), want) << "pass " << pass;
                c.SetDiskCache("");  // waits for the writes
            }
            size_t files = 0;
            for (const auto& e : fs::directory_iterator(cacheDir)) files += e.is_regular_file();
            EXPECT_EQ(files, 2u) << "the cut and the whole picture";
        }
}

TEST_F(SpriteCacheDraw, AnOpaquePictureIsCopiedAndATurnedSpriteIsMadeOncePerStep) {
    SpriteCache c(renderer, (dir / "assets").string());
    SDL_BlendMode mode = SDL_BLENDMODE_ADD;
    SDL_GetTextureBlendMode(c.Get("wall.svg", 300, 200), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE) << "opaque inside its smoothed edge";
    SDL_GetTextureBlendMode(c.Get("badge.svg", 100, 60), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND) << "see-through corners";

    // Turned by 30 degrees: the kept picture against SDL turning the sprite on the draw.
    auto drawTurned = [&](bool kept) {
        screen.Clear(10, 20, 30);
        int tw = 0, th = 0;
        if (kept) {
            SDL_Texture* t = c.GetTurned("badge.svg", 100, 60, 30.0, SDL_FLIP_NONE, tw, th);
            EXPECT_NE(t, nullptr);
            const SDL_Rect dst{200 - tw / 2, 150 - th / 2, tw, th};
            SDL_RenderCopy(renderer, t, nullptr, &dst);
        } else {
            const SDL_Rect dst{150, 120, 100, 60};
            SDL_RenderCopyEx(renderer, c.Get("badge.svg", 100, 60), nullptr, &dst, 30.0, nullptr, SDL_FLIP_NONE);
        }
        return screen.Pixels();
    };
    const auto direct = drawTurned(false), kept = drawTurned(true);
    long long far = 0;
    for (size_t i = 0; i < direct.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int a = static_cast<int>((direct[i] >> shift) & 0xff), b = static_cast<int>((kept[i] >> shift) & 0xff);
            if (std::abs(a - b) > 96) ++far;
        }
    // The two differ only along the edges (the kept one sits on whole pixels).
    EXPECT_LT(far, 400) << "the kept turn looks like SDL's own";
    EXPECT_GT(std::count(kept.begin(), kept.end(), 0xffcc2244u), 2000) << "the badge is there";

    const int before = c.textureCount();
    int tw = 0, th = 0;
    for (double a = 29.999; a <= 30.001; a += 0.0005) c.GetTurned("badge.svg", 100, 60, a, SDL_FLIP_NONE, tw, th);
    EXPECT_EQ(c.textureCount(), before) << "angles within one step share one texture";
    c.GetTurned("badge.svg", 100, 60, 31.0, SDL_FLIP_NONE, tw, th);
    c.GetTurned("badge.svg", 100, 60, 30.0, SDL_FLIP_HORIZONTAL, tw, th);
    EXPECT_EQ(c.textureCount(), before + 2) << "another step, another flip";
    EXPECT_EQ(c.GetTurned("badge.svg", 5000, 60, 30.0, SDL_FLIP_NONE, tw, th), nullptr) << "too big to keep";
}

// A big sprite (a plank) is turned by the cache's own smooth sampler: it looks like SDL's own
// turn at every angle and flip, and it is turned again only when the angle moves a step.
TEST_F(SpriteCacheDraw, ABigTurnedSpriteLooksLikeSdlsOwnTurn) {
    SpriteCache c(renderer, (dir / "assets").string());
    constexpr int kSw = 360, kSh = 60;
    struct Case {
        double angle;
        SDL_RendererFlip flip;
    };
    const Case cases[] = {{7.0, SDL_FLIP_NONE}, {-4.5, SDL_FLIP_NONE}, {30.0, SDL_FLIP_HORIZONTAL},
                          {-12.0, SDL_FLIP_VERTICAL}, {90.0, SDL_FLIP_NONE}};
    for (const Case& k : cases) {
        auto drawTurned = [&](bool ours) {
            screen.Clear(10, 20, 30);
            if (ours) {
                int tw = 0, th = 0;
                SDL_Texture* t = c.GetTurned("badge.svg", kSw, kSh, k.angle, k.flip, tw, th);
                EXPECT_NE(t, nullptr);
                const SDL_Rect dst{200 - tw / 2, 150 - th / 2, tw, th};
                if (t) SDL_RenderCopy(renderer, t, nullptr, &dst);
            } else {
                const SDL_Rect dst{200 - kSw / 2, 150 - kSh / 2, kSw, kSh};
                SDL_RenderCopyEx(renderer, c.Get("badge.svg", kSw, kSh), nullptr, &dst, k.angle, nullptr, k.flip);
            }
            return screen.Pixels();
        };
        const auto sdl = drawTurned(false), ours = drawTurned(true);
        long long far = 0, ink = 0;
        for (size_t i = 0; i < sdl.size(); ++i) {
            int worst = 0;
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((sdl[i] >> shift) & 0xff) -
                                                 static_cast<int>((ours[i] >> shift) & 0xff)));
            if (worst > 96) ++far;
            if (ours[i] == 0xffcc2244u) ++ink;
        }
        // Apart along the edges only, where the two sit half a pixel apart at most.
        EXPECT_LT(far, 700) << "angle " << k.angle << " flip " << k.flip;
        EXPECT_GT(ink, 8000) << "the badge's red, untouched inside; angle " << k.angle;
    }

    // Within one step the same pixels; a step on, turned again.
    int tw = 0, th = 0;
    auto pixelsAt = [&](double a) {
        SDL_Texture* t = c.GetTurned("badge.svg", kSw, kSh, a, SDL_FLIP_NONE, tw, th);
        EXPECT_NE(t, nullptr);
        return FrameWith(t, tw, th);
    };
    const auto at5 = pixelsAt(5.0);
    EXPECT_EQ(pixelsAt(5.0001), at5) << "a turn smaller than a step keeps the picture";
    EXPECT_NE(pixelsAt(5.5), at5) << "turned again a step on";
}

// A sprite that keeps turning to new angles (a spinning cat) stops filling the cache with
// steps: it is turned live, each of its draws in a frame into a texture of its own, with the
// same pixels the kept steps have.
TEST_F(SpriteCacheDraw, ASpinningSpriteIsTurnedLiveWithTheKeptPixels) {
    SpriteCache c(renderer, (dir / "assets").string()), fresh(renderer, (dir / "assets").string());
    // The frame after drawing the badge turned by `angle` from cache `from`, and its texture.
    auto shown = [&](SpriteCache& from, double angle, SDL_Texture** made = nullptr) {
        int tw = 0, th = 0;
        SDL_Texture* t = from.GetTurned("badge.svg", 100, 60, angle, SDL_FLIP_NONE, tw, th);
        EXPECT_NE(t, nullptr);
        if (made) *made = t;
        return FrameWith(t, tw, th);
    };
    // Kept per step by a cache that saw no spin.
    const auto kept20 = shown(fresh, 20.0), kept50 = shown(fresh, 50.0);
    EXPECT_GT(std::count(kept20.begin(), kept20.end(), 0xffcc2244u), 2000) << "the badge is there";
    // Two seconds of a spin, a new angle on every draw (never 20 or 50 degrees).
    double angle = 21.1;
    int tw = 0, th = 0;
    for (int f = 0; f < 120; ++f, angle += 3.0) {
        c.GetTurned("badge.svg", 100, 60, angle, SDL_FLIP_NONE, tw, th);
        c.EndFrame();
    }
    const int held = c.textureCount();
    for (int f = 0; f < 30; ++f, angle += 3.0) {
        c.GetTurned("badge.svg", 100, 60, angle, SDL_FLIP_NONE, tw, th);
        c.GetTurned("badge.svg", 100, 60, angle + 45.0, SDL_FLIP_NONE, tw, th);
        c.EndFrame();
    }
    EXPECT_LE(c.textureCount(), held) << "no step kept while it spins";
    // Still spinning: the kept pixels, and the second draw of a frame leaves the first's alone.
    SDL_Texture* first = nullptr;
    SDL_Texture* second = nullptr;
    EXPECT_EQ(shown(c, 20.0, &first), kept20) << "turned live, the same pixels as the kept step";
    EXPECT_EQ(shown(c, 50.0, &second), kept50);
    EXPECT_NE(first, second) << "two draws in one frame, two textures";
    int fw = 0, fh = 0;
    SDL_QueryTexture(first, nullptr, nullptr, &fw, &fh);
    EXPECT_EQ(FrameWith(first, fw, fh), kept20) << "the first draw's texture kept";
}

// A big picture made at its drawn size is rasterised in bands at once: the same pixels as one
// rasterisation of the whole, stretched to that size, with no seam between the bands.
TEST_F(SpriteCacheDraw, ABigPictureRasterisedInBandsIsTheWholePicture) {
    constexpr int kBw = 640, kBh = 481;  // stretched a little, as a wallpaper is
    std::string body =
        R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffeecc"/>)svg"
        R"svg(<stop offset="1" stop-color="#cc88aa"/></linearGradient></defs><rect width="300" height="225" fill="url(#g)"/>)svg"
        R"svg(<path d="M0 0 L300 225" stroke="#331100" stroke-width="3"/><circle cx="150" cy="112" r="80" fill="none" )svg"
        R"svg(stroke="#224488" stroke-width="6"/>)svg";
    // Stripes across every band: a band a row out of place shows along all their edges.
    for (int k = 0; k < 15; ++k)
        body += "<rect x=\"0\" y=\"" + std::to_string(15 * k + 4) +
                "\" width=\"300\" height=\"6.5\" fill=\"#" + (k % 2 ? "113355" : "eedd99") + "\"/>";
    body += "</svg>";
    const std::string svgTag = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";
    std::ofstream(dir / "assets/big.svg")
        << svgTag << "width=\"300\" height=\"225\" viewBox=\"0 0 300 225\">" << body;
    const std::string whole = svgTag + "width=\"" + std::to_string(kBw) + "\" height=\"" +
                              std::to_string(kBh) +
                              "\" viewBox=\"0 0 300 225\" preserveAspectRatio=\"none\">" + body;
    SDL_RWops* rw = SDL_RWFromConstMem(whole.data(), static_cast<int>(whole.size()));
    SDL_Surface* ref = IMG_LoadSizedSVG_RW(rw, kBw, kBh);
    SDL_RWclose(rw);
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->w, kBw);
    ASSERT_EQ(ref->h, kBh);
    SDL_Surface* want = SDL_ConvertSurfaceFormat(ref, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(ref);

    SoftwareFrame big{kBw, kBh};
    ASSERT_NE(big.renderer(), nullptr);
    std::vector<Uint32> shown;
    {
        SpriteCache c(big.renderer(), (dir / "assets").string());
        SDL_Texture* t = c.Get("big.svg", kBw, kBh);
        ASSERT_NE(t, nullptr);
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        EXPECT_EQ(tw, kBw);
        EXPECT_EQ(th, kBh);
        SDL_RenderCopy(big.renderer(), t, nullptr, nullptr);
        shown = big.Pixels();
    }
    // The rasteriser steps a slanted edge in fixed point from where the edge starts; a band
    // starts its edges afresh, so a long slanted edge may sit up to half a pixel off.
    long long far = 0, sum = 0;
    for (int y = 0; y < kBh; ++y) {
        const Uint32* a = shown.data() + static_cast<size_t>(y) * kBw;
        const auto* b =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(want->pixels) + y * want->pitch);
        for (int x = 0; x < kBw; ++x) {
            int worst = 0;
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((a[x] >> shift) & 0xff) -
                                                 static_cast<int>((b[x] >> shift) & 0xff)));
            far += worst > 8;
            sum += worst;
        }
    }
    EXPECT_LT(far, kBw * kBh / 100) << "apart only along slanted edges";
    EXPECT_LT(static_cast<double>(sum) / (kBw * kBh), 1.0) << "no seam, no shift, no band out of place";
    SDL_FreeSurface(want);
}

}  // namespace
}  // namespace eng::sdl
