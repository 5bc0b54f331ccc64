// catseesaw-gif: turns the numbered PNG frames of a recording (catseesaw --offscreen --record
// DIR --record-fps N) into one animated GIF, for the README. One palette for the whole
// animation, no dithering and only the changed part of each frame, so that the file stays small
// and the same frames always give the same bytes.
//
//   catseesaw-gif --frames DIR --fps 10 [--first 800] [--count 200] [--width 180] [--colours 127]
//                 --out play.gif

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ToolMain.h"
#include "tools/Gif.h"

namespace fs = std::filesystem;

namespace {

fs::path FramePath(const std::string& dir, long index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%05ld.png", index);
    return fs::path(dir) / name;
}

// One frame as RGBA bytes, scaled to width pixels across when width is not 0, or null with
// the reason printed.
SDL_Surface* LoadFrame(const fs::path& file, int width) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
        std::fprintf(stderr, "gif: %s does not load (%s)\n", file.string().c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba || width == 0 || width == rgba->w) {
        if (!rgba) std::fprintf(stderr, "gif: %s: %s\n", file.string().c_str(), SDL_GetError());
        return rgba;
    }
    // Linear filtering: a smaller picture of the game, not a recording of a smaller screen (the
    // field's shape follows the screen's, so a run at another size plays differently).
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<double>(rgba->h) * width / rgba->w)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!scaled || SDL_SoftStretchLinear(rgba, nullptr, scaled, nullptr) != 0) {
        std::fprintf(stderr, "gif: %s: cannot scale (%s)\n", file.string().c_str(), SDL_GetError());
        if (scaled) SDL_FreeSurface(scaled);
        scaled = nullptr;
    }
    SDL_FreeSurface(rgba);
    return scaled;
}

int Run(int argc, char** argv) {
    CLI::App cli{"Turn a recording's numbered PNG frames into an animated GIF"};
    std::string frames, out;
    double fps = 10;
    long first = 0, count = 0;
    int colours = eng::gif::Palette::kMaxColours;
    int scaleTo = 0;
    cli.add_option("--frames", frames, "folder of frame00000.png, frame00001.png, ...")->required();
    cli.add_option("--out", out, "the GIF file to write")->required();
    cli.add_option("--fps", fps, "frames per second the frames were recorded at")->check(CLI::Range(0.1, 100.0));
    cli.add_option("--first", first, "number of the first frame to use")->check(CLI::Range(0L, 99999L));
    cli.add_option("--count", count, "how many frames to use (default: all from --first)")
        ->check(CLI::Range(1L, 100000L));
    cli.add_option("--width", scaleTo, "scale the frames to this many pixels across")->check(CLI::Range(1, 65535));
    cli.add_option("--colours", colours, "at most this many colours (fewer: a smaller file)")
        ->check(CLI::Range(2, eng::gif::Palette::kMaxColours));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "gif: %s\n", e.what());
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(frames, ec)) {
        std::fprintf(stderr, "gif: --frames %s is not a folder\n", frames.c_str());
        return 2;
    }
    long n = 0;
    while ((count == 0 || n < count) && fs::is_regular_file(FramePath(frames, first + n), ec)) ++n;
    if (n == 0) {
        std::fprintf(stderr, "gif: no %s\n", FramePath(frames, first).string().c_str());
        return 2;
    }
    if (count != 0 && n < count) {
        std::fprintf(stderr, "gif: %ld frames wanted from %s, only %ld there\n", count,
                     FramePath(frames, first).string().c_str(), n);
        return 2;
    }

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "gif: SDL start failed: %s\n", SDL_GetError());
        return 2;
    }
    // Two passes over the files: the palette needs every frame, and keeping them all in memory
    // would cost far more than reading them twice.
    int width = 0, height = 0;
    eng::gif::Histogram histogram;
    for (long i = 0; i < n; ++i) {
        SDL_Surface* f = LoadFrame(FramePath(frames, first + i), scaleTo);
        if (!f) return 2;
        if (i == 0) {
            width = f->w;
            height = f->h;
        }
        if (f->w != width || f->h != height) {
            std::fprintf(stderr, "gif: %s is %dx%d, the first frame %dx%d\n",
                         FramePath(frames, first + i).string().c_str(), f->w, f->h, width, height);
            SDL_FreeSurface(f);
            return 2;
        }
        histogram.Add(static_cast<const std::uint8_t*>(f->pixels), f->w, f->h, static_cast<std::size_t>(f->pitch));
        SDL_FreeSurface(f);
    }
    eng::gif::Palette palette(histogram, colours);
    colours = palette.size();
    eng::gif::Writer writer(width, height, std::move(palette));
    for (long i = 0; i < n; ++i) {
        SDL_Surface* f = LoadFrame(FramePath(frames, first + i), scaleTo);
        if (!f) return 2;
        // Delays are whole hundredths: round the frame's end, not each length, so that the
        // animation keeps the recording's pace at any rate.
        const auto end = [fps](long k) { return std::lround(static_cast<double>(k) * 100.0 / fps); };
        writer.Add(static_cast<const std::uint8_t*>(f->pixels), static_cast<std::size_t>(f->pitch),
                   static_cast<int>(end(i + 1) - end(i)));
        SDL_FreeSurface(f);
    }
    const std::vector<std::uint8_t> bytes = writer.Finish();
    const int stored = writer.framesStored();
    IMG_Quit();
    SDL_Quit();

    const fs::path tmp = fs::path(out).string() + ".part";
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            fs::remove(tmp, ec);
            std::fprintf(stderr, "gif: cannot write %s\n", out.c_str());
            return 2;
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        fs::remove(tmp, ec);
        std::fprintf(stderr, "gif: cannot write %s\n", out.c_str());
        return 2;
    }
    std::printf("wrote %s (%dx%d, %ld frames of which %d differ, %d colours, %zu bytes)\n", out.c_str(), width,
                height, n, stored, colours, bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return RunTool("gif", Run, argc, argv); }
