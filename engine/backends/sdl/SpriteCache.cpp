#include "engine/backends/sdl/SpriteCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#if CATS_PICTURES_ZLIB
#include <zlib.h>
#endif

#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"

namespace eng::sdl {

namespace {
constexpr double kRung = 1.189207115;     // 2^(1/4)
constexpr int kMaxSide = 4096;            // beyond this a sprite is cropped by the screen anyway
constexpr long long kUnusedFrames = 300;  // about five seconds at 60 frames a second
// Texture memory we allow ourselves: a few screens' worth of pixels, within bounds (what a
// frame draws is in proportion to the screen's area).
constexpr long long kScreensOfTextures = 2;
constexpr long long kMinBudgetBytes = 24ll << 20, kMaxBudgetBytes = 256ll << 20;
// A sprite drawn at least this wide is rasterised at its drawn size rather than the next rung,
// unless its size keeps changing: a scaled, blended copy on the software renderer stretches
// the picture into a new surface on every draw (a button drawn 117 x 44 from its 128 x 47 rung
// cost three times its unscaled copy), while a sprite at rest is rasterised once.
constexpr int kExactFrom = 16;
constexpr long long kSettleFrames = 60;

bool EndsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}
// The value of attribute `name` inside the tag text, or "" when it is not there.
std::string Attribute(const std::string& tag, const char* name) {
    const std::string key = std::string(name) + "=";
    for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        // a whole attribute name: preceded by white space
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        const size_t q = at + key.size();
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return "";
        const size_t end = tag.find(tag[q], q + 1);
        return end == std::string::npos ? "" : tag.substr(q + 1, end - q - 1);
    }
    return "";
}

// A length in user units or pixels ("240", "240.0", "240px"); 0 for anything else (percent,
// physical units, junk), which leaves the decision to the viewBox.
float PlainLength(const std::string& v) {
    if (v.empty()) return 0;
    char* end = nullptr;
    const float x = std::strtof(v.c_str(), &end);
    std::string rest(end);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    return (rest.empty() || rest == "px") && std::isfinite(x) && x > 0 ? x : 0;
}

// The outer <svg ...> tag of a document: where its attributes are, and its plain numbers.
struct OuterTag {
    size_t begin = 0, end = 0;    // the attribute text: svg[begin, end)
    float width = 0, height = 0;  // plain lengths, or 0
    float box[4] = {0, 0, 0, 0};
    bool hasBox = false;
};

bool FindOuterTag(const std::string& svg, OuterTag& t) {
    size_t open = svg.find("<svg");
    while (open != std::string::npos && open + 4 < svg.size() &&
           !std::isspace(static_cast<unsigned char>(svg[open + 4])) && svg[open + 4] != '>')
        open = svg.find("<svg", open + 4);
    if (open == std::string::npos) return false;
    const size_t close = svg.find('>', open);
    if (close == std::string::npos) return false;
    t.begin = open + 4;
    t.end = close > t.begin && svg[close - 1] == '/' ? close - 1 : close;
    // The attributes with a space before the first, so every one is found after a space.
    // Appended in place: GCC 12 at -O3 sees an overlap in " " + substr() that cannot happen.
    std::string tag(1, ' ');
    tag.append(svg, t.begin, t.end - t.begin);
    t.width = PlainLength(Attribute(tag, "width"));
    t.height = PlainLength(Attribute(tag, "height"));
    std::string box = Attribute(tag, "viewBox");
    std::replace(box.begin(), box.end(), ',', ' ');
    const char* p = box.c_str();
    t.hasBox = !box.empty();
    for (float& x : t.box) {
        char* end = nullptr;
        x = std::strtof(p, &end);
        if (end == p || !std::isfinite(x)) t.hasBox = false;
        p = end;
    }
    t.hasBox = t.hasBox && t.box[2] > 0 && t.box[3] > 0;
    return true;
}

}  // namespace

float SpriteCache::SvgAspect(const std::string& svg) {
    // The rasteriser sizes the picture by width and height when both are plain lengths, else
    // by the viewBox.
    OuterTag t;
    if (!FindOuterTag(svg, t)) return 0;
    if (t.width > 0 && t.height > 0) return t.width / t.height;
    return t.hasBox ? t.box[2] / t.box[3] : 0;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), dir_(std::move(assetsDir)) {
    // The first 32-bit format with alpha the renderer takes as it is (the software renderer's
    // own), so that a draw never converts pixels.
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (SDL_BYTESPERPIXEL(info.texture_formats[i]) == 4 &&
                SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i])) {
                format_ = info.texture_formats[i];
                break;
            }
    software_ = renderer_ && (info.flags & SDL_RENDERER_SOFTWARE);
    // What the device takes (a phone's GPU may stop at 4096 pixels; 0: no limit stated).
    if (renderer_) SetTextureLimit(info.max_texture_width, info.max_texture_height);
    turnsCached_ = software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

SpriteCache::~SpriteCache() {
    FinishWrites();
    for (auto& [k, e] : textures_) SDL_DestroyTexture(e.tex);
    cores_.clear();
    for (auto& [k, t] : liveTurns_)
        if (t.tex) SDL_DestroyTexture(t.tex);
}

std::string SpriteCache::FindAssetsDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (auto folder = Assets::FindFolder()) return *folder;
    if (char* base = SDL_GetBasePath()) {
        std::string b = base;
        SDL_free(base);
        for (const char* rel : {"assets", "../assets", "../../assets"})
            if (fs::is_directory(b + rel, ec)) return b + rel;
    }
    return "assets";
}

int SpriteCache::Bucket(int px) {
    if (px <= 1) return 0;
    return static_cast<int>(std::ceil(std::log(static_cast<double>(px)) / std::log(kRung) - 1e-9));
}

int SpriteCache::BucketSize(int bucket) {
    return std::min(kMaxSide, static_cast<int>(std::ceil(std::pow(kRung, bucket) - 1e-6)));
}

void SpriteCache::Fail(const std::string& path, const std::string& why) {
    Log::Error("sprite '" + path + "': " + why);
    sources_[path].ok = false;
}

