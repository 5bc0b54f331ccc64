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
//
// Keeping the last frame (SetKeepsFrame, for a host whose surface or canvas nobody else draws
// on): a frame is first written down as a list of draws. On a software renderer it is then
// drawn only where that list differs from the last frame's (a draw that came, went or
// changed, and what lies under or over it there), clipped to those places: a still backdrop,
// its still layers and the UI are drawn once per change instead of every frame, and the
// pixels are a whole frame's. On another renderer (a browser's canvas, which keeps what it
// shows but not what was drawn into it) a frame is drawn whole, or not at all when nothing
// changed: the host then presents nothing either (redrawnPixels() 0).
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
    // opaque middle of a big picture copied without blending, only the columns of a picture
    // wider than the screen made): on by default; off draws everything the plain way, to
    // compare the two. And whether the last frame used the layer.
    void SetShortcuts(bool on) { shortcuts_ = on; }
    bool veilLayered() const { return veilLayerUsed_; }

    // Draws only what changed since the last frame (see the top); off by default.
    void SetKeepsFrame(bool keep);
    // The next frame is drawn whole (someone else drew on the surface).
    void ForgetFrame() { kept_ = false; }
    // Pixels the last frame drew over (the whole frame where it was drawn whole, 0 where
    // nothing changed).
    long long redrawnPixels() const { return redrawn_; }

private:
    // One draw of the frame, as the renderer is asked for it.
    struct Op {
        enum class Kind : Uint8 { Clear, Copy, CopyEx, Fill, Triangles } kind = Kind::Clear;
        SDL_Texture* tex = nullptr;
        Uint64 serial = 0;  // which pixels tex held (a texture's address may come back)
        bool hasSrc = false;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        int flip = 0;
        SDL_Color color{};                               // texture tint, or the colour of a fill or clear
        SDL_Color bars{};                                // a clear's colour beside the frame
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;         // texture or fill blend mode of this draw
        SDL_BlendMode textureMode = SDL_BLENDMODE_NONE;  // the texture's own, put back after it
        SDL_Vertex v[4]{};
        SDL_Rect bounds{};      // every pixel it may touch, in the frame's pixels
        bool clipExact = true;  // its pixels do not depend on the clip (an unscaled copy, a fill)
    };
    void Emit(Op op);
    void Run(const Op& op, const SDL_Rect* clip);
    // Draws the frame's ops where they differ from the last frame's (or whole).
    void Finish();
    static bool Same(const Op& a, const Op& b);
    Uint64 Serial(SDL_Texture* tex);

    struct WorldItem;
    void DrawWorld(World& world);
    void DrawItem(const WorldItem& it);
    // On the software renderer, under a see-through fill over the whole screen (a veil) laid
    // on an opaque picture that covers the screen: the two are composited once into a layer,
    // copied each frame, and what lies between them is drawn and veiled only inside its own
    // boxes. The number of items drawn (0: none, drawn the plain way).
    bool Geometry(const SpriteRenderer& s, SDL_FPoint& centre, float& w, float& h) const;
    // The first unturned see-through fill over the whole frame (a result panel's dim), or 0.
    size_t FrameVeil(const std::vector<WorldItem>& items, SDL_FPoint& centre, float& w, float& h) const;
    size_t DrawUnderVeil(const std::vector<WorldItem>& items);
    // The screen pixels an item may touch; false where it draws nothing.
    bool ItemBox(const WorldItem& it, SDL_Rect& box);
    void DrawUI();
    // centre in SDL pixels (y down), size in pixels, angle in degrees counter-clockwise.
    // fullW > 0: tex holds the columns from fromCol on of a picture fullW pixels wide, drawn
    // where they lie in the whole picture.
    void DrawTexture(SDL_Texture* tex, SDL_FPoint centre, float w, float h, float angleDeg, Color tint,
                     bool flipX, bool flipY, int fullW = 0, int fromCol = 0);
    // Where DrawTexture puts tex drawn w x h about c; plainCopy: an unturned opaque copy on the
    // software renderer (which may be moved onto aligned rows).
    SDL_FRect Placed(SDL_Texture* tex, SDL_FPoint c, float w, float h, bool plainCopy, int fullW = 0,
                     int fromCol = 0) const;
    // The picture of a sprite drawn unturned and unflipped w x h pixels about c. One wider than
    // the screen holds only the columns the screen can show (fullW: its drawn width, from: the
    // first column it holds; fullW 0 for a whole picture).
    SDL_Texture* SpriteTexture(const std::string& sprite, SDL_FPoint c, float w, float h, int& fullW,
                               int& from);
    // tex at dst (its own size, whole pixels) with its opaque middle copied unblended; false
    // where it has none (then nothing is drawn).
    bool CopyAroundCore(const Op& op);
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
    Color barColor_;  // the clear beside the frame: dimmed with it under a full-frame veil
    static constexpr int kFillRows = 64;
    static constexpr long long kFillByCopiesFrom = 256 * 256;  // pixels; smaller fills are cheap
    static constexpr size_t kMaxFills = 4;
    static constexpr float kCoverFrom = 64 * 64;  // pixels; smaller opaque draws hide little
    struct Fill {
        Uint32 rgb;
        int w;
        SDL_Texture* tex;
    };
    std::vector<Fill> fills_;  // strips of the colours of big fills, kept for the next frames
    struct WorldItem {
        int order;
        size_t seq;
        SpriteRenderer* sprite;
        TextLabel* label;
    };
    std::vector<WorldItem> items_;  // the frame's world drawing, kept to reuse its memory

    bool keepFrame_ = false;  // draws are written down and drawn where they changed
    bool kept_ = false;       // the surface holds the last frame, whose ops are last_
    std::vector<Op> ops_, last_;
    SDL_Rect keptViewport_{};
    int keptW_ = 0, keptH_ = 0;
    Uint64 nextSerial_ = 0;
    long long redrawn_ = 0;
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
