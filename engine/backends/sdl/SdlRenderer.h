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

#include <string>
#include <vector>

#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/Math.h"
#include "engine/loop/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
class Camera;
}

namespace eng::sdl {

class SdlRenderer : public RenderBackend {
public:
    SdlRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& texts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    void Render(World& world) override;
    // The drawing shortcuts that change no pixel (a veil through its composited layer, the
    // opaque middle of a big picture copied without blending): on by default; off draws
    // everything the plain way, to compare the two. And whether the last frame used the layer.
    void SetShortcuts(bool on) { shortcuts_ = on; }
    bool veilLayered() const { return veilLayerUsed_; }

private:
    struct WorldItem;
    void DrawWorld(World& world);
    void DrawItem(const WorldItem& it);
    // On the software renderer, under a see-through fill over the whole screen (a veil) laid
    // on an opaque picture that covers the screen: the two are composited once into a layer,
    // copied each frame, and what lies between them is drawn and veiled only inside its own
    // boxes. The number of items drawn (0: none, drawn the plain way).
    size_t DrawUnderVeil(const std::vector<WorldItem>& items);
    // The screen pixels an item may touch; false where it draws nothing.
    bool ItemBox(const WorldItem& it, SDL_Rect& box);
    void DrawUI();
    // centre in SDL pixels (y down), size in pixels, angle in degrees counter-clockwise.
    void DrawTexture(SDL_Texture* tex, SDL_FPoint centre, float w, float h, float angleDeg, Color tint,
                     bool flipX, bool flipY);
    // Where DrawTexture puts tex drawn w x h about c; plainCopy: an unturned opaque copy on the
    // software renderer (which may be moved onto aligned rows).
    SDL_FRect Placed(SDL_Texture* tex, SDL_FPoint c, float w, float h, bool plainCopy) const;
    // tex at dst (its own size, whole pixels) with its opaque middle copied unblended; false
    // where it has none (then nothing is drawn).
    bool CopyAroundCore(SDL_Texture* tex, SDL_FRect dst);
    void FillRect(SDL_FRect r, Color c);
    // The pixels a fill of r covers on the screen.
    static SDL_Rect FillPixels(SDL_FRect r);
    // A big see-through fill on the software renderer as copies of a strip of its colour;
    // false where it is drawn as a fill (a small one, unless always).
    bool FillByCopies(SDL_FRect r, Color c, bool always = false);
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
    std::vector<WorldItem> items_;  // the frame's world drawing, kept to reuse its memory
    struct View {
        const Camera* cam = nullptr;
        float sw = 0, sh = 0, ppu = 0;
    } view_;                      // the frame's camera and screen
    SDL_Rect frame_{0, 0, 0, 0};  // the frame's viewport
    SDL_Texture* veilLayer_ = nullptr;
    bool veilLayerUsed_ = false;
    bool shortcuts_ = true;
    bool veilSeen_ = false;  // this frame has a veil the layer could serve
    int veilStreak_ = 0;     // frames in a row before this one that had
    struct VeilKey {
        SDL_Texture* tex = nullptr;
        std::string sprite;
        float x = 0, y = 0;
        Uint32 veil = 0;
        int w = 0, h = 0;
    } veilKey_;                    // what the layer was made of
    std::vector<SDL_Rect> rects_;  // the frame's boxes under the veil
};

}  // namespace eng::sdl
