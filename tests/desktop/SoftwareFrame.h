// A software renderer drawing into a surface of its own, for the desktop tests that read back
// exactly the pixels a draw put on the screen.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <vector>

namespace eng::sdl {

class SoftwareFrame {
public:
    SoftwareFrame(int w, int h) : w_(w), h_(h) {
        if (SDL_Init(0) != 0) return;
        frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (frame_) renderer_ = SDL_CreateSoftwareRenderer(frame_);
    }
    ~SoftwareFrame() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (frame_) SDL_FreeSurface(frame_);
    }
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The whole frame in one opaque colour.
    void Clear(Uint8 r, Uint8 g, Uint8 b) {
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
        SDL_RenderClear(renderer_);
    }
    // Every pixel drawn so far, row by row (ARGB8888).
    std::vector<Uint32> Pixels() {
        SDL_RenderFlush(renderer_);
        const auto* p = static_cast<const Uint32*>(frame_->pixels);
        return {p, p + static_cast<size_t>(w_) * h_};
    }

private:
    int w_, h_;
    SDL_Surface* frame_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace eng::sdl
