#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"

namespace eng::sdl {

namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The pixel size a picture is asked for: its drawn size to the nearest pixel. A picture made
// at that size is drawn pixel for pixel, neither scaled nor a pixel bigger than drawn.
int Px(float v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

SDL_Color Rgb(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), 255};
}

// A text block's tint: only its fade where it was laid out in its colour.
Color TextTint(const TextRenderer::Block& b, Color c) {
    return b.inColour ? Color{1, 1, 1, c.a} : c;
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// How a button shows its state on its image: darker while pressed, faded while disabled.
Color ButtonTint(const GameObject& g) {
    auto* b = g.GetComponent<UIButton>();
    if (!b || !b->IsEnabled()) return Color::white();
    if (!b->interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (b->pressed()) return {0.78f, 0.78f, 0.78f, 1};
    return Color::white();
}

// A sprite whose drawn box lies off the screen by more than its half diagonal (or that draws
// nothing): nothing to rasterise or draw.
bool OffScreen(const SpriteRenderer& s, const Camera& cam, float ppu, float sw, float sh) {
    const Transform& tr = s.transform();
    const Vector3 scale = tr.lossyScale();
    const float aw = std::abs(s.size.x * scale.x * ppu), ah = std::abs(s.size.y * scale.y * ppu);
    if (aw < 0.5f || ah < 0.5f || (s.sprite.empty() && !s.fill)) return true;
    const Vector3 sp = cam.WorldToScreenPoint(tr.position());
    const float x = sp.x, y = sh - sp.y;
    const float r = 0.5f * std::sqrt(aw * aw + ah * ah);
    return x + r < 0 || x - r > sw || y + r < 0 || y - r > sh;
}

// Every pixel a draw into r may touch, with a pixel to spare on each side (SDL rounds edges
// its own way).
SDL_Rect PixelBounds(SDL_FRect r) {
    const int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 1,
              y1 = static_cast<int>(std::ceil(r.y + r.h)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Meet(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// What is left of r outside c, as up to four rectangles appended to out.
void Subtract(const SDL_Rect& r, const SDL_Rect& c, std::vector<SDL_Rect>& out) {
    SDL_Rect in{};
    if (SDL_IntersectRect(&r, &c, &in) != SDL_TRUE) {
        out.push_back(r);
        return;
    }
    if (in.y > r.y) out.push_back({r.x, r.y, r.w, in.y - r.y});
    if (in.y + in.h < r.y + r.h) out.push_back({r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h});
    if (in.x > r.x) out.push_back({r.x, in.y, in.x - r.x, in.h});
    if (in.x + in.w < r.x + r.w) out.push_back({in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h});
}

// Rectangles that overlap become their union, until no two overlap: a pixel is then drawn in
// one of them only (a see-through draw blended twice would show).
void MergeOverlaps(std::vector<SDL_Rect>& rs) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rs.size() && !merged; ++i)
            for (size_t j = i + 1; j < rs.size(); ++j)
                if (Meet(rs[i], rs[j])) {
                    rs[i] = Union(rs[i], rs[j]);
                    rs.erase(rs.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {
    SDL_RendererInfo info{};
    software_ =
        renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SdlRenderer::ClearIfPending(const SDL_FRect* opaqueCover) {
    if (!clearPending_) return;
    clearPending_ = false;
    // On whole pixels only (a picture at its own size): SDL rounds other edges its own way.
    auto whole = [](float v) { return std::floor(v) == v; };
    if (opaqueCover && software_ && whole(opaqueCover->x) && whole(opaqueCover->y) && whole(opaqueCover->w) &&
        whole(opaqueCover->h) && Screen::surfaceWidth() == Screen::width() && opaqueCover->x <= 0 &&
        opaqueCover->y <= 0 && opaqueCover->x + opaqueCover->w >= static_cast<float>(Screen::width()) &&
        opaqueCover->y + opaqueCover->h >= static_cast<float>(Screen::height()))
        return;
    Op op;
    op.kind = Op::Kind::Clear;
    op.color = Rgb(clearColor_);
    op.bars = Rgb(barColor_);
    op.bounds = {0, 0, Screen::width(), Screen::height()};
    Emit(op);
}

void SdlRenderer::Render(World& world) {
    Camera* cam = Camera::main();
    clearColor_ = cam ? cam->backgroundColor : Color::black();
    barColor_ = clearColor_;
    clearPending_ = true;
    ops_.clear();
    // The game's portrait frame; on a wider surface the clear (which ignores the viewport)
    // fills the sides in the camera's background colour.
    const SDL_Rect frame{Screen::frameLeft(), 0, Screen::width(), Screen::height()};
    SDL_RenderSetViewport(renderer_, &frame);
    frame_ = frame;
    veilLayerUsed_ = false;
    veilSeen_ = false;
    if (cam) DrawWorld(world);
    DrawUI();
    ClearIfPending();  // nothing drawn
    Finish();
    // Back to the whole surface: SDL moves the touches and clicks it reports by the viewport
    // of the moment, and the input takes surface pixels (it knows the frame itself).
    SDL_RenderSetViewport(renderer_, nullptr);
    veilStreak_ = veilSeen_ ? veilStreak_ + 1 : 0;
    // The veil's layer is a screenful of pixels: kept only while a veil stands (also through
    // frames where so much moves under it that it is drawn the plain way).
    if (!veilSeen_ && veilLayer_) {
        SDL_DestroyTexture(veilLayer_);
        veilLayer_ = nullptr;
    }
    sprites_.EndFrame();
    texts_.EndFrame();
}

SDL_Texture* SdlRenderer::SpriteTexture(const std::string& sprite, SDL_FPoint c, float w, float h, int& fullW,
                                        int& from) {
    fullW = 0;
    from = 0;
    const int pw = Px(w), ph = Px(h), sw = Screen::width();
    if (pw <= sw || !shortcuts_) return sprites_.Get(sprite, pw, ph);
    // Where DrawTexture puts a picture made at its drawn size, and the columns of it the screen
    // shows; 2 more on each side for the move onto aligned rows, and whole groups of 4 pixels,
    // so that the rows of what is copied still start on 16 bytes.
    const int x = static_cast<int>(std::round(c.x - static_cast<float>(pw) * 0.5f));
    const int colFrom = std::max(0, (-x - 2) / 4 * 4), colTo = std::min(pw, (-x + sw + 2 + 3) / 4 * 4);
    // A few hidden columns (a band a little wider than the screen) are not worth a picture
    // made again whenever the screen's width changes.
    if (colTo - colFrom > pw - pw / 16) return sprites_.Get(sprite, pw, ph);
    SDL_Texture* tex = sprites_.Get(sprite, pw, ph, colFrom, colTo, from);
    int tw = 0;
    if (tex && SDL_QueryTexture(tex, nullptr, nullptr, &tw, nullptr) == 0 && tw < pw)
        fullW = pw;
    else
        from = 0;
    return tex;
}

SDL_FRect SdlRenderer::Placed(SDL_Texture* tex, SDL_FPoint c, float w, float h, bool plainCopy, int fullW,
                              int fromCol) const {
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    // A texture made at the drawn size (within a pixel) is drawn at its own size on whole
    // pixels: no scaling, and no blur of a half-pixel offset.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const int heldW = tw;
    if (fullW > 0) tw = fullW;
    if (std::abs(static_cast<float>(tw) - w) <= 1.0f && std::abs(static_cast<float>(th) - h) <= 1.0f) {
        dst = {std::round(c.x - static_cast<float>(tw) * 0.5f),
               std::round(c.y - static_cast<float>(th) * 0.5f), static_cast<float>(tw),
               static_cast<float>(th)};
        // A plain copy cut at the screen's left edge (a wallpaper wider than the screen) runs
        // about three times as fast when its rows start on 16 bytes (4 pixels): it moves by
        // at most 2 pixels, and only while it still covers what it covered.
        const float sw = static_cast<float>(Screen::width());
        if (plainCopy && dst.x < 0) {
            const float cut = -dst.x, aligned = 4.0f * std::round(cut / 4.0f);
            const float x = -aligned;
            const bool covered = dst.x + dst.w >= sw;
            if (x < 0 && (!covered || x + dst.w >= sw)) dst.x = x;
        }
        if (fullW > 0) {
            dst.x += static_cast<float>(fromCol);
            dst.w = static_cast<float>(heldW);
        }
    }
    return dst;
}

void SdlRenderer::DrawTexture(SDL_Texture* tex, SDL_FPoint c, float w, float h, float angleDeg, Color tint,
                              bool flipX, bool flipY, int fullW, int fromCol) {
    if (!tex || tint.a <= 0) return;
    Op op;
    op.tex = tex;
    op.color = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    // An opaque picture is copied without blending, unless it is drawn see-through.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &mode);
    const bool fadeOpaque = mode == SDL_BLENDMODE_NONE && op.color.a < 255;
    op.textureMode = mode;
    op.mode = fadeOpaque ? SDL_BLENDMODE_BLEND : mode;
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
    const double angle = -static_cast<double>(angleDeg);
    // A texture made at the drawn size (within a pixel) is drawn at its own size on whole
    // pixels: no scaling, and no blur of a half-pixel offset.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const int heldW = tw;
    if (fullW > 0) tw = fullW;  // placed as the whole picture, then drawn where its columns lie
    bool ownSize = false;
    if (std::abs(static_cast<float>(tw) - w) <= 1.0f && std::abs(static_cast<float>(th) - h) <= 1.0f) {
        ownSize = true;
        dst = {std::round(c.x - static_cast<float>(tw) * 0.5f),
               std::round(c.y - static_cast<float>(th) * 0.5f), static_cast<float>(tw),
               static_cast<float>(th)};
        // A plain copy cut at the screen's left edge (a wallpaper wider than the screen) runs
        // about three times as fast when its rows start on 16 bytes (4 pixels): it moves by
        // at most 2 pixels, and only while it still covers what it covered.
        const float sw = static_cast<float>(Screen::width());
        if (software_ && mode == SDL_BLENDMODE_NONE && !fadeOpaque && dst.x < 0 && std::abs(angle) < 1e-3 &&
            flip == 0) {
            const float cut = -dst.x, aligned = 4.0f * std::round(cut / 4.0f);
            const float x = -aligned;
            const bool covered = dst.x + dst.w >= sw;
            if (x < 0 && (!covered || x + dst.w >= sw)) dst.x = x;
        }
        if (fullW > 0) {
            dst.x += static_cast<float>(fromCol);
            dst.w = static_cast<float>(heldW);
        }
    }
    op.dst = dst;
    if (std::abs(angle) < 1e-3 && flip == 0) {
        ClearIfPending(mode == SDL_BLENDMODE_NONE && !fadeOpaque ? &dst : nullptr);
        op.kind = Op::Kind::Copy;
        op.bounds = PixelBounds(dst);
        // A scaled copy samples by where the clip cuts it: drawn whole or not at all.
        op.clipExact = ownSize;
        // A big see-through picture at its own size: its opaque middle copied, the rest blended.
        if (mode == SDL_BLENDMODE_BLEND && op.color.r == 255 && op.color.g == 255 && op.color.b == 255 &&
            op.color.a == 255 && ownSize && CopyAroundCore(op))
            return;
    } else {
        ClearIfPending();
        op.kind = Op::Kind::CopyEx;
        op.angle = angle;
        op.flip = flip;
        // Its half diagonal, and two pixels for the turned picture's own rounding of its size.
        const float r = 0.5f * std::sqrt(dst.w * dst.w + dst.h * dst.h) + 2;
        op.bounds = PixelBounds({dst.x + dst.w * 0.5f - r, dst.y + dst.h * 0.5f - r, 2 * r, 2 * r});
        op.clipExact = false;
    }
    Emit(op);
}

void SdlRenderer::SetKeepsFrame(bool keep) {
    keepFrame_ = keep;
    kept_ = false;
    last_.clear();
}

Uint64 SdlRenderer::Serial(SDL_Texture* tex) {
    // Numbered on first draw; a texture whose pixels change is unnumbered by who changes them,
    // and a new texture starts unnumbered even where an old one's address comes back.
    if (void* n = SDL_GetTextureUserData(tex)) return reinterpret_cast<uintptr_t>(n);
    ++nextSerial_;
    SDL_SetTextureUserData(tex, reinterpret_cast<void*>(static_cast<uintptr_t>(nextSerial_)));
    return nextSerial_;
}

bool SdlRenderer::Same(const Op& a, const Op& b) {
    auto sameRect = [](const SDL_Rect& p, const SDL_Rect& q) {
        return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
    };
    auto sameColor = [](const SDL_Color& p, const SDL_Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    if (a.kind != b.kind || a.tex != b.tex || a.serial != b.serial || a.hasSrc != b.hasSrc ||
        (a.hasSrc && !sameRect(a.src, b.src)) || a.dst.x != b.dst.x || a.dst.y != b.dst.y ||
        a.dst.w != b.dst.w || a.dst.h != b.dst.h || a.angle != b.angle || a.flip != b.flip ||
        !sameColor(a.color, b.color) || !sameColor(a.bars, b.bars) || a.mode != b.mode ||
        a.textureMode != b.textureMode || !sameRect(a.bounds, b.bounds))
        return false;
    if (a.kind == Op::Kind::Triangles)
        for (int i = 0; i < 4; ++i)
            if (a.v[i].position.x != b.v[i].position.x || a.v[i].position.y != b.v[i].position.y ||
                !sameColor(a.v[i].color, b.v[i].color))
                return false;
    return true;
}

void SdlRenderer::Emit(Op op) {
    if (op.tex) op.serial = Serial(op.tex);
    if (keepFrame_)
        ops_.push_back(op);
    else
        Run(op, nullptr);
}

void SdlRenderer::Run(const Op& op, const SDL_Rect* clip) {
    switch (op.kind) {
        case Op::Kind::Clear:
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, 255);
            // Within a clip the clear is a fill of it (SDL's clear ignores the clip).
            if (clip) {
                SDL_RenderFillRect(renderer_, clip);
            } else if (op.bars.r != op.color.r || op.bars.g != op.color.g || op.bars.b != op.color.b) {
                // SDL's clear fills the whole surface, bars and all; the frame (the viewport)
                // then takes its own colour.
                SDL_SetRenderDrawColor(renderer_, op.bars.r, op.bars.g, op.bars.b, 255);
                SDL_RenderClear(renderer_);
                SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, 255);
                const SDL_Rect all{0, 0, op.bounds.w, op.bounds.h};
                SDL_RenderFillRect(renderer_, &all);
            } else {
                SDL_RenderClear(renderer_);
            }
            break;
        case Op::Kind::Copy:
        case Op::Kind::CopyEx:
            SDL_SetTextureColorMod(op.tex, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.tex, op.color.a);
            if (op.mode != op.textureMode) SDL_SetTextureBlendMode(op.tex, op.mode);
            if (op.kind == Op::Kind::Copy)
                SDL_RenderCopyF(renderer_, op.tex, op.hasSrc ? &op.src : nullptr, &op.dst);
            else
                SDL_RenderCopyExF(renderer_, op.tex, nullptr, &op.dst, op.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(op.flip));
            if (op.mode != op.textureMode) SDL_SetTextureBlendMode(op.tex, op.textureMode);
            break;
        case Op::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, op.mode);
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(renderer_, &op.dst);
            break;
        case Op::Kind::Triangles: {
            SDL_SetRenderDrawBlendMode(renderer_, op.mode);
            const int tri[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, nullptr, op.v, 4, tri, 6);
            break;
        }
    }
}

void SdlRenderer::Finish() {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const SDL_Rect screen{0, 0, viewport.w, viewport.h};
    const long long area = static_cast<long long>(screen.w) * screen.h;
    redrawn_ = area;
    if (keepFrame_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        bool whole = !kept_ || w != keptW_ || h != keptH_ || viewport.x != keptViewport_.x ||
                     viewport.y != keptViewport_.y || viewport.w != keptViewport_.w ||
                     viewport.h != keptViewport_.h || SDL_GetRenderTarget(renderer_) != nullptr;
        std::vector<SDL_Rect> dirty;
        auto mark = [&](const SDL_Rect& b) {
            SDL_Rect r{};
            if (SDL_IntersectRect(&b, &screen, &r) == SDL_TRUE) dirty.push_back(r);
        };
        // The opaque draws that hide what lies under them (unscaled copies without blending).
        auto covers = [](const std::vector<Op>& ops, const std::vector<bool>& same) {
            std::vector<std::pair<size_t, SDL_Rect>> out;
            for (size_t i = 0; i < ops.size(); ++i) {
                const Op& op = ops[i];
                const SDL_FRect& d = op.dst;
                if (!same[i] || op.kind != Op::Kind::Copy || op.mode != SDL_BLENDMODE_NONE || !op.clipExact ||
                    std::floor(d.x) != d.x || std::floor(d.y) != d.y || std::floor(d.w) != d.w ||
                    std::floor(d.h) != d.h || d.w * d.h < static_cast<float>(kCoverFrom))
                    continue;
                out.push_back({i,
                               {static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                                static_cast<int>(d.h)}});
            }
            return out;
        };
        if (!whole) {
            // The last frame's draws matched to this frame's in order: what either frame has
            // unmatched is where the two differ.
            std::vector<bool> matched(last_.size(), false), now(ops_.size(), false);
            size_t from = 0;
            for (size_t i = 0; i < ops_.size(); ++i) {
                const Op& op = ops_[i];
                size_t at = from;
                // Looked for a few draws ahead only: further on, the order of the rest differs.
                while (at < last_.size() && at - from < 8 && !Same(last_[at], op)) ++at;
                if (at < last_.size() && Same(last_[at], op)) {
                    matched[at] = true;
                    now[i] = true;
                    from = at + 1;
                }
            }
            // A change that lies behind an opaque draw both frames have, made later in both
            // (a piece falling behind the result panel's middle), shows nowhere: only what is
            // left of it beside such covers is redrawn.
            // A changed clear is never hidden: it also fills the bars beside the frame, where
            // only a whole frame's clear reaches.
            auto markBehind = [&](const std::vector<std::pair<size_t, SDL_Rect>>& over, size_t index,
                                  const Op& op) {
                const SDL_Rect& bounds = op.bounds;
                if (op.kind == Op::Kind::Clear) {
                    mark(bounds);
                    return;
                }
                std::vector<SDL_Rect> left{bounds}, next;
                for (const auto& [at, c] : over) {
                    if (at <= index) continue;
                    next.clear();
                    for (const SDL_Rect& r : left) Subtract(r, c, next);
                    std::swap(left, next);
                    if (left.empty()) return;
                }
                for (const SDL_Rect& r : left) mark(r);
            };
            const auto coversNow = covers(ops_, now), coversLast = covers(last_, matched);
            for (size_t i = 0; i < ops_.size(); ++i)
                if (!now[i]) markBehind(coversNow, i, ops_[i]);
            for (size_t i = 0; i < last_.size(); ++i)
                if (!matched[i]) markBehind(coversLast, i, last_[i]);
            // A draw that depends on the clip lies wholly inside one place or outside all.
            for (bool grown = true; grown;) {
                MergeOverlaps(dirty);
                grown = false;
                for (SDL_Rect& r : dirty)
                    for (const Op& op : ops_) {
                        SDL_Rect b{};
                        if (op.clipExact || !Meet(op.bounds, r) ||
                            SDL_IntersectRect(&op.bounds, &screen, &b) != SDL_TRUE || Within(b, r))
                            continue;
                        r = Union(r, b);
                        grown = true;
                    }
            }
            long long dirtyArea = 0;
            for (const SDL_Rect& r : dirty) dirtyArea += static_cast<long long>(r.w) * r.h;
            // Most of the frame changed: drawn whole, without the clips' bookkeeping.
            // Another renderer cannot be trusted to keep what it drew (a browser's canvas does
            // not): a frame is drawn whole, or not at all where nothing changed.
            whole = dirtyArea * 4 > area * 3 || (!software_ && dirtyArea > 0);
            if (!whole) redrawn_ = dirtyArea;
        }
        if (whole) {
            for (const Op& op : ops_) Run(op, nullptr);
        } else {
            // Within each place, a draw that a later opaque draw of this frame hides (the veil's
            // layer under the wallpaper copied into a moving piece's box) is left out there.
            const auto hiding = covers(ops_, std::vector<bool>(ops_.size(), true));
            std::vector<SDL_Rect> left, next;
            for (const SDL_Rect& r : dirty) {
                SDL_RenderSetClipRect(renderer_, &r);
                for (size_t i = 0; i < ops_.size(); ++i) {
                    const Op& op = ops_[i];
                    SDL_Rect in{};
                    if (SDL_IntersectRect(&op.bounds, &r, &in) != SDL_TRUE) continue;
                    // A draw whose pixels depend on the clip is drawn whole within the place.
                    left.assign(1, in);
                    if (op.clipExact)
                        for (const auto& [at, c] : hiding) {
                            if (at <= i || !Meet(c, in)) continue;
                            next.clear();
                            for (const SDL_Rect& part : left) Subtract(part, c, next);
                            std::swap(left, next);
                            if (left.empty()) break;
                        }
                    if (left.size() == 1 && left[0].x == in.x && left[0].y == in.y && left[0].w == in.w &&
                        left[0].h == in.h) {
                        Run(op, &r);
                        continue;
                    }
                    for (const SDL_Rect& part : left) {
                        SDL_RenderSetClipRect(renderer_, &part);
                        Run(op, &part);
                    }
                    SDL_RenderSetClipRect(renderer_, &r);
                }
            }
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        kept_ = true;
        keptW_ = w;
        keptH_ = h;
        keptViewport_ = viewport;
        std::swap(last_, ops_);
    }
    while (fills_.size() > kMaxFills) {
        SDL_DestroyTexture(fills_.front().tex);
        fills_.erase(fills_.begin());
    }
}

bool SdlRenderer::CopyAroundCore(const Op& base) {
    // A big picture drawn at its own size: its opaque middle is copied, only the rest blended
    // (the software renderer blends pixel by pixel; a panel is most of a screen's blend).
    SDL_Rect core;
    int tw = 0, th = 0;
    const SDL_FRect dst = base.dst;
    if (!software_ || !shortcuts_ || !sprites_.OpaqueCore(base.tex, core) ||
        SDL_QueryTexture(base.tex, nullptr, nullptr, &tw, &th) != 0 || dst.w != static_cast<float>(tw) ||
        dst.h != static_cast<float>(th) || std::floor(dst.x) != dst.x || std::floor(dst.y) != dst.y)
        return false;
    auto copy = [&](int x, int y, int w, int h, SDL_BlendMode mode) {
        if (w <= 0 || h <= 0) return;
        Op op = base;
        op.hasSrc = true;
        op.src = {x, y, w, h};
        op.dst = {dst.x + static_cast<float>(x), dst.y + static_cast<float>(y), static_cast<float>(w),
                  static_cast<float>(h)};
        op.mode = mode;
        op.bounds = PixelBounds(op.dst);
        op.clipExact = true;
        Emit(op);
    };
    copy(core.x, core.y, core.w, core.h, SDL_BLENDMODE_NONE);
    copy(0, 0, tw, core.y, SDL_BLENDMODE_BLEND);
    copy(0, core.y + core.h, tw, th - core.y - core.h, SDL_BLENDMODE_BLEND);
    copy(0, core.y, core.x, core.h, SDL_BLENDMODE_BLEND);
    copy(core.x + core.w, core.y, tw - core.x - core.w, core.h, SDL_BLENDMODE_BLEND);
    return true;
}

SdlRenderer::~SdlRenderer() {
    for (auto& f : fills_) SDL_DestroyTexture(f.tex);
    if (veilLayer_) SDL_DestroyTexture(veilLayer_);
}

SDL_Rect SdlRenderer::FillPixels(SDL_FRect r) {
    // Whole pixels as the software renderer takes a fill's (cut towards zero), on the screen.
    int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
    const int sw = Screen::width(), sh = Screen::height();
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min(w, sw - x);
    h = std::min(h, sh - y);
    return {x, y, std::max(0, w), std::max(0, h)};
}

bool SdlRenderer::FillByCopies(SDL_FRect r, Color c, bool always) {
    // The software renderer blends a fill pixel by pixel, several times slower than it blends
    // an opaque copy at a fixed alpha (a veil over the whole screen took longer than the rest
    // of the frame); so a big see-through fill is laid as copies of a strip in its colour.
    const SDL_Rect px = FillPixels(r);
    const int x = px.x, y = px.y, w = px.w, h = px.h;
    if (w <= 0 || h <= 0) return true;
    if (!always && static_cast<long long>(w) * h < kFillByCopiesFrom) return false;
    const Uint32 rgb = (Uint32{Byte(c.r)} << 16) | (Uint32{Byte(c.g)} << 8) | Byte(c.b);
    auto it =
        std::find_if(fills_.begin(), fills_.end(), [&](const Fill& f) { return f.rgb == rgb && f.w >= w; });
    if (it == fills_.end()) {
        SDL_Texture* tex =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, kFillRows);
        if (!tex) return false;
        const std::vector<Uint32> px(static_cast<size_t>(w) * kFillRows, rgb);
        SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // The oldest strips go once the frame is drawn (Finish): a draw may still name them.
        fills_.push_back({rgb, w, tex});
        it = fills_.end() - 1;
    }
    ClearIfPending();
    Op op;
    op.kind = Op::Kind::Copy;
    op.tex = it->tex;
    op.color = {255, 255, 255, Byte(c.a)};
    op.mode = op.textureMode = SDL_BLENDMODE_BLEND;
    op.hasSrc = true;
    for (int row = y; row < y + h; row += kFillRows) {
        op.src = {0, 0, w, std::min(kFillRows, y + h - row)};
        op.dst = {static_cast<float>(x), static_cast<float>(row), static_cast<float>(op.src.w),
                  static_cast<float>(op.src.h)};
        op.bounds = PixelBounds(op.dst);
        Emit(op);
    }
    return true;
}

void SdlRenderer::FillRect(SDL_FRect r, Color c) {
    if (c.a <= 0) return;
    if (software_ && Byte(c.a) < 255 && FillByCopies(r, c)) return;
    ClearIfPending();
    Op op;
    op.kind = Op::Kind::Fill;
    op.color = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    op.mode = SDL_BLENDMODE_BLEND;
    op.dst = r;
    op.bounds = PixelBounds(r);
    Emit(op);
}

void SdlRenderer::FillTurned(SDL_FPoint c, float w, float h, float angleDeg, Color col) {
    if (col.a <= 0) return;
    if (std::abs(angleDeg) < 1e-3f) {
        FillRect({c.x - w * 0.5f, c.y - h * 0.5f, w, h}, col);
        return;
    }
    ClearIfPending();
    // Two triangles; the world turns counter-clockwise with y up, the screen's y runs down.
    const float a = angleDeg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    const SDL_Color sc{Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)};
    Op op;
    op.kind = Op::Kind::Triangles;
    op.color = sc;
    op.mode = SDL_BLENDMODE_BLEND;
    op.clipExact = false;
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    float x0 = c.x, y0 = c.y, x1 = c.x, y1 = c.y;
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0] * w, y = corners[i][1] * h;
        op.v[i] = {{c.x + x * cs - y * sn, c.y - (x * sn + y * cs)}, sc, {0, 0}};
        x0 = std::min(x0, op.v[i].position.x), x1 = std::max(x1, op.v[i].position.x);
        y0 = std::min(y0, op.v[i].position.y), y1 = std::max(y1, op.v[i].position.y);
    }
    op.bounds = PixelBounds({x0, y0, x1 - x0, y1 - y0});
    Emit(op);
}

void SdlRenderer::DrawWorld(World& world) {
    Camera* cam = Camera::main();
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    if (cam->orthographicSize <= 0) return;
    const float ppu = sh / (2.0f * cam->orthographicSize);  // pixels per world unit

    // The world's own list of what draws in it (a walk of every component of every object cost
    // a big heap a sixth of its frame); what lies off the screen is left out before the sort.
    items_.clear();
    size_t seq = 0;
    world.ForEachDrawn(Component::kDrawnInWorld, [&](Component& c) {
        if (!c.IsEnabled()) return;
        if (auto* s = dynamic_cast<SpriteRenderer*>(&c)) {
            if (OffScreen(*s, *cam, ppu, sw, sh)) {
                ++seq;
                return;
            }
            items_.push_back({s->sortingOrder, seq++, s, nullptr});
        } else if (auto* t = dynamic_cast<TextLabel*>(&c)) {
            items_.push_back({t->sortingOrder, seq++, nullptr, t});
        }
    });
    auto& items = items_;
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });

    view_ = {cam, sw, sh, ppu};
    // The bars beside a portrait frame on a wider surface are dimmed with the frame: a result
    // panel's veil over the game alone left two bright bars beside it.
    if (Screen::surfaceWidth() > Screen::width()) {
        SDL_FPoint c{};
        float w = 0, h = 0;
        if (const size_t v = FrameVeil(items, c, w, h)) {
            const Color& veil = items[v].sprite->color;
            const float a = veil.a;
            barColor_ = Color{clearColor_.r * (1 - a) + veil.r * a, clearColor_.g * (1 - a) + veil.g * a,
                              clearColor_.b * (1 - a) + veil.b * a, 1};
        }
    }
    // Under a full-screen veil (a result panel's dim) most of the screen is the bottom picture
    // dimmed, which is composited once; what moves between them is drawn where it is.
    const size_t from = software_ && shortcuts_ ? DrawUnderVeil(items) : 0;
    for (size_t i = from; i < items.size(); ++i) DrawItem(items[i]);
}