SpriteCache::Source& SpriteCache::Load(const std::string& path) {
    if (auto it = sources_.find(path); it != sources_.end()) return it->second;
    Source& s = sources_[path];
    const std::string full = dir_ + "/" + path;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        Log::Error("sprite '" + path + "': not found in " + dir_);
        return s;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    s.bytes = ss.str();
    s.svg = EndsWith(path, ".svg");
    s.hash = 1469598103934665603ull;
    for (const char ch : s.bytes) s.hash = (s.hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    s.ok = !s.bytes.empty();
    if (!s.ok) {
        Log::Error("sprite '" + path + "': empty file");
        return s;
    }
    if (s.svg) {
        s.backdrop = SvgBackdrop::Find(s.bytes, s.rest);
        if (!s.backdrop) s.rest.clear();
        // SDL_image keeps an SVG's aspect and fits it in the asked box, so a sprite drawn
        // stretched must be rasterised by its longer demand; for that we need the file's
        // aspect. The file states it (its width and height, or its viewBox); only a file that
        // does not is rasterised once to find out.
        if (const float a = SvgAspect(s.bytes); a > 0) {
            s.aspect = a;
        } else {
            SDL_Surface* probe = Rasterise(path, s, 1024, 1024);
            if (!probe) return s;
            s.aspect = static_cast<float>(probe->w) / static_cast<float>(probe->h);
            SDL_FreeSurface(probe);
        }
    }
    return s;
}

SDL_Surface* SpriteCache::RasteriseSvg(const std::string& doc, const Source& src, int w, int h,
                                       bool* inFormat) const {
    SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s || !src.backdrop || &doc != &src.rest) return s;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(s)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // SDL_image's scale: the picture fitted in the asked box, keeping its aspect.
    const SvgBackdrop& b = *src.backdrop;
    double scale = 1;
    if (w > 0 && h > 0)
        scale = std::min(w / static_cast<double>(b.width()), h / static_cast<double>(b.height()));
    else if (w > 0)
        scale = w / static_cast<double>(b.width());
    else if (h > 0)
        scale = h / static_cast<double>(b.height());
    const double sx = b.box()[2] / (b.width() * scale), sy = b.box()[3] / (b.height() * scale);
    auto* pixels = static_cast<Uint8*>(s->pixels);
    if (inFormat && b.PaintUnder(pixels, s->pitch, s->w, s->h, 0, sx, sy, format_)) {
        *inFormat = true;
    } else if (!b.PaintUnder(pixels, s->pitch, s->w, s->h, 0, sx, sy)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

SDL_Surface* SpriteCache::Rasterise(const std::string& path, const Source& src, int w, int h,
                                    bool* inFormat) {
    SDL_Surface* s = nullptr;
    if (inFormat) *inFormat = false;
    if (src.svg) {
        // Without its backdrop where it has one (filled here, much faster); the whole
        // document should that fail.
        if (src.backdrop) s = RasteriseSvg(src.rest, src, w, h, inFormat);
        if (!s) s = RasteriseSvg(src.bytes, src, w, h, nullptr);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
        s = IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!s || s->w <= 0 || s->h <= 0) {
        if (s) SDL_FreeSurface(s);
        Fail(path, std::string("cannot be read (") + IMG_GetError() + ")");
        return nullptr;
    }
    return s;
}

namespace {
// From this many pixels on, a picture made at its drawn size is rasterised in strips of rows.
constexpr long long kStripsFrom = 256 * 256;
// A strip's own costs (reading its document, clearing its rows) against the rows each shape
// walks: the title card's shapes at 800 x 1422 took 14.1 ms rasterised whole on one core,
// 11.7 ms in strips of 160 rows, 12.5 ms in strips of 80 and 13.6 ms in strips of 40.
constexpr int kStripRows = 160;
constexpr int kMaxThreads = 4, kMinStripRows = 64;

int Cores() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // a browser page without threads
#else
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#endif
}
}  // namespace

int SpriteCache::StripCount(const Source& src, int w, int h) const {
    if (static_cast<long long>(w) * h < kStripsFrom || !src.strips) return 0;
    const int cores = Cores();
    // Strips pay where shapes can be left out of them; a picture whose pieces all reach every
    // row is cut only to share it among threads.
    const int strips = src.strips->boundedCount() > 0 ? std::max(1, (h + kStripRows / 2) / kStripRows)
                                                      : std::min({kMaxThreads, cores, h / kMinStripRows});
    return strips < 2 ? 0 : strips;
}

bool SpriteCache::RasteriseInStrips(const Source& src, int w, int h, int strips, Uint8* dst, int pitch,
                                    int colFrom, int colTo) const {
    const SvgStrips& doc = *src.strips;
    const int threads = std::min({kMaxThreads, Cores(), strips});
    // Each strip is the document looking at its rows only: its size in pixels, the part of
    // the view box those rows show, no aspect kept (stretched to the drawn size), and only
    // the pieces that paint there.
    const double perRow = static_cast<double>(doc.box()[3]) / h;
    std::vector<char> ok(static_cast<size_t>(strips), 0);
    auto strip = [&](int k) {
        const int y0 = h * k / strips, y1 = h * (k + 1) / strips;
        std::string text;
        try {
            text = doc.Strip(doc.box()[1] + perRow * y0, perRow * (y1 - y0), w, y1 - y0, 2 * perRow);
        } catch (const std::bad_alloc&) {
            return;  // this strip fails, and the picture is rasterised whole
        }
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, y1 - y0) : nullptr;
        if (rw) SDL_RWclose(rw);
        // Laid over the backdrop straight into the texture's format (a strip that cannot be
        // fails, and the picture is rasterised whole).
        bool laid = !src.backdrop;
        Uint32 from = s ? s->format->format : 0;
        if (s && src.backdrop && from == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(s) &&
            src.backdrop->PaintUnder(static_cast<Uint8*>(s->pixels), s->pitch, s->w, s->h, y0,
                                     static_cast<double>(doc.box()[2]) / w, perRow, format_)) {
            laid = true;
            from = format_;
        }
        if (s && laid && s->w == w && s->h == y1 - y0 && !SDL_MUSTLOCK(s) && s->format->BytesPerPixel == 4)
            ok[static_cast<size_t>(k)] =
                SDL_ConvertPixels(colTo - colFrom, y1 - y0, from,
                                  static_cast<Uint8*>(s->pixels) + colFrom * 4, s->pitch, format_,
                                  dst + static_cast<size_t>(y0) * static_cast<size_t>(pitch), pitch) == 0;
        if (s) SDL_FreeSurface(s);
    };
    // Each thread takes the next strip not yet taken (the strips of a picture differ a lot in
    // work: a card's cats are all near its top).
    std::atomic<int> next{0};
    auto work = [&] {
        for (int k = next++; k < strips; k = next++) strip(k);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the others share the strips
        }
    }
    work();
    for (auto& th : helpers) th.join();
    return std::count(ok.begin(), ok.end(), 0) == 0;
}

void SpriteCache::SetTextureLimit(int maxW, int maxH) {
    limitW_ = std::max(0, maxW);
    limitH_ = std::max(0, maxH);
    ++entryGen_;  // the same drawn size may now need another texture
}

