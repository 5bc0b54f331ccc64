// The floor of a start: the least an SDL2 program does to show a frame offscreen. It starts
// SDL and SDL_image, makes a software renderer on a surface of the game's default offscreen
// size, fills one texture, draws it and quits. StartupTimes measures the game's starts
// against this program's.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

int main() {
    if (SDL_Init(0) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    const int w = 630, h = 1422;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) return 1;
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return 1;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < w; ++x) row[x] = 0xff000000u | static_cast<Uint32>((x ^ y) & 0xff) * 0x010101u;
    }
    SDL_UnlockTexture(tex);
    SDL_RenderCopy(r, tex, nullptr, nullptr);
    SDL_RenderPresent(r);
    const Uint32 probe = static_cast<const Uint32*>(surface->pixels)[w + 1];
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    IMG_Quit();
    SDL_Quit();
    return probe == 0 ? 1 : 0;
}