void SdlRenderer::DrawItem(const WorldItem& it) {
    const Camera* cam = view_.cam;
    const float sw = view_.sw, sh = view_.sh, ppu = view_.ppu;
    const Transform& tr = it.sprite ? it.sprite->transform() : it.label->transform();
    const Vector3 sp = cam->WorldToScreenPoint(tr.position());
    const SDL_FPoint centre{sp.x, sh - sp.y};
    const Vector3 scale = tr.lossyScale();
    if (it.sprite) {
        const SpriteRenderer& s = *it.sprite;
        const float w = s.size.x * scale.x * ppu, h = s.size.y * scale.y * ppu;
        const float aw = std::abs(w), ah = std::abs(h);
        if (aw < 0.5f || ah < 0.5f || (s.sprite.empty() && !s.fill)) return;
        // Off screen by more than its half diagonal: nothing to rasterise or draw.
        const float r = 0.5f * std::sqrt(aw * aw + ah * ah);
        if (centre.x + r < 0 || centre.x - r > sw || centre.y + r < 0 || centre.y - r > sh) return;
        if (s.fill) {
            FillTurned(centre, aw, ah, tr.rotation(), s.color);
            return;
        }
        const bool flipX = (w < 0) != s.flipX, flipY = h < 0;
        if (std::abs(tr.rotation()) >= 1e-3f) {
            // Turned once per angle step where turning on every draw is dear.
            const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
            int tw = 0, th = 0;
            if (SDL_Texture* turned = sprites_.GetTurned(
                    s.sprite, static_cast<int>(std::lround(aw)), static_cast<int>(std::lround(ah)),
                    -static_cast<double>(tr.rotation()), static_cast<SDL_RendererFlip>(flip), tw, th)) {
                DrawTexture(turned, centre, static_cast<float>(tw), static_cast<float>(th), 0, s.color, false,
                            false);
                return;
            }
        }
        if (std::abs(tr.rotation()) < 1e-3f && !flipX && !flipY) {
            int fullW = 0, from = 0;
            SDL_Texture* tex = SpriteTexture(s.sprite, centre, aw, ah, fullW, from);
            DrawTexture(tex, centre, aw, ah, tr.rotation(), s.color, false, false, fullW, from);
            return;
        }
        SDL_Texture* tex = sprites_.Get(s.sprite, Px(aw), Px(ah));
        DrawTexture(tex, centre, aw, ah, tr.rotation(), s.color, flipX, flipY);
    } else {
        const TextLabel& l = *it.label;
        const float px = l.fontSize * std::abs(scale.y) * ppu;
        if (px < 1) return;
        auto b = texts_.Get(l.text, static_cast<int>(std::lround(px)), l.alignment, Rgb(l.color));
        if (!b.tex) return;
        // The label's point is the middle of the block's left edge, centre or right edge.
        const float bw = static_cast<float>(b.w), bh = static_cast<float>(b.h);
        const float dx = l.alignment == TextAlign::Left    ? bw * 0.5f
                         : l.alignment == TextAlign::Right ? -bw * 0.5f
                                                           : 0;
        const float a = tr.rotation() * kDeg2Rad;
        const SDL_FPoint c{centre.x + dx * std::cos(a), centre.y - dx * std::sin(a)};
        DrawTexture(b.tex, c, bw, bh, tr.rotation(), TextTint(b, l.color), false, false);
    }
}