SDL_Texture* SpriteCache::Get(const std::string& path, int w, int h) {
    if (path.empty() || w < 1 || h < 1) return nullptr;
    // Most sprites are drawn at the same size frame after frame: the texture found last time
    // is found again without building its key (a string and a hash for every draw).
    Source& src = Load(path);
    if (!src.ok) return nullptr;
    for (Source::Recent& r : src.recent) {
        if (r.entry && r.gen == entryGen_ && r.w == w && r.h == h && r.resizing == src.resizing) {
            r.entry->lastUsed = frame_;
            return r.entry->tex;
        }
    }
    int from = 0;
    Entry* found = nullptr;
    SDL_Texture* tex = Find(path, w, h, 0, 0, from, &found);
    if (tex && found && found->tex == tex) {
        src.recent[static_cast<size_t>(src.recentNext)] =
            Source::Recent{w, h, src.resizing, entryGen_, found};
        src.recentNext = (src.recentNext + 1) % static_cast<int>(src.recent.size());
    }
    return tex;
}

SDL_Texture* SpriteCache::Get(const std::string& path, int w, int h, int colFrom, int colTo, int& from) {
    return Find(path, w, h, colFrom, colTo, from, nullptr);
}

SDL_Texture* SpriteCache::Find(const std::string& path, int w, int h, int colFrom, int colTo, int& from,
                               Entry** found) {
    from = 0;
    if (path.empty() || w < 1 || h < 1) return nullptr;
    Source& src = Load(path);
    if (!src.ok) return nullptr;
    colFrom = std::clamp(colFrom, 0, w);
    colTo = std::clamp(colTo, colFrom, w);
    bool cut = src.svg && colTo > colFrom && (colFrom > 0 || colTo < w);
    // Beyond the device's texture limit the picture is made smaller, in its drawn shape, and
    // drawn stretched: a little soft rather than missing.
    if (src.svg && ((limitW_ > 0 && w > limitW_) || (limitH_ > 0 && h > limitH_))) {
        cut = false;  // drawn stretched: its columns are not the screen's
        const double k = std::min(limitW_ > 0 ? static_cast<double>(limitW_) / w : 1.0,
                                  limitH_ > 0 ? static_cast<double>(limitH_) / h : 1.0);
        w = std::max(1, static_cast<int>(w * k));
        h = std::max(1, static_cast<int>(h * k));
    }
    // Rasterised at the natural aspect, wide enough for both the asked width and height.
    int bucket = 0, width = 0;
    bool exact = false;
    std::string key = path;
    if (src.svg) {
        const float need = std::max(static_cast<float>(w), static_cast<float>(h) * src.aspect);
        const float sideW = static_cast<float>(limitW_ > 0 ? std::min(kMaxSide, limitW_) : kMaxSide);
        const float sideH = static_cast<float>(limitH_ > 0 ? std::min(kMaxSide, limitH_) : kMaxSide);
        const int cap = std::max(1, static_cast<int>(std::min(sideW, sideH * src.aspect)));
        const int px = std::min(static_cast<int>(std::ceil(need)), cap);
        if (px >= kExactFrom && !src.resizing) {
            exact = true;
            width = px;
            key += "#=";
            key += std::to_string(w) + "x" + std::to_string(h);
            // Columns that change again soon after the last change (a picture sliding across
            // the screen) would rasterise it every frame: such a picture is kept whole.
            if (cut && (colFrom != src.cutFrom || colTo != src.cutTo)) {
                src.cutChanges = frame_ - src.cutFrame < kSettleFrames ? src.cutChanges + 1 : 0;
                src.cutMoving = src.cutMoving || src.cutChanges >= 3;
                src.cutFrom = colFrom;
                src.cutTo = colTo;
                src.cutFrame = frame_;
            }
            cut = cut && !src.cutMoving;
            if (cut) key += "c" + std::to_string(colFrom) + "-" + std::to_string(colTo);
        } else {
            bucket = Bucket(px);
            width = std::min(BucketSize(bucket), cap);
        }
    }
    if (!exact) {
        key += '#';
        key += std::to_string(bucket);
    }
    if (!exact) cut = false;
    const int cutW = cut ? colTo - colFrom : w;
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        if (cut) from = colFrom;
        if (found) *found = &it->second;
        return it->second.tex;
    }
    if (exact) {
        // A second size soon after the last: the sprite grows or shrinks (an animation), and
        // the rungs serve it better than a rasterisation a frame.
        if (src.exactWidth != 0 && (src.exactWidth != w || src.exactHeight != h) &&
            frame_ - src.exactFrame < kSettleFrames) {
            src.resizing = true;
            return Find(path, w, h, 0, 0, from, found);
        }
        src.exactWidth = w;
        src.exactHeight = h;
        src.exactFrame = frame_;
    }
    const std::string cached =
        src.svg ? CacheFile(src, width, exact ? w : 0, exact ? h : 0, cut ? colFrom : 0, cut ? colTo : 0)
                : "";
    bool opaque = false;
    std::optional<SDL_Rect> core;
    SDL_Texture* tex =
        cached.empty() ? nullptr : ReadCached(cached, exact ? cutW : width, exact ? h : 0, opaque, core);
    if (!tex) {
        // A big picture at its drawn size: in strips of rows, on several threads where there
        // are, already stretched.
        if (exact && src.svg && !src.stripsRead && static_cast<long long>(w) * h >= kStripsFrom) {
            src.stripsRead = true;
            if (auto cut = SvgStrips::Split(src.backdrop ? src.rest : src.bytes))
                src.strips = std::make_shared<const SvgStrips>(std::move(*cut));
        }
        SDL_Surface* surf = nullptr;
        SDL_Surface* raw = nullptr;
        // On the software renderer the strips go straight into the texture's own pixels
        // (then surf is a view of them); elsewhere into a surface the texture is made from.
        bool inTexture = false;
        if (const int strips = exact && src.svg ? StripCount(src, w, h) : 0; strips > 0) {
            const int x0 = cut ? colFrom : 0, x1 = cut ? colTo : w;
            if (software_) {
                tex = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, cutW, h);
                void* pixels = nullptr;
                int pitch = 0;
                if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
                    const bool made =
                        RasteriseInStrips(src, w, h, strips, static_cast<Uint8*>(pixels), pitch, x0, x1);
                    SDL_UnlockTexture(tex);
                    if (made) surf = SDL_CreateRGBSurfaceWithFormatFrom(pixels, cutW, h, 32, pitch, format_);
                }
                inTexture = surf != nullptr;
                if (!inTexture && tex) {
                    SDL_DestroyTexture(tex);
                    tex = nullptr;
                }
            } else if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, cutW, h, 32, format_)) {
                if (RasteriseInStrips(src, w, h, strips, static_cast<Uint8*>(out->pixels), out->pitch, x0,
                                      x1))
                    surf = out;
                else
                    SDL_FreeSurface(out);
            }
        }
        const bool fromStrips = surf != nullptr;
        if (!surf) {
            bool inFormat = false;
            raw = Rasterise(path, src, src.svg ? width : 0, 0, &inFormat);
            if (!raw) return nullptr;
            // In the renderer's own format: drawing then copies pixels without converting them.
            // Converted in place where both formats have four bytes a pixel (a big picture then
            // never holds two copies of itself at once); `surf` may be a view of raw's pixels.
            if (raw->format->format == format_) {
                surf = raw;
                raw = nullptr;
            } else if (raw->format->BytesPerPixel == 4 && SDL_BYTESPERPIXEL(format_) == 4 &&
                       !SDL_MUSTLOCK(raw) &&
                       (inFormat || SDL_ConvertPixels(raw->w, raw->h, raw->format->format, raw->pixels,
                                                      raw->pitch, format_, raw->pixels, raw->pitch) == 0)) {
                surf =
                    SDL_CreateRGBSurfaceWithFormatFrom(raw->pixels, raw->w, raw->h, 32, raw->pitch, format_);
            } else {
                surf = SDL_ConvertSurfaceFormat(raw, format_, 0);
            }
        }
        auto release = [&raw, &surf] {
            if (surf) SDL_FreeSurface(surf);
            if (raw) SDL_FreeSurface(raw);
            surf = raw = nullptr;
        };
        if (surf && exact && !fromStrips && (surf->w != w || surf->h != h)) {
            // Stretched to the drawn size once (the rasteriser keeps the picture's aspect),
            // rather than on every draw.
            SDL_Surface* fit = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format_);
            if (fit && SDL_SoftStretchLinear(surf, nullptr, fit, nullptr) == 0) {
                release();
                surf = fit;
            } else if (fit) {
                SDL_FreeSurface(fit);
            }
        }
        if (surf && cut && !fromStrips && surf->w == w && surf->h == h && !SDL_MUSTLOCK(surf)) {
            // Rasterised whole (the strips failed): only the columns asked for are kept.
            SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, cutW, h, 32, format_);
            if (part && SDL_ConvertPixels(cutW, h, format_, static_cast<Uint8*>(surf->pixels) + colFrom * 4,
                                          surf->pitch, format_, part->pixels, part->pitch) == 0) {
                release();
                surf = part;
            } else if (part) {
                SDL_FreeSurface(part);
            }
        }
        if (!surf || (cut && (surf->w != cutW || surf->h != h))) {
            release();
            Fail(path, std::string("cannot be converted (") + SDL_GetError() + ")");
            return nullptr;
        }
        opaque = Opaque(surf);
        SDL_Rect found{};
        const bool cored = !opaque && software_ && !SDL_MUSTLOCK(surf) && surf->format->BytesPerPixel == 4 &&
                           FindOpaqueCore(static_cast<const Uint8*>(surf->pixels), surf->pitch, surf->w,
                                          surf->h, surf->format->Amask, found);
        if (!inTexture) tex = SDL_CreateTextureFromSurface(renderer_, surf);
        if (tex && cored) core = found;
        if (tex && !cached.empty()) {
            // Written on a thread of its own, which then frees the pixels (or, for a view of the
            // texture's own, leaves them to the texture, which outlives the writing): the frame
            // that asked for the picture does not wait for the disk.
            auto write = [cached, surf, raw, opaque] {
                try {
                    WriteCached(cached, surf, opaque);
                } catch (const std::exception&) {
                    // not kept: rasterised again next time
                }
                SDL_FreeSurface(surf);
                if (raw) SDL_FreeSurface(raw);
            };
            try {
                writers_.emplace_back(write);
            } catch (const std::system_error&) {
                write();  // no thread to be had: written now
            }
            surf = raw = nullptr;
        }
        release();
        if (!tex) {
            Fail(path, std::string("no texture (") + SDL_GetError() + ")");
            return nullptr;
        }
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const long long bytes = static_cast<long long>(tw) * th * 4;
    // An opaque picture (a wallpaper) is copied, not blended: a quarter of the work.
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    Entry& entry = textures_[key];
    entry = Entry{tex, bytes, frame_};
    if (found) *found = &entry;
    if (core) cores_[tex] = *core;
    totalBytes_ += bytes;
    if (cut) from = colFrom;
    return tex;
}

