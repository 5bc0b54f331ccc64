#pragma once
// SpriteCache: the pictures of SpriteRenderer and UIImage as textures.
//
// Sprites are SVG files under assets/, rasterised by SDL_image at the pixel size they are drawn,
// so they stay sharp in a small window and on a big screen alike. A sprite is made at exactly
// its drawn size, stretched if drawn stretched, and drawn pixel for pixel. Rasterising is slow
// next to a frame, so a sprite whose size keeps changing (an animation), and a tiny one, is
// instead bucketed on a ladder of quarter octaves (a sprite drawn 100 or 110 pixels wide shares
// one texture, rasterised at the larger size and scaled down a little; a sprite drawn
// stretched is rasterised at its natural aspect, big enough on both sides). Each texture is
// kept until it goes unused for a while. Textures are in the renderer's own format, and opaque
// ones are copied without blending. Other formats (PNG) load once at their natural size. A
// missing or damaged file logs one error and then draws nothing.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/SvgBackdrop.h"
#include "engine/backends/sdl/SvgStrips.h"

namespace eng::sdl {

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, std::string assetsDir);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture of path for drawing about w x h pixels, or nullptr (nothing to draw).
    SDL_Texture* Get(const std::string& path, int w, int h);
    // The same, holding only the columns [colFrom, colTo) of the picture drawn w x h (a
    // backdrop wider than the screen, of which the sides never show): nothing is kept that is
    // not drawn. Only a picture made at its drawn size is cut, and only while the columns keep
    // still (a resize or a turn of the screen makes them again; columns that keep moving get
    // the whole picture). from: the first column the texture holds, 0 for a whole picture.
    SDL_Texture* Get(const std::string& path, int w, int h, int colFrom, int colTo, int& from);
    // On the software renderer, which turns a sprite by building new surfaces on every draw:
    // the sprite of path drawn w x h pixels, turned by angleDeg clockwise and flipped by a
    // smooth sampler of the cache's own, at the nearest small angle step (its corners stray by
    // at most a quarter pixel). A sprite up to a few hundred pixels is kept per step like any
    // texture; a bigger one (a plank), or one that keeps turning to new angles (a spinning
    // cat), has a texture of its own per draw in the frame, turned again only when its angle
    // has moved a step. Null where the renderer turns it cheaper (another renderer) or it is
    // too big; out: the turned texture's size, drawn unturned with its centre on the sprite's.
    SDL_Texture* GetTurned(const std::string& path, int w, int h, double angleDeg, SDL_RendererFlip flip,
                           int& outW, int& outH);
    // Once per frame: textures unused for a while are released.
    void EndFrame();

    // The folder Assets names (the game's override, else its built-in folders), else assets/
    // next to the executable or in the working folder.
    static std::string FindAssetsDir();
    // The rung of the size ladder at or above px, and its pixel size.
    static int Bucket(int px);
    static int BucketSize(int bucket);

    // Width over height of an SVG document as its own outer tag states it (width and height,
    // else the viewBox); 0 when it states neither in plain numbers.
    static float SvgAspect(const std::string& svg);
    // True when every pixel of the surface is fully opaque.
    static bool Opaque(SDL_Surface* s);

    // A folder where rasterised pictures are kept between runs ("" for none): a start reads
    // its pictures back (a copy of bytes) instead of rasterising them again. Each file is
    // named after the picture's bytes, its width and the rasteriser's version, so a changed
    // picture or library never reads a stale one; a damaged file is rasterised afresh.
    void SetDiskCache(std::string dir);

    // The largest texture the device takes (0: no limit), as the renderer states it; a picture
    // asked for bigger is made within it, in its drawn shape, and drawn stretched.
    void SetTextureLimit(int maxW, int maxH);

    // On the software renderer: the opaque rectangle in the middle of a big see-through
    // picture (a panel inside its rounded corners), which may be copied without blending.
    bool OpaqueCore(SDL_Texture* tex, SDL_Rect& core) const;
    // That rectangle of pixels (rows pitch bytes apart, alpha in amask), where there is one.
    static bool FindOpaqueCore(const Uint8* pixels, int pitch, int w, int h, Uint32 amask, SDL_Rect& core);

    int textureCount() const { return static_cast<int>(textures_.size()); }
    long long textureBytes() const { return totalBytes_; }
    const std::string& assetsDir() const { return dir_; }

