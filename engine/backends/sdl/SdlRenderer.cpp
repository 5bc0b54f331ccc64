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
    if (cam) DrawWorld(world);
    DrawUI();
    ClearIfPending();  // nothing drawn
    // Back to the whole surface: SDL moves the touches and clicks it reports by the viewport
    // of the moment, and the input takes surface pixels (it knows the frame itself).
    SDL_RenderSetViewport(renderer_, nullptr);
    sprites_.EndFrame();
    texts_.EndFrame();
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
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
    const double angle = -static_cast<double>(angleDeg);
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
        if (software_ && mode == SDL_BLENDMODE_NONE && !fadeOpaque && dst.x < 0 && std::abs(angle) < 1e-3 && flip == 0) {
            const float cut = -dst.x, aligned = 4.0f * std::round(cut / 4.0f);
            const float x = -aligned;
            const bool covered = dst.x + dst.w >= sw;
            if (x < 0 && (!covered || x + dst.w >= sw)) dst.x = x;
        }
    }
    if (std::abs(angle) < 1e-3 && flip == 0) {
        ClearIfPending(mode == SDL_BLENDMODE_NONE && !fadeOpaque ? &dst : nullptr);
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    } else {
        ClearIfPending();
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    if (fadeOpaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
}

SdlRenderer::~SdlRenderer() {
    for (auto& f : fills_) SDL_DestroyTexture(f.tex);
}

bool SdlRenderer::FillByCopies(SDL_FRect r, Color c) {
    // The software renderer blends a fill pixel by pixel, several times slower than it blends
    // an opaque copy at a fixed alpha (a veil over the whole screen took longer than the rest
    // of the frame); so a big see-through fill is laid as copies of a strip in its colour.
    // Whole pixels as the software renderer takes a fill's (cut towards zero).
    int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
    const int sw = Screen::width(), sh = Screen::height();
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    w = std::min(w, sw - x);
    h = std::min(h, sh - y);
    if (w <= 0 || h <= 0) return true;
    if (static_cast<long long>(w) * h < kFillByCopiesFrom) return false;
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

    for (const WorldItem& it : items) {
        const Transform& tr = it.sprite ? it.sprite->transform() : it.label->transform();
        const Vector3 sp = cam->WorldToScreenPoint(tr.position());
        const SDL_FPoint centre{sp.x, sh - sp.y};
        const Vector3 scale = tr.lossyScale();
        if (it.sprite) {
            const SpriteRenderer& s = *it.sprite;
            const float w = s.size.x * scale.x * ppu, h = s.size.y * scale.y * ppu;
            const float aw = std::abs(w), ah = std::abs(h);
            if (aw < 0.5f || ah < 0.5f || (s.sprite.empty() && !s.fill)) continue;
            // Off screen by more than its half diagonal: nothing to rasterise or draw.
            const float r = 0.5f * std::sqrt(aw * aw + ah * ah);
            if (centre.x + r < 0 || centre.x - r > sw || centre.y + r < 0 || centre.y - r > sh) continue;
            if (s.fill) {
                FillTurned(centre, aw, ah, tr.rotation(), s.color);
                continue;
            }
            const bool flipX = (w < 0) != s.flipX, flipY = h < 0;
            if (std::abs(tr.rotation()) >= 1e-3f) {
                // Turned once per angle step where turning on every draw is dear.
                const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
                int tw = 0, th = 0;
                if (SDL_Texture* turned = sprites_.GetTurned(s.sprite, static_cast<int>(std::lround(aw)),
                                                             static_cast<int>(std::lround(ah)), -static_cast<double>(tr.rotation()),
                                                             static_cast<SDL_RendererFlip>(flip), tw, th)) {
                    DrawTexture(turned, centre, static_cast<float>(tw), static_cast<float>(th), 0, s.color, false, false);
                    continue;
                }
            }
            SDL_Texture* tex = sprites_.Get(s.sprite, Px(aw), Px(ah));
            DrawTexture(tex, centre, aw, ah, tr.rotation(), s.color, flipX, flipY);
        } else {
            const TextLabel& l = *it.label;
            const float px = l.fontSize * std::abs(scale.y) * ppu;
            if (px < 1) continue;
            auto b = texts_.Get(l.text, static_cast<int>(std::lround(px)), l.alignment, Rgb(l.color));
            if (!b.tex) continue;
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

}  // namespace eng::sdl