bool SpriteCache::FindOpaqueCore(const Uint8* pixels, int pitch, int w, int h, Uint32 amask, SDL_Rect& core) {
    // Only a big picture gains (a panel, a card); a small one is blended in no time.
    if (w < 128 || h < 128 || amask == 0) return false;
    auto row = [&](int y) {
        return reinterpret_cast<const Uint32*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch));
    };
    // The opaque run of the middle row through its middle, then the rows above and below it
    // that are opaque over that whole run.
    const Uint32* mid = row(h / 2);
    int x0 = w / 2, x1 = w / 2;
    if ((mid[x0] & amask) != amask) return false;
    while (x0 > 0 && (mid[x0 - 1] & amask) == amask) --x0;
    while (x1 < w && (mid[x1] & amask) == amask) ++x1;
    if (x1 - x0 < w / 2) return false;
    auto opaqueRow = [&](int y) {
        const Uint32* r = row(y);
        for (int x = x0; x < x1; ++x)
            if ((r[x] & amask) != amask) return false;
        return true;
    };
    int y0 = h / 2, y1 = h / 2 + 1;
    while (y0 > 0 && opaqueRow(y0 - 1)) --y0;
    while (y1 < h && opaqueRow(y1)) ++y1;
    if (y1 - y0 < h / 4) return false;
    core = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool SpriteCache::OpaqueCore(SDL_Texture* tex, SDL_Rect& core) const {
    auto it = cores_.find(tex);
    if (it == cores_.end()) return false;
    core = it->second;
    return true;
}

namespace {
#if CATS_PICTURES_ZLIB
constexpr char kCacheMagic[8] = {'C', 'A', 'T', 'S', 'P', 'X', 'Z', '3'};  // the pixels deflated in bands
#else
constexpr char kCacheMagic[8] = {'C', 'A', 'T', 'S', 'P', 'X', '0', '1'};
#endif
constexpr int kCacheMaxSide = 8192;
constexpr long long kCacheBudgetBytes = 192ll << 20;  // the folder is trimmed to this at start
constexpr int kCacheFrom = 32 * 32;                   // smaller pictures rasterise in no time
// No file is bigger than a few megabytes. Deflated, the biggest phone's wallpaper (18 MB of
// pixels at 1260 x 2844) is a small part of that; without compression a picture that big is
// not kept.
constexpr long long kCacheMaxFileBytes = 4ll << 20;
#if CATS_PICTURES_ZLIB
constexpr double kCacheMaxPixelBytes = 64ll << 20;  // what is deflated at all
#else
constexpr double kCacheMaxPixelBytes = kCacheMaxFileBytes;
#endif
}  // namespace

