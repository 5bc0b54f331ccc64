#pragma once
// SdlRenderer: draws a frame of the world with an SDL_Renderer (a window's, or a software one
// on a surface for the offscreen mode).
//
// First the world through the main camera (orthographic: orthographicSize is half the screen
// height in world units): every enabled SpriteRenderer and TextLabel of an active object, by
// sortingOrder and then by creation order, with tint, rotation, scale and flip. Then the
// screen-space UI in UISystem::DrawOrder(): UIImage (a sprite, or a plain rectangle), a
// slider's track, fill and knob, UIText. The camera's background colour clears the frame.
// Screen::width()/height() must be the renderer's output size in pixels.
#include <SDL2/SDL.h>

#include <vector>

#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/Math.h"
#include "engine/loop/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace eng::sdl {

class SdlRenderer : public RenderBackend {
public:
    SdlRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& texts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    void Render(World& world) override;

private:
    void DrawWorld(World& world);
    void DrawUI();
    // centre in SDL pixels (y down), size in pixels, angle in degrees counter-clockwise.
    void DrawTexture(SDL_Texture* tex, SDL_FPoint centre, float w, float h, float angleDeg, Color tint,
                     bool flipX, bool flipY);
    void FillRect(SDL_FRect r, Color c);
    // A big see-through fill on the software renderer as copies of a strip of its colour;
    // false where it is drawn as a fill.
    bool FillByCopies(SDL_FRect r, Color c);
    // A plain rectangle w x h pixels about centre, turned angleDeg counter-clockwise.
    void FillTurned(SDL_FPoint centre, float w, float h, float angleDeg, Color c);
    // The frame's clear, done before its first draw; on the software renderer a first draw that
    // is an opaque copy over the whole screen makes it needless (a full-screen fill saved).
    void ClearIfPending(const SDL_FRect* opaqueCover = nullptr);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextRenderer& texts_;
    bool software_ = false;
    bool clearPending_ = false;
    Color clearColor_;
    static constexpr int kFillRows = 64;
    static constexpr long long kFillByCopiesFrom = 256 * 256;  // pixels; smaller fills are cheap
    static constexpr size_t kMaxFills = 4;
    struct Fill {
        Uint32 rgb;
        int w;
        SDL_Texture* tex;
    };
    std::vector<Fill> fills_;
    struct WorldItem {
        int order;
        size_t seq;
        SpriteRenderer* sprite;
        TextLabel* label;
    };
    std::vector<WorldItem> items_;  // the frame's world drawing, kept to reuse its memory  // strips of the colours of big fills, kept for the next frames
};

}  // namespace eng::sdl