void SdlRenderer::DrawUI() {
    const float sh = static_cast<float>(Screen::height());
    for (UIRect* r : UISystem::DrawOrder()) {
        GameObject& g = r->gameObject();
        const Vector2 c = r->ScreenCenter(), sz = r->ScreenSize();
        const SDL_FPoint centre{c.x, sh - c.y};
        const SDL_FRect rect{centre.x - sz.x * 0.5f, centre.y - sz.y * 0.5f, sz.x, sz.y};
        const float angle = g.transform().rotation();
        const Color state = ButtonTint(g);
        auto* slider = g.GetComponent<UISlider>();
        if (slider && !slider->IsEnabled()) slider = nullptr;

        if (auto* img = g.GetComponent<UIImage>(); img && img->IsEnabled()) {
            const Color tint = Mul(img->color, state);
            if (!img->sprite.empty()) {
                // A picture drawn no pixels wide or high (a bar at zero) shows nothing: it is
                // not rasterised for it (the boot's first frame has one).
                if (sz.x > 0 && sz.y > 0) {
                    SDL_Texture* tex = sprites_.Get(img->sprite, Px(sz.x), Px(sz.y));
                    DrawTexture(tex, centre, sz.x, sz.y, angle, tint, false, false);
                }
            } else {
                FillRect(rect, tint);
            }
        } else if (slider) {
            // A slider with no picture of its own still shows its track.
            const float th = std::max(2.0f, sz.y * 0.3f);
            FillRect({rect.x, centre.y - th * 0.5f, rect.w, th}, {0.75f, 0.75f, 0.75f, 1});
        }
        if (slider) {
            const float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            const float th = std::max(2.0f, sz.y * 0.3f);
            const Color fade = slider->interactable ? Color::white() : Color{1, 1, 1, 0.5f};
            FillRect({rect.x, centre.y - th * 0.5f, rect.w * t, th}, Mul({0.35f, 0.6f, 0.95f, 1}, fade));
            const float k = sz.y;
            FillRect({rect.x + rect.w * t - k * 0.5f, centre.y - k * 0.5f, k, k}, Mul({1, 1, 1, 1}, fade));
        }
        if (auto* text = g.GetComponent<UIText>(); text && text->IsEnabled()) {
            Canvas* cv = r->canvas();
            const float px =
                text->fontSize * (cv ? cv->ScaleFactor() : 1.0f) * std::abs(g.transform().localScale().y);
            if (px < 1) continue;
            auto b =
                texts_.Get(text->text, static_cast<int>(std::lround(px)), text->alignment, Rgb(text->color));
            if (!b.tex) continue;
            // Lines align inside the rectangle; the block sits in its middle vertically.
            const float bw = static_cast<float>(b.w), bh = static_cast<float>(b.h);
            float x = centre.x;
            if (text->alignment == TextAlign::Left) x = rect.x + bw * 0.5f;
            if (text->alignment == TextAlign::Right) x = rect.x + rect.w - bw * 0.5f;
            DrawTexture(b.tex, {x, centre.y}, bw, bh, angle, TextTint(b, text->color), false, false);
        }
    }
}