void SpriteCache::SetDiskCache(std::string dir) {
    namespace fs = std::filesystem;
    FinishWrites();  // nothing is written into a folder while it is trimmed
    diskCache_ = std::move(dir);
    if (diskCache_.empty()) return;
    std::error_code ec;
    fs::create_directories(diskCache_, ec);
    if (ec) {
        diskCache_.clear();
        return;
    }
    // Oldest files go first once the folder outgrows its budget (sizes of an old window, or
    // pictures that have changed).
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    long long total = 0;
    for (const auto& e : fs::directory_iterator(diskCache_, ec)) {
        if (!e.is_regular_file(ec)) continue;
        total += static_cast<long long>(e.file_size(ec));
        files.emplace_back(e.last_write_time(ec), e.path());
    }
    if (total <= kCacheBudgetBytes) return;
    std::sort(files.begin(), files.end());
    for (const auto& [when, file] : files) {
        if (total <= kCacheBudgetBytes / 2) break;
        total -= static_cast<long long>(fs::file_size(file, ec));
        fs::remove(file, ec);
    }
}

std::string SpriteCache::CacheFile(const Source& src, int width, int fitW, int fitH, int colFrom,
                                   int colTo) const {
    if (diskCache_.empty() || width < 1 ||
        static_cast<float>(width) * static_cast<float>(width) / src.aspect < kCacheFrom)
        return "";
    const double pixels = fitW > 0 && fitH > 0
                              ? static_cast<double>(fitW) * fitH
                              : static_cast<double>(width) * width / std::max(1e-3f, src.aspect);
    if (pixels * 4 > kCacheMaxPixelBytes) return "";
    const SDL_version* v = IMG_Linked_Version();
    char name[128];
    // "b": laid over a backdrop filled here, which another version of this file may fill otherwise.
    // "c": of the picture only those columns.
    char cols[32] = "";
    if (colTo > colFrom) std::snprintf(cols, sizeof cols, "c%d-%d", colFrom, colTo);
    std::snprintf(name, sizeof name, "/%016llx-%d-%dx%d%s-%d.%d.%d%s.px",
                  static_cast<unsigned long long>(src.hash), width, fitW, fitH, cols, v ? v->major : 0,
                  v ? v->minor : 0, v ? v->patch : 0, src.backdrop ? "b1" : "");
    return diskCache_ + name;
}

#if CATS_PICTURES_ZLIB
namespace {
// A big picture is deflated in bands of rows, each a stream of its own, so that a start
// inflates them on several threads (one thread took longer than reading the raw pixels).
int BandCount(int w, int h) {
    const long long bytes = static_cast<long long>(w) * h * 4;
    return static_cast<int>(std::clamp<long long>(bytes / (2ll << 20), 1, std::min(16, h)));
}

// Rows [y0, y1) of a band inflated from in[0, size) into pixels; the stream must fill them
// exactly and end with the bytes.
bool InflateBand(const Uint8* in, size_t size, Uint8* pixels, int pitch, int w, int y0, int y1) {
    // Raw deflate: zlib's own checksum of the pixels cost a start more than inflating them,
    // and the file's shape is checked as it is read (as the raw pixels' was before).
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<Uint8*>(in);
    z.avail_in = static_cast<uInt>(size);
    const size_t row = static_cast<size_t>(w) * 4;
    int ret = Z_OK;
    bool ok = true;
    for (int y = y0; y < y1 && ok; ++y) {
        z.next_out = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        z.avail_out = static_cast<uInt>(row);
        ret = inflate(&z, Z_SYNC_FLUSH);
        ok = z.avail_out == 0 && (ret == Z_OK || (ret == Z_STREAM_END && y + 1 == y1));
    }
    if (ok && ret != Z_STREAM_END) {
        Uint8 spare = 0;
        z.next_out = &spare;
        z.avail_out = 1;
        ret = inflate(&z, Z_FINISH);
        ok = ret == Z_STREAM_END && z.avail_out == 1;
    }
    ok = ok && z.avail_in == 0;
    inflateEnd(&z);
    return ok;
}
}  // namespace

bool SpriteCache::ReadPixels(std::FILE* in, Uint8* pixels, int pitch, int w, int h) {
    const int bands = BandCount(w, h);
    int32_t count = 0;
    if (std::fread(&count, sizeof count, 1, in) != 1 || count != bands) return false;
    std::vector<uint32_t> sizes(static_cast<size_t>(bands));
    if (std::fread(sizes.data(), sizeof(uint32_t), sizes.size(), in) != sizes.size()) return false;
    size_t total = 0;
    for (uint32_t n : sizes) total += n;
    if (total > static_cast<size_t>(kCacheMaxFileBytes)) return false;
    std::vector<Uint8> bytes(total);
    if (std::fread(bytes.data(), 1, total, in) != total || std::fgetc(in) != EOF) return false;
    std::vector<char> ok(static_cast<size_t>(bands), 0);
    std::vector<size_t> at(static_cast<size_t>(bands), 0);
    for (int k = 1; k < bands; ++k)
        at[static_cast<size_t>(k)] = at[static_cast<size_t>(k - 1)] + sizes[static_cast<size_t>(k - 1)];
    auto band = [&](int k) {
        const auto i = static_cast<size_t>(k);
        ok[i] =
            InflateBand(bytes.data() + at[i], sizes[i], pixels, pitch, w, h * k / bands, h * (k + 1) / bands);
    };
    std::atomic<int> next{0};
    auto work = [&] {
        for (int k = next++; k < bands; k = next++) band(k);
    };
    std::vector<std::thread> helpers;
    const int threads = std::min(bands, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the others share the bands
        }
    }
    work();
    for (auto& t : helpers) t.join();
    return std::count(ok.begin(), ok.end(), 0) == 0;
}

