#include "engine/backends/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#if defined(__linux__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define CATS_MAP_FONT 1
#endif

#include "engine/backends/sdl/RichText.h"
#include "engine/platform/Log.h"

namespace eng::sdl {

namespace {
constexpr long long kUnusedFrames = 180;
constexpr int kMaxFonts = 32;
}  // namespace

std::string TextRenderer::FindFont() {
    // Our font first; other common CJK fonts of Debian so that a machine without it still
    // shows Chinese rather than nothing.
    static const char* const candidates[] = {
        kDefaultFont,
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    for (const char* c : candidates)
        if (std::FILE* f = std::fopen(c, "rb")) {
            std::fclose(f);
            return c;
        }
    return kDefaultFont;  // not there either: the first open logs it
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), path_(std::move(fontPath)) {
    if (path_.empty()) path_ = FindFont();
    SDL_RendererInfo info{};
    software_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf does not start (") + TTF_GetError() + "); texts are not drawn");
        fontOk_ = false;
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [k, e] : blocks_) SDL_DestroyTexture(e.block.tex);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
#ifdef CATS_MAP_FONT
    if (mapped_) munmap(mapped_, mappedSize_);
#endif
}

SDL_RWops* TextRenderer::FontFile() {
#ifdef CATS_MAP_FONT
    // The font file mapped into memory once: each glyph read is then a copy, not a seek and a
    // read of the file (a start draws hundreds of glyphs).
    if (!mapped_ && !mapFailed_) {
        mapFailed_ = true;
        const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1ll << 31)) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                mapped_ = p;
                mappedSize_ = static_cast<size_t>(st.st_size);
                mapFailed_ = false;
            }
        }
        if (fd >= 0) close(fd);
    }
    if (mapped_) return SDL_RWFromConstMem(mapped_, static_cast<int>(mappedSize_));
#endif
    return SDL_RWFromFile(path_.c_str(), "rb");
}

TTF_Font* TextRenderer::Font(int px) {
    if (!fontOk_) return nullptr;
    if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    SDL_RWops* rw = FontFile();
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!f) {
        Log::Error("text: cannot open font '" + path_ + "' (" + TTF_GetError() + "); texts are not drawn");
        fontOk_ = false;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[px] = f;
    return f;
}

SDL_Surface* TextRenderer::Layout(const std::string& text, int basePx, TextAlign align) {
    if (text.empty() || basePx < 1) return nullptr;
    basePx = std::min(basePx, kMaxPx);
    TTF_Font* base = Font(basePx);
    if (!base) return nullptr;

    struct Placed {
        TTF_Font* font;
        const std::string* text;
        int w, ascent;
    };
    struct Line {
        std::vector<Placed> runs;
        int w = 0, ascent = 0, height = 0;
    };
    const std::vector<TextLine> parsed = RichText::Parse(text);
    std::vector<Line> lines;
    int width = 0, height = 0;
    for (const TextLine& tl : parsed) {
        Line line;
        for (const TextRun& r : tl.runs) {
            const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(basePx) * r.scale)));
            TTF_Font* f = Font(std::min(px, kMaxPx));
            if (!f) return nullptr;
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, r.text.c_str(), &w, &h) != 0) continue;
            line.runs.push_back({f, &r.text, w, TTF_FontAscent(f)});
            line.w += w;
            line.ascent = std::max(line.ascent, TTF_FontAscent(f));
            line.height = std::max(line.height, TTF_FontLineSkip(f));
        }
        if (line.runs.empty()) line.height = TTF_FontLineSkip(base);  // an empty line keeps its place
        width = std::max(width, line.w);
        height += line.height;
        lines.push_back(std::move(line));
    }
    if (width <= 0 || height <= 0) return nullptr;

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // White with no cover: blending white glyphs onto it keeps the edges white, not grey.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int y = 0;
    for (const Line& line : lines) {
        int x = align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? width - line.w
                                            : (width - line.w) / 2;
        for (const Placed& p : line.runs) {
            if (SDL_Surface* s =
                    TTF_RenderUTF8_Blended(p.font, p.text->c_str(), SDL_Color{255, 255, 255, 255})) {
                SDL_Rect dst{x, y + line.ascent - p.ascent, s->w, s->h};
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(s, nullptr, out, &dst);
                SDL_FreeSurface(s);
            }
            x += p.w;
        }
        y += line.height;
    }
    return out;
}

TextRenderer::Block TextRenderer::Get(const std::string& text, int basePx, TextAlign align,
                                      SDL_Color colour) {
    if (text.empty() || basePx < 1 || !fontOk_) return {};
    std::string key = text;
    key += '\0';
    key += std::to_string(basePx);
    key += static_cast<char>('0' + static_cast<int>(align));
    if (software_ && !(colour.r == 255 && colour.g == 255 && colour.b == 255)) {
        std::string inColour = key;
        inColour += '#';
        for (const Uint8 c : {colour.r, colour.g, colour.b}) inColour += static_cast<char>(c);
        if (auto it = blocks_.find(inColour); it != blocks_.end()) {
            it->second.lastUsed = frame_;
            return it->second.block;
        }
        // A text whose colour keeps changing is tinted, not laid out once per colour.
        if (int& n = colours_[key]; n < kMaxColours) {
            ++n;
            Block b = Make(text, basePx, align, &colour);
            blocks_[inColour] = Entry{b, frame_};
            return b;
        }
    }
    if (auto it = blocks_.find(key); it != blocks_.end()) {
        it->second.lastUsed = frame_;
        return it->second.block;
    }
    // Kept even when empty, so that a text that cannot be drawn is not laid out every frame.
    Block b = Make(text, basePx, align, nullptr);
    blocks_[key] = Entry{b, frame_};
    return b;
}

TextRenderer::Block TextRenderer::Make(const std::string& text, int basePx, TextAlign align,
                                       const SDL_Color* colour) {
    Block b;
    SDL_Surface* s = Layout(text, basePx, align);
    if (!s) return b;
    if (colour && !SDL_MUSTLOCK(s) && s->format->BytesPerPixel == 4) {
        // The layout is white throughout, its cover in the alpha: the colour goes in under it.
        const Uint32 rgb = SDL_MapRGBA(s->format, colour->r, colour->g, colour->b, 0), a = s->format->Amask;
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                                  static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
            for (int x = 0; x < s->w; ++x) row[x] = (row[x] & a) | rgb;
        }
        b.inColour = true;
    }
    b.tex = SDL_CreateTextureFromSurface(renderer_, s);
    // A label above the size limit was laid out smaller; it is drawn at the asked size.
    const float k = basePx > kMaxPx ? static_cast<float>(basePx) / kMaxPx : 1.0f;
    b.w = static_cast<int>(std::lround(static_cast<float>(s->w) * k));
    b.h = static_cast<int>(std::lround(static_cast<float>(s->h) * k));
    SDL_FreeSurface(s);
    if (b.tex) SDL_SetTextureBlendMode(b.tex, SDL_BLENDMODE_BLEND);
    if (!b.tex) b.inColour = false;
    return b;
}

void TextRenderer::EndFrame() {
    ++frame_;
    if (static_cast<int>(fonts_.size()) > kMaxFonts) {
        // Sizes change as the window is dragged; the glyph caches of old sizes are not worth
        // keeping. Closed only here, between layouts, since a layout holds its fonts.
        for (auto& [px, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    // Now and then every text may take a few colours again.
    if (frame_ % kColourWindowFrames == 0) colours_.clear();
    if (frame_ % 30 != 0) return;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            if (it->second.block.tex) SDL_DestroyTexture(it->second.block.tex);
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::sdl