bool SdlRenderer::ItemBox(const WorldItem& it, SDL_Rect& box) {
    const Transform& tr = it.sprite ? it.sprite->transform() : it.label->transform();
    const Vector3 sp = view_.cam->WorldToScreenPoint(tr.position());
    SDL_FPoint c{sp.x, view_.sh - sp.y};
    const Vector3 scale = tr.lossyScale();
    const float a = tr.rotation() * kDeg2Rad;
    float w = 0, h = 0;
    if (it.sprite) {
        const SpriteRenderer& s = *it.sprite;
        w = std::abs(s.size.x * scale.x * view_.ppu);
        h = std::abs(s.size.y * scale.y * view_.ppu);
        if (w < 0.5f || h < 0.5f || (s.sprite.empty() && !s.fill)) return false;
    } else {
        const TextLabel& l = *it.label;
        const float px = l.fontSize * std::abs(scale.y) * view_.ppu;
        if (px < 1) return false;
        auto b = texts_.Get(l.text, static_cast<int>(std::lround(px)), l.alignment, Rgb(l.color));
        if (!b.tex) return false;
        w = static_cast<float>(b.w);
        h = static_cast<float>(b.h);
        const float dx = l.alignment == TextAlign::Left    ? w * 0.5f
                         : l.alignment == TextAlign::Right ? -w * 0.5f
                                                           : 0;
        c = {c.x + dx * std::cos(a), c.y - dx * std::sin(a)};
    }
    // The turned box, with room for the rounding of whole-pixel placement and for a turned
    // picture's own margin of clear pixels.
    const float cs = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
    const float hw = 0.5f * (w * cs + h * sn) + 4, hh = 0.5f * (w * sn + h * cs) + 4;
    const float x0 = std::max(0.0f, std::floor(c.x - hw)), y0 = std::max(0.0f, std::floor(c.y - hh));
    const float x1 = std::min(view_.sw, std::ceil(c.x + hw)), y1 = std::min(view_.sh, std::ceil(c.y + hh));
    if (x1 <= x0 || y1 <= y0) return false;
    box = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    return true;
}