bool SpriteCache::WritePixels(std::FILE* out, const Uint8* pixels, int pitch, int w, int h,
                              long long maxBytes) {
    // The fastest level: a picture is written once and read at every start, and its flat
    // colours and gradients shrink well at any level.
    const int bands = BandCount(w, h);
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<std::vector<Uint8>> streams(static_cast<size_t>(bands));
    long long total = static_cast<long long>(sizeof(int32_t) + sizeof(uint32_t) * static_cast<size_t>(bands));
    std::vector<Uint8> buf(256 << 10);
    for (int k = 0; k < bands; ++k) {
        z_stream z{};
        if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
        std::vector<Uint8>& outBytes = streams[static_cast<size_t>(k)];
        const int y0 = h * k / bands, y1 = h * (k + 1) / bands;
        bool ok = true;
        for (int y = y0; y <= y1 && ok; ++y) {
            const bool last = y == y1;
            z.next_in =
                last ? nullptr
                     : const_cast<Uint8*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch));
            z.avail_in = last ? 0 : static_cast<uInt>(row);
            int ret = Z_OK;
            do {
                z.next_out = buf.data();
                z.avail_out = static_cast<uInt>(buf.size());
                ret = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                const size_t n = buf.size() - z.avail_out;
                total += static_cast<long long>(n);
                if (ret == Z_STREAM_ERROR || total > maxBytes)
                    ok = false;
                else
                    outBytes.insert(outBytes.end(), buf.begin(), buf.begin() + static_cast<long>(n));
            } while (ok && (z.avail_out == 0 || (last && ret != Z_STREAM_END)));
        }
        deflateEnd(&z);
        if (!ok) return false;
    }
    const int32_t count = bands;
    std::vector<uint32_t> sizes;
    for (const auto& st : streams) sizes.push_back(static_cast<uint32_t>(st.size()));
    bool ok = std::fwrite(&count, sizeof count, 1, out) == 1 &&
              std::fwrite(sizes.data(), sizeof(uint32_t), sizes.size(), out) == sizes.size();
    for (const auto& st : streams) ok = ok && (st.empty() || std::fwrite(st.data(), st.size(), 1, out) == 1);
    return ok;
}
#else
bool SpriteCache::ReadPixels(std::FILE* in, Uint8* pixels, int pitch, int w, int h) {
    const size_t row = static_cast<size_t>(w) * 4;
    bool ok = true;
    if (static_cast<size_t>(pitch) == row) {
        ok = std::fread(pixels, row * static_cast<size_t>(h), 1, in) == 1;
    } else {
        for (int y = 0; y < h && ok; ++y)
            ok = std::fread(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch), row, 1, in) == 1;
    }
    return ok && std::fgetc(in) == EOF;
}

bool SpriteCache::WritePixels(std::FILE* out, const Uint8* pixels, int pitch, int w, int h,
                              long long maxBytes) {
    const size_t row = static_cast<size_t>(w) * 4;
    if (static_cast<long long>(row) * h > maxBytes) return false;
    bool ok = true;
    if (static_cast<size_t>(pitch) == row)  // in one piece: one write, not a row at a time
        return std::fwrite(pixels, row * static_cast<size_t>(h), 1, out) == 1;
    for (int y = 0; y < h && ok; ++y)
        ok = std::fwrite(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch), row, 1, out) == 1;
    return ok;
}
#endif

SDL_Texture* SpriteCache::ReadCached(const std::string& file, int width, int height, bool& opaque,
                                     std::optional<SDL_Rect>& core) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return nullptr;
    char magic[8];
    int32_t head[4] = {0, 0, 0, 0};  // width, height, pixel format, opaque
    SDL_Texture* tex = nullptr;
    if (std::fread(magic, sizeof magic, 1, in) == 1 && std::memcmp(magic, kCacheMagic, sizeof magic) == 0 &&
        std::fread(head, sizeof head, 1, in) == 1 && head[0] == width && head[1] >= 1 &&
        head[1] <= kCacheMaxSide && (height == 0 || head[1] == height) &&
        static_cast<Uint32>(head[2]) == format_) {
        // Straight into the texture's memory: one copy of the bytes.
        tex = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, head[0], head[1]);
        void* pixels = nullptr;
        int pitch = 0;
        bool ok = tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
        if (ok) {
            ok = ReadPixels(in, static_cast<Uint8*>(pixels), pitch, head[0], head[1]);
            int bpp = 0;
            Uint32 rm = 0, gm = 0, bm = 0, am = 0;
            SDL_Rect found{};
            if (ok && head[3] == 0 && software_ &&
                SDL_PixelFormatEnumToMasks(format_, &bpp, &rm, &gm, &bm, &am) &&
                FindOpaqueCore(static_cast<const Uint8*>(pixels), pitch, head[0], head[1], am, found))
                core = found;
            SDL_UnlockTexture(tex);
        }
        if (!ok && tex) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
        opaque = head[3] != 0;
    }
    std::fclose(in);
    return tex;
}

void SpriteCache::WriteCached(const std::string& file, SDL_Surface* s, bool opaque) {
    if (!s || s->format->BytesPerPixel != 4 || s->w < 1 || s->h < 1 || s->h > kCacheMaxSide) return;
    if (SDL_MUSTLOCK(s)) return;
    // Written aside and renamed into place: a reader never sees half a file.
    const std::string part =
        file + ".part" + std::to_string(static_cast<unsigned long long>(SDL_GetPerformanceCounter()));
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return;
    const int32_t head[4] = {s->w, s->h, static_cast<int32_t>(s->format->format), opaque ? 1 : 0};
    bool ok = std::fwrite(kCacheMagic, sizeof kCacheMagic, 1, out) == 1 &&
              std::fwrite(head, sizeof head, 1, out) == 1;
    ok = ok && WritePixels(out, static_cast<const Uint8*>(s->pixels), s->pitch, s->w, s->h,
                           kCacheMaxFileBytes - static_cast<long long>(sizeof kCacheMagic + sizeof head));
    ok = std::fclose(out) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) std::filesystem::remove(part, ec);
}

namespace {
constexpr int kTurnMaxSide = 4096;
// Kept per step up to this side; a bigger sprite would fill the budget with steps of half a
// megabyte (a cat on a big screen), and is turned live instead.
constexpr int kTurnedMaxSide = 160;
constexpr long long kTurnUnusedFrames = 120;  // a turn's source pixels and live textures
}  // namespace

std::string SpriteCache::TurnKey(const std::string& path, int w, int h, SDL_RendererFlip flip) {
    return path + "#" + std::to_string(w) + "x" + std::to_string(h) + "f" +
           std::to_string(static_cast<int>(flip));
}

