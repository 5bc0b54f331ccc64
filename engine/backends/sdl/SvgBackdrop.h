#pragma once
// SvgBackdrop: the full-bleed backdrop of a picture, filled here instead of by the rasteriser.
//
// A wallpaper or a title card starts with one rectangle over its whole view box, in one colour
// or a linear gradient. The rasteriser spends as long on that one shape as on everything drawn
// over it (it covers every pixel at five sub-rows each, then blends each pixel), while filling
// it is a table look-up a pixel. So the picture is rasterised without it, and what comes back
// is laid over the backdrop made here: the same colours (the rasteriser's own 256-step colour
// table, sampled at the same points) to within a level of rounding, and opaque everywhere.
// Only a backdrop matched exactly is taken (plain numbers, colours in hex, gradient ends in
// percent of the box, opaque stops); anything else is left to the rasteriser whole.
#include <SDL2/SDL.h>

#include <array>
#include <optional>
#include <string>

namespace eng::sdl {

class SvgBackdrop {
public:
    // The backdrop of the document svg, and in rest the document without it; nothing when the
    // document does not start with one that is matched exactly.
    static std::optional<SvgBackdrop> Find(const std::string& svg, std::string& rest);

    // Lays the pixels (RGBA32 in memory order, not premultiplied: what the rasteriser gives;
    // w x rows at pitch bytes a row) over the backdrop, in place, and leaves them opaque in
    // format (32 bits, a byte a channel: the texture's own, so that they need no converting
    // after). Pixel (x, y) shows the view-box point (box[0] + x sx, box[1] + (y0 + y) sy), as
    // the rasteriser samples it (at the pixel's corner). False, and nothing changed, for a
    // format it cannot pack.
    bool PaintUnder(Uint8* rgba, int pitch, int w, int rows, int y0, double sx, double sy,
                    Uint32 format = SDL_PIXELFORMAT_RGBA32) const;

    // The view box: x, y, width, height.
    const std::array<float, 4>& box() const { return box_; }
    // The document's own size in pixels (its width and height, else the view box's).
    float width() const { return width_; }
    float height() const { return height_; }

private:
    std::array<float, 4> box_{};
    float width_ = 0, height_ = 0;
    // The gradient's line in view-box units (from (x1, y1), by (dx, dy)); a plain colour has
    // every entry of the table alike.
    double x1_ = 0, y1_ = 0, dx_ = 0, dy_ = 0;
    bool gradient_ = false;
    std::array<Uint32, 256> colours_{};  // 0xAABBGGRR, the rasteriser's order
};

}  // namespace eng::sdl