private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        long long bytes = 0;
        long long lastUsed = 0;
    };
    struct Source {
        bool ok = false;
        bool svg = false;
        float aspect = 1;  // width / height of an SVG
        std::string bytes;
        // Large sprites are made at their drawn size (exactWidth x exactHeight, at frame
        // exactFrame) until their size changes often; then they use the rungs (resizing).
        int exactWidth = 0, exactHeight = 0;
        long long exactFrame = 0;
        bool resizing = false;
        // The columns it was last cut to, when, and how often they changed soon after.
        int cutFrom = 0, cutTo = 0, cutChanges = 0;
        long long cutFrame = 0;
        bool cutMoving = false;
        uint64_t hash = 0;  // of the bytes, naming its files in the disk cache
        // A full-bleed backdrop filled here, and the document without it (what is rasterised).
        std::optional<SvgBackdrop> backdrop;
        std::string rest;
        // What a big picture is cut into for rasterising in strips (read once, when first
        // needed).
        std::shared_ptr<const SvgStrips> strips;
        bool stripsRead = false;
        // Turned draws and the misses among them in the window starting at turnWindow; a
        // sprite that keeps turning to new angles (a spinner) is turned live, not kept per
        // step, until frame liveTurnUntil.
        int turnDraws = 0, turnMisses = 0;
        long long turnWindow = 0, liveTurnUntil = 0;
        // The textures last found for a few drawn sizes, so that a sprite drawn again as it
        // was needs no key built and looked up each frame: valid while no texture has gone
        // (entryGen_) and the sprite has not moved to the rungs since.
        struct Recent {
            int w = 0, h = 0;
            bool resizing = false;
            unsigned long long gen = 0;
            Entry* entry = nullptr;
        };
        std::array<Recent, 4> recent{};
        int recentNext = 0;
    };
    // The whole look-up of a picture; found (when not null) gets the entry of the texture
    // returned.
    SDL_Texture* Find(const std::string& path, int w, int h, int colFrom, int colTo, int& from,
                      Entry** found);
    Source& Load(const std::string& path);
    // inFormat (where given): set when the pixels are already in format_, whatever the
    // surface says (laid over a backdrop straight into the texture's format).
    SDL_Surface* Rasterise(const std::string& path, const Source& src, int w, int h,
                           bool* inFormat = nullptr);
    // The SVG document doc at w x h (as SDL_image sizes it), laid over the source's backdrop
    // when doc is its rest; null when it cannot be read.
    SDL_Surface* RasteriseSvg(const std::string& doc, const Source& src, int w, int h, bool* inFormat) const;
    // A big SVG stretched to w x h, its columns [colFrom, colTo) into dst (the renderer's
    // format, pitch bytes a row), rasterised in strips of rows (each with only the shapes that
    // paint in it), on several threads where there are; false when a strip fails (then it is
    // rasterised whole).
    bool RasteriseInStrips(const Source& src, int w, int h, int strips, Uint8* dst, int pitch, int colFrom,
                           int colTo) const;
    // How many strips a big SVG at w x h is rasterised in; 0 where it is rasterised whole.
    int StripCount(const Source& src, int w, int h) const;
    void Fail(const std::string& path, const std::string& why);
    // fitW x fitH: the size the rasterisation was stretched to (0 x 0: not stretched); of it
    // the columns [colFrom, colTo) (colTo 0: all).
    std::string CacheFile(const Source& src, int width, int fitW, int fitH, int colFrom = 0,
                          int colTo = 0) const;
    // height 0: any height.
    SDL_Texture* ReadCached(const std::string& file, int width, int height, bool& opaque,
                            std::optional<SDL_Rect>& core);
    static void WriteCached(const std::string& file, SDL_Surface* s, bool opaque);
    // A picture's rows in a cache file after its head (deflated where the build has zlib);
    // false for a damaged or short file, or one with bytes after the picture. Writing stops,
    // false, once the pixels would take more than maxBytes.
    static bool ReadPixels(std::FILE* in, Uint8* pixels, int pitch, int w, int h);
    static bool WritePixels(std::FILE* out, const Uint8* pixels, int pitch, int w, int h, long long maxBytes);
    void FinishWrites();  // waits for the pictures still being written

    // The sprite of path at w x h, flipped, as pixels in format_: what a turn samples.
    struct TurnSource {
        std::vector<Uint32> pixels;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    const TurnSource* TurnPixels(const std::string& path, int w, int h, SDL_RendererFlip flip);
    static std::string TurnKey(const std::string& path, int w, int h, SDL_RendererFlip flip);
    // A texture turned afresh whenever its angle moves a step (a big sprite, a spinning one).
    SDL_Texture* GetLiveTurned(const std::string& path, int w, int h, double stepDeg, long step,
                               SDL_RendererFlip flip, int& outW, int& outH);
    // tex (streaming, bw x bh) gets src turned by angleDeg clockwise about the centres of both.
    static bool TurnInto(SDL_Texture* tex, const TurnSource& src, double angleDeg, int bw, int bh);
    // dst (bw x bh, stride in pixels) gets src (w x h) turned by the angle of cosA, sinA about
    // the centres of both, mixed smoothly from its four nearest pixels.
    static void TurnBilinear(const Uint32* src, int w, int h, Uint32* dst, int dstStride, int bw, int bh,
                             double cosA, double sinA);
    struct LiveTurn {
        long step = -1;
        SDL_Texture* tex = nullptr;  // owned here
        int texW = 0, texH = 0;
        long long lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::string dir_;
    std::unordered_map<std::string, TurnSource> turnSources_;
    std::unordered_map<std::string, LiveTurn> liveTurns_;
    std::unordered_map<std::string, int> liveAsked_;  // draws of each live turn this frame
    std::string diskCache_;
    Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;  // of the textures made
    bool software_ = false;                     // the software renderer
    bool turnsCached_ = false;                  // a software renderer that can draw into textures
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Entry> textures_;
    // Counts the changes that may leave a Recent pointing at a texture gone, or at one no
    // longer the right one (a texture released, a new texture limit).
    unsigned long long entryGen_ = 1;
    std::unordered_map<SDL_Texture*, SDL_Rect> cores_;  // of textures_ that have one
    long long frame_ = 0;
    long long totalBytes_ = 0;
    int limitW_ = 0, limitH_ = 0;       // the device's largest texture (0: none stated)
    std::vector<std::thread> writers_;  // pictures being written to the disk cache
};

}  // namespace eng::sdl
