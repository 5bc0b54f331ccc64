#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {
    SDL_RendererInfo info{};
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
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
    const Color bg = clearColor_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Render(World& world) {
    Camera* cam = Camera::main();
    clearColor_ = cam ? cam->backgroundColor : Color::black();
    clearPending_ = true;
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

SDL_FRect SdlRenderer::Placed(SDL_Texture* tex, SDL_FPoint c, float w, float h, bool plainCopy) const {
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    // A texture made at the drawn size (within a pixel) is drawn at its own size on whole
    // pixels: no scaling, and no blur of a half-pixel offset.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (std::abs(static_cast<float>(tw) - w) <= 1.0f && std::abs(static_cast<float>(th) - h) <= 1.0f) {
        dst = {std::round(c.x - static_cast<float>(tw) * 0.5f), std::round(c.y - static_cast<float>(th) * 0.5f),
               static_cast<float>(tw), static_cast<float>(th)};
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
    }
    return dst;
}

void SdlRenderer::DrawTexture(SDL_Texture* tex, SDL_FPoint c, float w, float h, float angleDeg, Color tint,
                              bool flipX, bool flipY) {
    if (!tex || tint.a <= 0) return;
    SDL_SetTextureColorMod(tex, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(tint.a));
    // An opaque picture is copied without blending, unless it is drawn see-through.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &mode);
    const bool fadeOpaque = mode == SDL_BLENDMODE_NONE && Byte(tint.a) < 255;
    if (fadeOpaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
    const double angle = -static_cast<double>(angleDeg);
    const SDL_FRect dst =
        Placed(tex, c, w, h,
               software_ && mode == SDL_BLENDMODE_NONE && !fadeOpaque && std::abs(angle) < 1e-3 && flip == 0);
    if (std::abs(angle) < 1e-3 && flip == 0) {
        ClearIfPending(mode == SDL_BLENDMODE_NONE && !fadeOpaque ? &dst : nullptr);
        if (mode != SDL_BLENDMODE_BLEND || Byte(tint.r) != 255 || Byte(tint.g) != 255 ||
            Byte(tint.b) != 255 || Byte(tint.a) != 255 || !CopyAroundCore(tex, dst))
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    } else {
        ClearIfPending();
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (fadeOpaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
}

bool SdlRenderer::CopyAroundCore(SDL_Texture* tex, SDL_FRect dst) {
    // A big picture drawn at its own size: its opaque middle is copied, only the rest blended
    // (the software renderer blends pixel by pixel; a panel is most of a screen's blend).
    SDL_Rect core;
    int tw = 0, th = 0;
    if (!software_ || !shortcuts_ || !sprites_.OpaqueCore(tex, core) ||
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || dst.w != static_cast<float>(tw) ||
        dst.h != static_cast<float>(th) || std::floor(dst.x) != dst.x || std::floor(dst.y) != dst.y)
        return false;
    auto copy = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        const SDL_Rect src{x, y, w, h};
        const SDL_FRect to{dst.x + static_cast<float>(x), dst.y + static_cast<float>(y),
                           static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(renderer_, tex, &src, &to);
    };
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    copy(core.x, core.y, core.w, core.h);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    copy(0, 0, tw, core.y);
    copy(0, core.y + core.h, tw, th - core.y - core.h);
    copy(0, core.y, core.x, core.h);
    copy(core.x + core.w, core.y, tw - core.x - core.w, core.h);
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
        if (fills_.size() >= kMaxFills) {
            SDL_DestroyTexture(fills_.front().tex);
            fills_.erase(fills_.begin());
        }
        fills_.push_back({rgb, w, tex});
        it = fills_.end() - 1;
    }
    ClearIfPending();
    SDL_SetTextureAlphaMod(it->tex, Byte(c.a));
    for (int row = y; row < y + h; row += kFillRows) {
        const SDL_Rect src{0, 0, w, std::min(kFillRows, y + h - row)};
        const SDL_Rect dst{x, row, src.w, src.h};
        SDL_RenderCopy(renderer_, it->tex, &src, &dst);
    }
    return true;
}

void SdlRenderer::FillRect(SDL_FRect r, Color c) {
    if (c.a <= 0) return;
    if (software_ && Byte(c.a) < 255 && FillByCopies(r, c)) return;
    ClearIfPending();
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRectF(renderer_, &r);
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
    SDL_Vertex v[4];
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0] * w, y = corners[i][1] * h;
        v[i] = {{c.x + x * cs - y * sn, c.y - (x * sn + y * cs)}, sc, {0, 0}};
    }
    const int tri[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, tri, 6);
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

size_t SdlRenderer::DrawUnderVeil(const std::vector<WorldItem>& items) {
    // The veil: the first unturned see-through fill over the whole screen, above a bottom
    // picture that is opaque, unturned, untinted and covers the screen at its own size.
    const float sw = view_.sw, sh = view_.sh, ppu = view_.ppu;
    if (items.size() < 2 || !items[0].sprite || sw * sh < static_cast<float>(kFillByCopiesFrom)) return 0;
    auto geometry = [&](const SpriteRenderer& s, SDL_FPoint& c, float& w, float& h) {
        const Transform& tr = s.transform();
        const Vector3 sp = view_.cam->WorldToScreenPoint(tr.position());
        const Vector3 scale = tr.lossyScale();
        c = {sp.x, sh - sp.y};
        w = s.size.x * scale.x * ppu;
        h = s.size.y * scale.y * ppu;
        return std::abs(tr.rotation()) < 1e-3f;
    };
    size_t v = 0;
    SDL_FPoint veilCentre{};
    float vw = 0, vh = 0;
    for (size_t i = 1; i < items.size() && v == 0; ++i) {
        const SpriteRenderer* s = items[i].sprite;
        if (!s || !s->fill || Byte(s->color.a) == 0 || Byte(s->color.a) == 255) continue;
        if (!geometry(*s, veilCentre, vw, vh)) continue;
        vw = std::abs(vw);
        vh = std::abs(vh);
        const SDL_Rect px = FillPixels({veilCentre.x - vw * 0.5f, veilCentre.y - vh * 0.5f, vw, vh});
        if (px.x == 0 && px.y == 0 && px.w == Screen::width() && px.h == Screen::height()) v = i;
    }
    if (v == 0) return 0;
    const SpriteRenderer& base = *items[0].sprite;
    SDL_FPoint bc{};
    float bw = 0, bh = 0;
    if (base.fill || base.sprite.empty() || base.flipX || !geometry(base, bc, bw, bh) || bw < 1 || bh < 1)
        return 0;
    const SDL_Color tint = Rgb(base.color);
    if (tint.r != 255 || tint.g != 255 || tint.b != 255 || Byte(base.color.a) != 255) return 0;
    SDL_Texture* tex = sprites_.Get(base.sprite, Px(bw), Px(bh));
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    int tw = 0, th = 0;
    if (!tex || SDL_GetTextureBlendMode(tex, &mode) != 0 || mode != SDL_BLENDMODE_NONE ||
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0)
        return 0;
    const SDL_FRect dst = Placed(tex, bc, bw, bh, true);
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
        // The same two draws as on the screen, so the same arithmetic and the same pixels.
        const bool pending = clearPending_;
        clearPending_ = false;
        DrawTexture(tex, bc, bw, bh, 0, base.color, false, false);
        FillTurned(veilCentre, vw, vh, 0, veil);
        clearPending_ = pending;
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderSetViewport(renderer_, &frame_);
        SDL_SetTextureBlendMode(veilLayer_, SDL_BLENDMODE_NONE);
        veilKey_ = {tex, base.sprite, dst.x, dst.y, veilRgba, w, h};
    }
    veilLayerUsed_ = true;
    ClearIfPending(&dst);
    const SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(renderer_, veilLayer_, nullptr, &all);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    for (const SDL_Rect& r : rects_) {
        const SDL_Rect src{r.x - static_cast<int>(dst.x), r.y - static_cast<int>(dst.y), r.w, r.h};
        SDL_RenderCopy(renderer_, tex, &src, &r);
    }
    for (size_t i = 1; i < v; ++i) DrawItem(items[i]);
    for (const SDL_Rect& r : rects_)
        FillByCopies({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                      static_cast<float>(r.h)},
                     veil, true);
    return v + 1;
}

}  // namespace eng::sdl