const SpriteCache::TurnSource* SpriteCache::TurnPixels(const std::string& path, int w, int h,
                                                       SDL_RendererFlip flip) {
    const std::string key = TurnKey(path, w, h, flip);
    if (auto it = turnSources_.find(key); it != turnSources_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // The sprite's pixels at its drawn size, read back once through a target texture.
    SDL_Texture* src = Get(path, w, h);
    int sw = 0, sh = 0;
    if (!src || SDL_QueryTexture(src, nullptr, nullptr, &sw, &sh) != 0) return nullptr;
    SDL_Texture* tmp = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tmp) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode srcMode = SDL_BLENDMODE_BLEND;
    Uint8 mr = 255, mg = 255, mb = 255, ma = 255;
    SDL_GetTextureBlendMode(src, &srcMode);
    SDL_GetTextureColorMod(src, &mr, &mg, &mb);
    SDL_GetTextureAlphaMod(src, &ma);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    bool ok = SDL_SetRenderTarget(renderer_, tmp) == 0;
    if (ok) {
        SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(src, 255, 255, 255);
        SDL_SetTextureAlphaMod(src, 255);
        ok = SDL_RenderCopy(renderer_, src, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, format_, pixels.data(), w * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(src, srcMode);
    SDL_SetTextureColorMod(src, mr, mg, mb);
    SDL_SetTextureAlphaMod(src, ma);
    SDL_DestroyTexture(tmp);
    if (!ok) return nullptr;
    // Mirrored once here, so that the turn never asks.
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y)
            std::reverse(pixels.begin() + static_cast<long>(y) * w,
                         pixels.begin() + static_cast<long>(y + 1) * w);
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(pixels.begin() + static_cast<long>(y) * w,
                             pixels.begin() + static_cast<long>(y + 1) * w,
                             pixels.begin() + static_cast<long>(h - 1 - y) * w);
    TurnSource& s = turnSources_[key];
    s.pixels = std::move(pixels);
    s.w = w;
    s.h = h;
    s.lastUsed = frame_;
    return &s;
}

bool SpriteCache::TurnInto(SDL_Texture* tex, const TurnSource& src, double angleDeg, int bw, int bh) {
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &out, &pitch) != 0) return false;
    const double a = angleDeg * 3.14159265358979323846 / 180.0;
    TurnBilinear(src.pixels.data(), src.w, src.h, static_cast<Uint32*>(out), pitch / 4, bw, bh, std::cos(a),
                 std::sin(a));
    SDL_UnlockTexture(tex);
    return true;
}

SDL_Texture* SpriteCache::GetLiveTurned(const std::string& path, int w, int h, double stepDeg, long step,
                                        SDL_RendererFlip flip, int& outW, int& outH) {
    const std::string sourceKey = TurnKey(path, w, h, flip);
    // The n-th draw of this sprite in a frame has a texture of its own: two planks alike, or
    // two spinning cats, do not turn one texture back and forth.
    const int nth = liveAsked_[sourceKey]++;
    LiveTurn& lt = liveTurns_[sourceKey + "#" + std::to_string(nth)];
    lt.lastUsed = frame_;
    // Its pixels stay while it is drawn, however long its angle rests: a plank that moves
    // again must not wait for a rasterisation.
    if (auto it = turnSources_.find(sourceKey); it != turnSources_.end()) it->second.lastUsed = frame_;
    if (lt.step == step && lt.tex) {
        outW = lt.texW;
        outH = lt.texH;
        return lt.tex;
    }
    const TurnSource* src = TurnPixels(path, w, h, flip);
    if (!src) return nullptr;
    const double a = static_cast<double>(step) * stepDeg * 3.14159265358979323846 / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    const int bw = static_cast<int>(std::ceil(w * c + h * s)) + 2,
              bh = static_cast<int>(std::ceil(w * s + h * c)) + 2;
    if (!lt.tex || lt.texW != bw || lt.texH != bh) {
        if (lt.tex) SDL_DestroyTexture(lt.tex);
        lt.tex = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, bw, bh);
        lt.step = -1;
        if (!lt.tex) return nullptr;
        SDL_SetTextureBlendMode(lt.tex, SDL_BLENDMODE_BLEND);
        lt.texW = bw;
        lt.texH = bh;
    }
    if (!TurnInto(lt.tex, *src, static_cast<double>(step) * stepDeg, bw, bh)) return nullptr;
    // New pixels in an old texture: a renderer that keeps its last frame must draw it again.
    SDL_SetTextureUserData(lt.tex, nullptr);
    lt.step = step;
    outW = lt.texW;
    outH = lt.texH;
    return lt.tex;
}

