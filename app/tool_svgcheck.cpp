// catseesaw-svgcheck: loads every SVG under assets/ the way the game does (SDL_image, which
// rasterises through nanosvg), fails on any file that does not load or comes out empty, and
// draws a contact sheet of all of them with their file names, in colour and in greyscale.
//
// The greyscale sheet exists so that we can check by eye that no two cat kinds rely on hue
// alone: a player who cannot tell red from green must still tell every cat apart.
//
// Everything runs on software surfaces, so no display is needed. It runs from any folder: the
// assets are found the way the game finds them, and the sheets are written only where --out
// and --grey say (script/docs passes docs/).

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ToolMain.h"
#include "engine/platform/Assets.h"
#include "scenes/GameContent.h"

namespace fs = std::filesystem;

namespace {

struct Asset {
    std::string name;  // path relative to the assets folder
    SDL_Surface* image = nullptr;
};

std::string ReadWholeFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// nanosvg silently drops what it does not understand, so an SVG that uses an unsupported
// feature "loads" but looks wrong. Catch the features we have decided not to use.
std::string UnsupportedFeature(const std::string& text) {
    static const char* const banned[] = {"<text",   "<filter", "<mask",    "<clipPath", "<use",
                                         "<symbol", "<style",  "<pattern", "<image"};
    for (const char* b : banned) {
        if (text.find(b) != std::string::npos) return b;
    }
    return {};
}

// Rasterises at a size that keeps the file's aspect ratio and fits in maxSide pixels.
SDL_Surface* LoadSvg(const std::string& text, int maxSide) {
    // Ask once at natural size to learn the aspect ratio.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* natural = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    if (!natural) return nullptr;
    int w = natural->w, h = natural->h;
    SDL_FreeSurface(natural);
    if (w <= 0 || h <= 0) return nullptr;
    const double s = static_cast<double>(maxSide) / std::max(w, h);
    rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* sized =
        IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(w * s)), std::max(1, static_cast<int>(h * s)));
    SDL_RWclose(rw);
    if (!sized) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(sized, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(sized);
    return rgba;
}

// Share of pixels that are not fully transparent; an empty picture is a broken file.
double Coverage(SDL_Surface* s) {
    SDL_LockSurface(s);
    long covered = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) covered += row[x * 4 + 3] > 8 ? 1 : 0;
    }
    SDL_UnlockSurface(s);
    return static_cast<double>(covered) / (static_cast<double>(s->w) * s->h);
}

void Checker(SDL_Surface* sheet, SDL_Rect r) {
    // A light checkerboard shows where a picture is transparent.
    const int cell = 8;
    for (int y = r.y; y < r.y + r.h; y += cell) {
        for (int x = r.x; x < r.x + r.w; x += cell) {
            const bool dark = ((x - r.x) / cell + (y - r.y) / cell) % 2 == 0;
            SDL_Rect c{x, y, std::min(cell, r.x + r.w - x), std::min(cell, r.y + r.h - y)};
            SDL_FillRect(
                sheet, &c,
                dark ? SDL_MapRGB(sheet->format, 226, 222, 214) : SDL_MapRGB(sheet->format, 240, 237, 230));
        }
    }
}

// The game shows a frozen or burning cat by multiplying its sprite colour with a tint and
// laying the frost or flame picture over it; the sheet shows both on every cat so that we can
// see that the tint reads even on the black and the white cat.
SDL_Surface* Tinted(SDL_Surface* img, SDL_Color tint, SDL_Surface* overlay) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    for (int y = 0; y < out->h; ++y) {
        auto* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < out->w; ++x) {
            row[x * 4 + 0] = static_cast<Uint8>(row[x * 4 + 0] * tint.r / 255);
            row[x * 4 + 1] = static_cast<Uint8>(row[x * 4 + 1] * tint.g / 255);
            row[x * 4 + 2] = static_cast<Uint8>(row[x * 4 + 2] * tint.b / 255);
        }
    }
    SDL_UnlockSurface(out);
    if (overlay) {
        SDL_SetSurfaceBlendMode(overlay, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{(out->w - overlay->w) / 2, (out->h - overlay->h) / 2, overlay->w, overlay->h};
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(overlay, nullptr, out, &dst);
    }
    return out;
}

void ToGrey(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = row + x * 4;
            // Rec. 709 luma, the brightness a colour-blind eye still sees.
            const int l = static_cast<int>(0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2] + 0.5);
            p[0] = p[1] = p[2] = static_cast<Uint8>(std::min(255, l));
        }
    }
    SDL_UnlockSurface(s);
}

// The assets folder when --assets is not given: the one the game reads ($CATS_ASSETS, else the
// source tree it was built from), or an assets folder next to the program or one or two levels
// above it.
std::string FindAssets() {
    std::error_code ec;
    game::TellEngineAboutGame();
    if (auto folder = eng::Assets::FindFolder()) return *folder;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const char* rel : {"assets", "../assets", "../../assets"}) {
            const fs::path p = self.parent_path() / rel;
            if (fs::is_directory(p, ec)) return p.lexically_normal().string();
        }
    }
    return {};
}

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) { return RunTool("svgcheck", Run, argc, argv); }