bool SdlRenderer::Geometry(const SpriteRenderer& s, SDL_FPoint& c, float& w, float& h) const {
    const Transform& tr = s.transform();
    const Vector3 sp = view_.cam->WorldToScreenPoint(tr.position());
    const Vector3 scale = tr.lossyScale();
    c = {sp.x, view_.sh - sp.y};
    w = s.size.x * scale.x * view_.ppu;
    h = s.size.y * scale.y * view_.ppu;
    return std::abs(tr.rotation()) < 1e-3f;
}

size_t SdlRenderer::FrameVeil(const std::vector<WorldItem>& items, SDL_FPoint& centre, float& w,
                              float& h) const {
    for (size_t i = 1; i < items.size(); ++i) {
        const SpriteRenderer* s = items[i].sprite;
        if (!s || !s->fill || Byte(s->color.a) == 0 || Byte(s->color.a) == 255) continue;
        if (!Geometry(*s, centre, w, h)) continue;
        w = std::abs(w);
        h = std::abs(h);
        const SDL_Rect px = FillPixels({centre.x - w * 0.5f, centre.y - h * 0.5f, w, h});
        if (px.x == 0 && px.y == 0 && px.w == Screen::width() && px.h == Screen::height()) return i;
    }
    return 0;
}

size_t SdlRenderer::DrawUnderVeil(const std::vector<WorldItem>& items) {
    // The veil: the first unturned see-through fill over the whole screen, above a bottom
    // picture that is opaque, unturned, untinted and covers the screen at its own size.
    const float sw = view_.sw, sh = view_.sh;
    // A kept frame redraws only where something moved, and there the layer saves nothing: the
    // boxes of what moves are drawn on the plain picture and veiled either way. It would cost
    // a screenful of pixels (14 MB at 1260 x 2844) and the copy of it, so only a renderer that
    // draws whole frames makes it.
    if (keepFrame_) return 0;
    if (items.size() < 2 || !items[0].sprite || sw * sh < static_cast<float>(kFillByCopiesFrom)) return 0;
    SDL_FPoint veilCentre{};
    float vw = 0, vh = 0;
    const size_t v = FrameVeil(items, veilCentre, vw, vh);
    if (v == 0) return 0;
    const SpriteRenderer& base = *items[0].sprite;
    SDL_FPoint bc{};
    float bw = 0, bh = 0;
    if (base.fill || base.sprite.empty() || base.flipX || !Geometry(base, bc, bw, bh) || bw < 1 || bh < 1)
        return 0;
    const SDL_Color tint = Rgb(base.color);
    if (tint.r != 255 || tint.g != 255 || tint.b != 255 || Byte(base.color.a) != 255) return 0;
    int fullW = 0, from = 0;
    SDL_Texture* tex = SpriteTexture(base.sprite, bc, bw, bh, fullW, from);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    int tw = 0, th = 0;
    if (!tex || SDL_GetTextureBlendMode(tex, &mode) != 0 || mode != SDL_BLENDMODE_NONE ||
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0)
        return 0;
    const SDL_FRect dst = Placed(tex, bc, bw, bh, true, fullW, from);
    if (dst.w != static_cast<float>(tw) || dst.h != static_cast<float>(th) || std::floor(dst.x) != dst.x ||
        std::floor(dst.y) != dst.y || dst.x > 0 || dst.y > 0 || dst.x + dst.w < sw || dst.y + dst.h < sh)
        return 0;

    veilSeen_ = true;
    // What lies between is drawn as ever, on the bottom picture, and veiled, inside boxes that
    // do not overlap (a pixel veiled twice would be darker).
    rects_.clear();
    long long area = 0;
    for (size_t i = 1; i < v; ++i) {
        SDL_Rect box;
        if (!ItemBox(items[i], box)) continue;
        // Whole groups of 4 pixels across: copies whose rows start on 16 bytes run faster.
        const int x1 = std::min(Screen::width(), (box.x + box.w + 3) / 4 * 4);
        box.x = box.x / 4 * 4;
        box.w = x1 - box.x;
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t k = 0; k < rects_.size(); ++k)
                if (SDL_HasIntersection(&box, &rects_[k])) {
                    SDL_UnionRect(&box, &rects_[k], &box);
                    rects_.erase(rects_.begin() + static_cast<long>(k));
                    merged = true;
                    break;
                }
        }
        rects_.push_back(box);
    }
    for (const SDL_Rect& r : rects_) area += static_cast<long long>(r.w) * r.h;
    // Most of the screen moving: the plain way is cheaper than the layer's copy on top.
    if (static_cast<float>(area) > 0.6f * sw * sh) return 0;

    // The frame a veil appears in is drawn the plain way: it already makes the panel's
    // pictures, and the layer waits for the next.
    if (!veilLayer_ && veilStreak_ < 1) return 0;
    const Color veil = items[v].sprite->color;
    const Uint32 veilRgba = (Uint32{Byte(veil.r)} << 24) | (Uint32{Byte(veil.g)} << 16) |
                            (Uint32{Byte(veil.b)} << 8) | Byte(veil.a);
    const int w = Screen::width(), h = Screen::height();
    const bool same = veilLayer_ && veilKey_.tex == tex && veilKey_.sprite == base.sprite &&
                      veilKey_.x == dst.x && veilKey_.y == dst.y && veilKey_.veil == veilRgba &&
                      veilKey_.w == w && veilKey_.h == h;
    if (!same) {
        if (veilLayer_) SDL_DestroyTexture(veilLayer_);
        veilLayer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!veilLayer_) return 0;
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, veilLayer_) != 0) {
            SDL_DestroyTexture(veilLayer_);
            veilLayer_ = nullptr;
            return 0;
        }
        // The same two draws as on the screen, so the same arithmetic and the same pixels;
        // drawn into the layer now, not written down with the frame's draws.
        const bool pending = clearPending_, keep = keepFrame_;
        clearPending_ = false;
        keepFrame_ = false;
        DrawTexture(tex, bc, bw, bh, 0, base.color, false, false, fullW, from);
        FillTurned(veilCentre, vw, vh, 0, veil);
        keepFrame_ = keep;
        clearPending_ = pending;
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderSetViewport(renderer_, &frame_);
        SDL_SetTextureBlendMode(veilLayer_, SDL_BLENDMODE_NONE);
        veilKey_ = {tex, base.sprite, dst.x, dst.y, veilRgba, w, h};
    }
    veilLayerUsed_ = true;
    ClearIfPending(&dst);
    Op layer;
    layer.kind = Op::Kind::Copy;
    layer.tex = veilLayer_;
    layer.color = {255, 255, 255, 255};
    layer.dst = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    layer.bounds = {0, 0, w, h};
    Emit(layer);
    Op under = layer;
    under.tex = tex;
    under.hasSrc = true;
    for (const SDL_Rect& r : rects_) {
        under.src = {r.x - static_cast<int>(dst.x), r.y - static_cast<int>(dst.y), r.w, r.h};
        under.dst = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                     static_cast<float>(r.h)};
        under.bounds = r;
        Emit(under);
    }
    for (size_t i = 1; i < v; ++i) DrawItem(items[i]);
    for (const SDL_Rect& r : rects_)
        FillByCopies({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                      static_cast<float>(r.h)},
                     veil, true);
    return v + 1;
}

}  // namespace eng::sdl