void SpriteCache::TurnBilinear(const Uint32* src, int w, int h, Uint32* dst, int dstStride, int bw, int bh,
                               double cosA, double sinA) {
    // Each pixel of the turned box looks back into the sprite (turned clockwise on a y-down
    // screen) and mixes the four pixels around that point; outside the sprite is clear, so
    // its edges come out smooth. Fixed point, 16 bits of fraction. Only the run of each row
    // that can reach the sprite is sampled; the rest of the row is cleared.
    constexpr int kOne = 1 << 16;
    const double cx = 0.5 * bw, cy = 0.5 * bh, sx = 0.5 * w, sy = 0.5 * h;
    const auto fx = static_cast<long long>(std::llround(cosA * kOne)),
               fy = static_cast<long long>(std::llround(sinA * kOne));
    auto texel = [&](long long x, long long y) -> Uint32 {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return src[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    // Two channels at a time, each in 16 bits of a 64-bit word: across (weight wu of b), then
    // down (weight wv of the lower row). Weights are 0..256, so no lane overflows.
    constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull;
    auto spread = [](Uint32 p) {
        return (static_cast<uint64_t>(p) | (static_cast<uint64_t>(p) << 24)) & kLanes;
    };
    auto lerp = [](uint64_t a, uint64_t b, uint64_t wt) {
        return ((a * (256 - wt) + b * wt + 0x0080008000800080ull) >> 8) & kLanes;
    };
    auto mix = [&](Uint32 p00, Uint32 p10, Uint32 p01, Uint32 p11, Uint32 wu, Uint32 wv) {
        const uint64_t top = lerp(spread(p00), spread(p10), wu), bottom = lerp(spread(p01), spread(p11), wu);
        const uint64_t m = lerp(top, bottom, wv);
        return static_cast<Uint32>(m | (m >> 24));
    };
    // The steps of x over which u (or v, stepping by d) stays within [lo, hi): [first, last).
    auto within = [](long long at, long long d, long long lo, long long hi, long long& first,
                     long long& last) {
        if (d == 0) {
            if (at < lo || at >= hi) first = last = 0;
            return;
        }
        // x with lo <= at + d x < hi; the bounds are widened by a step and checked per pixel.
        const double a = static_cast<double>(lo - at) / static_cast<double>(d),
                     b = static_cast<double>(hi - at) / static_cast<double>(d);
        const double from = std::floor(std::min(a, b)) - 1, to = std::ceil(std::max(a, b)) + 1;
        first = std::max(first, static_cast<long long>(std::max(from, -1.0)));
        last = std::min(last, static_cast<long long>(std::min(to, static_cast<double>(last))));
    };
    for (int y = 0; y < bh; ++y) {
        Uint32* row = dst + static_cast<size_t>(y) * static_cast<size_t>(dstStride);
        const double dy = y + 0.5 - cy;
        // Source point of the pixel centre, less half a pixel for the 2 x 2 mix.
        const double dx0 = 0.5 - cx;
        const long long u0 = std::llround((sx + dx0 * cosA + dy * sinA - 0.5) * kOne);
        const long long v0 = std::llround((sy - dx0 * sinA + dy * cosA - 0.5) * kOne);
        long long first = 0, last = bw;
        within(u0, fx, -1ll * kOne, static_cast<long long>(w) * kOne, first, last);
        within(v0, -fy, -1ll * kOne, static_cast<long long>(h) * kOne, first, last);
        first = std::clamp<long long>(first, 0, bw);
        last = std::clamp<long long>(last, first, bw);
        std::fill(row, row + first, 0u);
        std::fill(row + last, row + bw, 0u);
        long long u = u0 + first * fx, v = v0 - first * fy;
        for (long long x = first; x < last; ++x, u += fx, v -= fy) {
            const long long iu = u >> 16, iv = v >> 16;
            if (iu < -1 || iv < -1 || iu >= w || iv >= h) {
                row[x] = 0;
                continue;
            }
            const Uint32 wu = static_cast<Uint32>(u & 0xffff) >> 8,
                         wv = static_cast<Uint32>(v & 0xffff) >> 8;  // 0..255
            if (iu >= 0 && iv >= 0 && iu < w - 1 && iv < h - 1) {
                const Uint32* p =
                    src + static_cast<size_t>(iv) * static_cast<size_t>(w) + static_cast<size_t>(iu);
                const Uint32 p00 = p[0], p10 = p[1], p01 = p[w], p11 = p[w + 1];
                row[x] = (p00 | p10 | p01 | p11) == 0 ? 0 : mix(p00, p10, p01, p11, wu, wv);
            } else {
                row[x] =
                    mix(texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1), texel(iu + 1, iv + 1), wu, wv);
            }
        }
    }
}

SDL_Texture* SpriteCache::GetTurned(const std::string& path, int w, int h, double angleDeg,
                                    SDL_RendererFlip flip, int& outW, int& outH) {
    if (!turnsCached_ || w < 1 || h < 1 || std::max(w, h) > kTurnMaxSide) return nullptr;
    // A step turns the corners by half a pixel: the nearest step leaves them a quarter pixel
    // off at most.
    const double radius = 0.5 * std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h);
    const double stepDeg = 0.5 / radius * 180.0 / 3.14159265358979323846;
    double turns = std::fmod(angleDeg, 360.0);
    if (turns < 0) turns += 360.0;
    long step = std::lround(turns / stepDeg);
    if (static_cast<double>(step) * stepDeg >= 360.0 - 0.5 * stepDeg) step = 0;
    if (std::max(w, h) > kTurnedMaxSide) return GetLiveTurned(path, w, h, stepDeg, step, flip, outW, outH);
    std::string key = path;
    key += "#t";
    key += std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(step) + "f" +
           std::to_string(static_cast<int>(flip));
    Source& from = Load(path);
    if (frame_ - from.turnWindow >= 60) {
        if (from.turnMisses > 30 && from.turnMisses * 2 > from.turnDraws) from.liveTurnUntil = frame_ + 120;
        from.turnDraws = from.turnMisses = 0;
        from.turnWindow = frame_;
    }
    ++from.turnDraws;
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        SDL_QueryTexture(it->second.tex, nullptr, nullptr, &outW, &outH);
        return it->second.tex;
    }
    ++from.turnMisses;
    // A sprite that keeps turning to new angles (a spinning cat) would fill the cache with
    // steps it never shows again: it is turned afresh into a texture of its own instead.
    if (frame_ < from.liveTurnUntil) return GetLiveTurned(path, w, h, stepDeg, step, flip, outW, outH);
    const TurnSource* src = TurnPixels(path, w, h, flip);
    if (!src) return nullptr;
    const double a = static_cast<double>(step) * stepDeg * 3.14159265358979323846 / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    const int bw = static_cast<int>(std::ceil(w * c + h * s)) + 2,
              bh = static_cast<int>(std::ceil(w * s + h * c)) + 2;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, bw, bh);
    if (!tex) return nullptr;
    if (!TurnInto(tex, *src, static_cast<double>(step) * stepDeg, bw, bh)) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const long long bytes = static_cast<long long>(bw) * bh * 4;
    textures_[key] = Entry{tex, bytes, frame_};
    totalBytes_ += bytes;
    outW = bw;
    outH = bh;
    return tex;
}

bool SpriteCache::Opaque(SDL_Surface* s) {
    if (!s || !s->format || !s->format->Amask) return s != nullptr;
    if (s->format->BytesPerPixel != 4 || s->w < 3 || s->h < 3) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const Uint32 a = s->format->Amask;
    auto row = [s](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                         static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
    };
    // The rasteriser smooths a full-bleed picture's outer edge too: a picture opaque inside
    // its outermost ring of pixels is taken as opaque, and that ring made so.
    bool all = true;
    for (int y = 1; y < s->h - 1 && all; ++y) {
        const Uint32* r = row(y);
        for (int x = 1; x < s->w - 1; ++x)
            if ((r[x] & a) != a) {
                all = false;
                break;
            }
    }
    if (all) {
        for (int x = 0; x < s->w; ++x) {
            row(0)[x] |= a;
            row(s->h - 1)[x] |= a;
        }
        for (int y = 0; y < s->h; ++y) {
            row(y)[0] |= a;
            row(y)[s->w - 1] |= a;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return all;
}

void SpriteCache::FinishWrites() {
    for (auto& w : writers_) w.join();
    writers_.clear();
}

void SpriteCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 == 0) FinishWrites();  // long done by now
    liveAsked_.clear();
    for (auto it = liveTurns_.begin(); it != liveTurns_.end();) {
        if (frame_ - it->second.lastUsed > kTurnUnusedFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = liveTurns_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(turnSources_,
                  [this](const auto& kv) { return frame_ - kv.second.lastUsed > kTurnUnusedFrames; });
    int sw = 0, sh = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &sw, &sh);
    const long long budget = std::clamp(kScreensOfTextures * sw * sh * 4, kMinBudgetBytes, kMaxBudgetBytes);
    if (frame_ % 60 != 0 && totalBytes_ <= budget) return;
    FinishWrites();  // a picture being written may be a texture's own pixels
    std::vector<std::pair<long long, std::string>> byAge;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            totalBytes_ -= it->second.bytes;
            cores_.erase(it->second.tex);
            SDL_DestroyTexture(it->second.tex);
            it = textures_.erase(it);
            ++entryGen_;
        } else {
            byAge.emplace_back(it->second.lastUsed, it->first);
            ++it;
        }
    }
    if (totalBytes_ <= budget) return;
    std::sort(byAge.begin(), byAge.end());
    for (auto& [used, key] : byAge) {
        if (totalBytes_ <= budget * 3 / 4 || used >= frame_ - 1) break;
        auto it = textures_.find(key);
        totalBytes_ -= it->second.bytes;
        cores_.erase(it->second.tex);
        SDL_DestroyTexture(it->second.tex);
        textures_.erase(it);
        ++entryGen_;
    }
}

}  // namespace eng::sdl