namespace {

int Run(int argc, char** argv) {
    CLI::App cli{"Check every SVG asset; with --out and --grey, draw the contact sheets"};
    std::string assets;
    std::string out;
    std::string grey;
    std::string font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    std::string only;
    int cell = 112;
    int columns = 16;
    cli.add_option("--assets", assets, "assets folder (default: the one the game uses)");
    cli.add_option("--out", out, "write the colour contact sheet to this PNG file");
    cli.add_option("--grey", grey, "write the greyscale contact sheet to this PNG file");
    cli.add_option("--font", font, "font for the file names");
    cli.add_option("--only", only, "only files whose path contains this text");
    cli.add_option("--cell", cell, "picture size in pixels")->check(CLI::Range(8, 1024));
    cli.add_option("--columns", columns, "pictures per row")->check(CLI::Range(1, 256));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "svgcheck: %s\n", e.what());
        return 2;
    }
    if (assets.empty()) assets = FindAssets();
    std::error_code ec;
    if (assets.empty() || !fs::is_directory(assets, ec)) {
        std::fprintf(stderr, "svgcheck: no assets folder%s%s; name one with --assets DIR\n",
                     assets.empty() ? "" : " at ", assets.c_str());
        return 2;
    }

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "svgcheck: SDL start failed: %s\n", SDL_GetError());
        return 2;
    }

    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (e.is_regular_file() && e.path().extension() == ".svg") {
            const std::string rel = fs::relative(e.path(), assets).generic_string();
            if (only.empty() || rel.find(only) != std::string::npos) files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "svgcheck: no SVG files under %s\n", assets.c_str());
        return 2;
    }

    int failures = 0;
    std::vector<Asset> loaded;
    size_t svgLoaded = 0;
    for (const auto& f : files) {
        const std::string rel = fs::relative(f, assets).generic_string();
        const std::string text = ReadWholeFile(f);
        if (const std::string bad = UnsupportedFeature(text); !bad.empty()) {
            std::fprintf(stderr, "FAIL %s: uses %s>, which the game's SVG loader ignores\n", rel.c_str(),
                         bad.c_str());
            ++failures;
            continue;
        }
        SDL_Surface* img = LoadSvg(text, cell);
        if (!img) {
            std::fprintf(stderr, "FAIL %s: does not load: %s\n", rel.c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        if (Coverage(img) < 0.002) {
            std::fprintf(stderr, "FAIL %s: loads but draws nothing\n", rel.c_str());
            SDL_FreeSurface(img);
            ++failures;
            continue;
        }
        loaded.push_back({rel, img});
    }
    svgLoaded = loaded.size();

    // Frozen and burning versions of every cat, next to the plain ones.
    {
        auto overlay = [&](const std::string& name) -> SDL_Surface* {
            const fs::path p = fs::path(assets) / name;
            return fs::exists(p) ? LoadSvg(ReadWholeFile(p), cell) : nullptr;
        };
        SDL_Surface* frost = overlay("pieces/overlay_frozen.svg");
        SDL_Surface* flame = overlay("pieces/overlay_burning.svg");
        std::vector<Asset> extra;
        for (const auto& a : loaded) {
            if (a.name.rfind("cats/", 0) != 0) continue;
            // The tints the piece templates use (see assets/README.md).
            extra.push_back({a.name + " 冻结", Tinted(a.image, SDL_Color{140, 215, 255, 255}, frost)});
            extra.push_back({a.name + " 燃烧", Tinted(a.image, SDL_Color{255, 150, 120, 255}, flame)});
        }
        for (auto& e : extra)
            if (e.image) loaded.push_back(e);
        if (frost) SDL_FreeSurface(frost);
        if (flame) SDL_FreeSurface(flame);
    }

    TTF_Font* ttf = TTF_OpenFont(font.c_str(), 11);
    if (!ttf) std::fprintf(stderr, "svgcheck: no font %s, names left out\n", font.c_str());

    const int label = 28;
    const int pad = 6;
    const int cw = cell + 2 * pad;
    const int ch = cell + label + 2 * pad;
    const int rows = (static_cast<int>(loaded.size()) + columns - 1) / columns;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, columns * cw, std::max(1, rows) * ch, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 250, 248, 244));
    for (size_t i = 0; i < loaded.size(); ++i) {
        const int cx = static_cast<int>(i % columns) * cw + pad;
        const int cy = static_cast<int>(i / columns) * ch + pad;
        Checker(sheet, SDL_Rect{cx, cy, cell, cell});
        SDL_Surface* img = loaded[i].image;
        SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{cx + (cell - img->w) / 2, cy + (cell - img->h) / 2, img->w, img->h};
        SDL_BlitSurface(img, nullptr, sheet, &dst);
        if (ttf) {
            // Long paths wrap onto a second line so that every name stays readable.
            const SDL_Color ink{60, 44, 40, 255};
            SDL_Surface* t = TTF_RenderUTF8_Blended_Wrapped(ttf, loaded[i].name.c_str(), ink,
                                                            static_cast<Uint32>(cell + pad));
            if (t) {
                SDL_Rect tr{cx, cy + cell + 1, t->w, t->h};
                SDL_Rect src{0, 0, std::min(t->w, cw - pad), std::min(t->h, label)};
                tr.w = src.w;
                tr.h = src.h;
                SDL_BlitSurface(t, &src, sheet, &tr);
                SDL_FreeSurface(t);
            }
        }
    }

    int rc = failures == 0 ? 0 : 1;
    auto write = [&](const std::string& path) {
        if (IMG_SavePNG(sheet, path.c_str()) != 0) {
            std::fprintf(stderr, "svgcheck: cannot write %s: %s\n", path.c_str(), IMG_GetError());
            rc = 2;
        } else {
            std::printf("wrote %s\n", path.c_str());
        }
    };
    if (!out.empty()) write(out);
    if (!grey.empty()) {
        ToGrey(sheet);
        write(grey);
    }
    std::printf("%zu of %zu SVG files in %s load; %d failed\n", svgLoaded, files.size(), assets.c_str(),
                failures);

    for (auto& a : loaded) SDL_FreeSurface(a.image);
    SDL_FreeSurface(sheet);
    if (ttf) TTF_CloseFont(ttf);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}

}  // namespace
