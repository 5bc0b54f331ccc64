#include "engine/backends/sdl/SvgBackdrop.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace eng::sdl {

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The attributes of a tag's text (after its name, before its close); false for anything but
// name="value" pairs.
bool ReadAttributes(const std::string& s, size_t from, size_t to, Attributes& out) {
    size_t i = from;
    while (true) {
        while (i < to && IsSpace(s[i])) ++i;
        if (i >= to) return true;
        const size_t name = i;
        while (i < to && !IsSpace(s[i]) && s[i] != '=') ++i;
        if (i == name || i >= to || s[i] != '=') return false;
        const std::string key = s.substr(name, i - name);
        ++i;
        if (i >= to || (s[i] != '"' && s[i] != '\'')) return false;
        const size_t end = s.find(s[i], i + 1);
        if (end == std::string::npos || end >= to) return false;
        out.emplace_back(key, s.substr(i + 1, end - i - 1));
        i = end + 1;
    }
}

const std::string* Value(const Attributes& a, const char* name) {
    for (const auto& [k, v] : a)
        if (k == name) return &v;
    return nullptr;
}

bool OnlyNames(const Attributes& a, std::initializer_list<const char*> allowed) {
    for (const auto& attribute : a) {
        const std::string& name = attribute.first;
        if (std::none_of(allowed.begin(), allowed.end(), [&name](const char* n) { return name == n; }))
            return false;
    }
    return true;
}

// A plain number, with "px" or "%" allowed when unit says so; false for anything else.
bool Number(const std::string& v, float& out, const char* unit = "") {
    const char* p = v.c_str();
    while (IsSpace(*p)) ++p;
    char* end = nullptr;
    const float x = std::strtof(p, &end);
    if (end == p || !std::isfinite(x)) return false;
    std::string rest(end);
    while (!rest.empty() && IsSpace(rest.back())) rest.pop_back();
    if (rest != unit) return false;
    out = x;
    return true;
}

// "#rgb" or "#rrggbb" as the rasteriser keeps it (0xAABBGGRR), opaque.
bool HexColour(const std::string& v, Uint32& out) {
    if (v.size() != 4 && v.size() != 7) return false;
    if (v[0] != '#' || !std::all_of(v.begin() + 1, v.end(),
                                    [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    const unsigned long n = std::strtoul(v.c_str() + 1, nullptr, 16);
    Uint32 r = 0, g = 0, b = 0;
    if (v.size() == 7) {
        r = (n >> 16) & 0xff, g = (n >> 8) & 0xff, b = n & 0xff;
    } else {
        r = ((n >> 8) & 0xf) * 17, g = ((n >> 4) & 0xf) * 17, b = (n & 0xf) * 17;
    }
    out = r | (g << 8) | (b << 16) | 0xff000000u;
    return true;
}

Uint32 Lerp(Uint32 c0, Uint32 c1, float u) {
    // As the rasteriser mixes two stops: eight bits of weight, truncated.
    const int iu = static_cast<int>(std::clamp(u, 0.0f, 1.0f) * 256.0f);
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((c0 >> shift) & 0xff), b = static_cast<int>((c1 >> shift) & 0xff);
        out |= static_cast<Uint32>(((a * (256 - iu) + b * iu) >> 8) & 0xff) << shift;
    }
    return out;
}

int Div255(int x) {
    return ((x + 1) * 257) >> 16;
}

bool Near(float a, float b) {
    return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::max(std::abs(a), std::abs(b)));
}

// The element starting at `at` ("<name ..."), its attribute text [from, to) and the index
// after it; selfClosing tells "/>" from ">".
bool OpenTag(const std::string& s, size_t at, const char* name, size_t& from, size_t& to, size_t& after,
             bool& selfClosing) {
    const std::string open = std::string("<") + name;
    if (s.compare(at, open.size(), open) != 0) return false;
    from = at + open.size();
    if (from >= s.size() || (!IsSpace(s[from]) && s[from] != '>' && s[from] != '/')) return false;
    const size_t close = s.find('>', from);
    if (close == std::string::npos) return false;
    selfClosing = close > from && s[close - 1] == '/';
    to = selfClosing ? close - 1 : close;
    after = close + 1;
    return true;
}

size_t SkipSpace(const std::string& s, size_t i) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    return i;
}

}  // namespace

std::optional<SvgBackdrop> SvgBackdrop::Find(const std::string& svg, std::string& rest) {
    SvgBackdrop b;
    // The outer tag: its size and view box in plain numbers, nothing that would change how
    // its shapes are painted.
    size_t at = svg.find("<svg");
    if (at == std::string::npos) return std::nullopt;
    size_t from = 0, to = 0, after = 0;
    bool closed = false;
    if (!OpenTag(svg, at, "svg", from, to, after, closed) || closed) return std::nullopt;
    Attributes outer;
    if (!ReadAttributes(svg, from, to, outer) ||
        !OnlyNames(outer, {"xmlns", "xmlns:xlink", "version", "width", "height", "viewBox"}))
        return std::nullopt;
    const std::string* box = Value(outer, "viewBox");
    if (!box) return std::nullopt;
    {
        std::string v = *box;
        std::replace(v.begin(), v.end(), ',', ' ');
        const char* p = v.c_str();
        for (float& x : b.box_) {
            char* end = nullptr;
            x = std::strtof(p, &end);
            if (end == p || !std::isfinite(x)) return std::nullopt;
            p = end;
        }
        while (IsSpace(*p)) ++p;
        if (*p != '\0' || b.box_[2] <= 0 || b.box_[3] <= 0) return std::nullopt;
    }
    const std::string *ws = Value(outer, "width"), *hs = Value(outer, "height");
    if ((ws == nullptr) != (hs == nullptr)) return std::nullopt;
    b.width_ = b.box_[2];
    b.height_ = b.box_[3];
    if (ws && ((!Number(*ws, b.width_) && !Number(*ws, b.width_, "px")) ||
               (!Number(*hs, b.height_) && !Number(*hs, b.height_, "px"))))
        return std::nullopt;
    // The view box fills the picture without bars: the same aspect.
    if (b.width_ <= 0 || b.height_ <= 0 || !Near(b.width_ / b.height_, b.box_[2] / b.box_[3]))
        return std::nullopt;

    // Then at most a <defs> block, then the rectangle.
    size_t i = SkipSpace(svg, after);
    size_t defsFrom = i, defsTo = i;
    if (OpenTag(svg, i, "defs", from, to, after, closed)) {
        defsFrom = after;
        if (closed) {
            defsTo = after;
        } else {
            defsTo = svg.find("</defs>", after);
            if (defsTo == std::string::npos) return std::nullopt;
            after = defsTo + 7;
        }
        i = SkipSpace(svg, after);
    }
    const size_t rectAt = i;
    if (!OpenTag(svg, i, "rect", from, to, after, closed) || !closed) return std::nullopt;
    const size_t rectEnd = after;
    Attributes rect;
    if (!ReadAttributes(svg, from, to, rect) ||
        !OnlyNames(rect, {"x", "y", "width", "height", "rx", "ry", "fill"}))
        return std::nullopt;
    auto number = [&rect](const char* name, float fallback, float& out) {
        const std::string* v = Value(rect, name);
        out = fallback;
        return !v || Number(*v, out);
    };
    float x = 0, y = 0, w = 0, h = 0, rx = 0, ry = 0;
    if (!number("x", 0, x) || !number("y", 0, y) || !number("width", 0, w) || !number("height", 0, h) ||
        !number("rx", 0, rx) || !number("ry", 0, ry))
        return std::nullopt;
    if (!Near(x, b.box_[0]) || !Near(y, b.box_[1]) || !Near(w, b.box_[2]) || !Near(h, b.box_[3]) || rx != 0 ||
        ry != 0)
        return std::nullopt;
    const std::string* fill = Value(rect, "fill");
    if (!fill) return std::nullopt;
    Uint32 colour = 0;
    if (HexColour(*fill, colour)) {
        b.colours_.fill(colour);
    } else {
        // url(#id) of a linear gradient among the defs.
        if (fill->size() < 7 || fill->compare(0, 5, "url(#") != 0 || fill->back() != ')') return std::nullopt;
        const std::string id = fill->substr(5, fill->size() - 6);
        const std::string key = "id=\"" + id + "\"";
        size_t g = svg.find(key, defsFrom);
        if (g == std::string::npos || g >= defsTo) return std::nullopt;
        g = svg.rfind('<', g);
        if (g == std::string::npos || g < defsFrom) return std::nullopt;
        if (!OpenTag(svg, g, "linearGradient", from, to, after, closed) || closed) return std::nullopt;
        Attributes grad;
        if (!ReadAttributes(svg, from, to, grad) ||
            !OnlyNames(grad, {"id", "x1", "y1", "x2", "y2", "gradientUnits"}))
            return std::nullopt;
        if (const std::string* own = Value(grad, "id"); !own || *own != id) return std::nullopt;
        if (const std::string* u = Value(grad, "gradientUnits"); u && *u != "objectBoundingBox")
            return std::nullopt;
        // The ends in percent of the box (the rasteriser's defaults where not given).
        float ends[4] = {0, 0, 100, 0};
        const char* names[4] = {"x1", "y1", "x2", "y2"};
        for (int k = 0; k < 4; ++k)
            if (const std::string* v = Value(grad, names[k]); v && !Number(*v, ends[k], "%"))
                return std::nullopt;
        b.x1_ = b.box_[0] + ends[0] / 100.0 * b.box_[2];
        b.y1_ = b.box_[1] + ends[1] / 100.0 * b.box_[3];
        b.dx_ = (ends[2] - ends[0]) / 100.0 * b.box_[2];
        b.dy_ = (ends[3] - ends[1]) / 100.0 * b.box_[3];
        if (b.dx_ * b.dx_ + b.dy_ * b.dy_ <= 0) return std::nullopt;
        // Its stops, in order, opaque.
        std::vector<std::pair<float, Uint32>> stops;
        size_t s = SkipSpace(svg, after);
        while (OpenTag(svg, s, "stop", from, to, after, closed) && closed) {
            Attributes stop;
            if (!ReadAttributes(svg, from, to, stop) ||
                !OnlyNames(stop, {"offset", "stop-color", "stop-opacity"}))
                return std::nullopt;
            float offset = 0, opacity = 1;
            const std::string *o = Value(stop, "offset"), *c = Value(stop, "stop-color"),
                              *op = Value(stop, "stop-opacity");
            if (!o || !c) return std::nullopt;
            if (Number(*o, offset, "%"))
                offset /= 100;
            else if (!Number(*o, offset))
                return std::nullopt;
            if (op && (!Number(*op, opacity) || opacity != 1)) return std::nullopt;
            if (!HexColour(*c, colour) || (!stops.empty() && offset < stops.back().first))
                return std::nullopt;
            stops.emplace_back(std::clamp(offset, 0.0f, 1.0f), colour);
            s = SkipSpace(svg, after);
        }
        if (svg.compare(s, 17, "</linearGradient>") != 0 || stops.size() < 2) return std::nullopt;
        // The rasteriser's table: the first colour up to the first stop, each span mixed in
        // steps of 1/count, the last colour from the last stop on.
        const int first = static_cast<int>(stops.front().first * 255.0f);
        for (int k = 0; k < first; ++k) b.colours_[static_cast<size_t>(k)] = stops.front().second;
        int last = first;
        for (size_t k = 0; k + 1 < stops.size(); ++k) {
            const int ia = static_cast<int>(stops[k].first * 255.0f),
                      ib = static_cast<int>(stops[k + 1].first * 255.0f);
            last = ib;
            const int count = ib - ia;
            if (count <= 0) continue;
            float u = 0;
            const float du = 1.0f / static_cast<float>(count);
            for (int j = 0; j < count; ++j) {
                b.colours_[static_cast<size_t>(ia + j)] = Lerp(stops[k].second, stops[k + 1].second, u);
                u += du;
            }
        }
        for (int k = last; k < 256; ++k) b.colours_[static_cast<size_t>(k)] = stops.back().second;
        b.gradient_ = true;
    }
    rest = svg.substr(0, rectAt) + svg.substr(rectEnd);
    return b;
}

bool SvgBackdrop::PaintUnder(Uint8* rgba, int pitch, int w, int rows, int y0, double sx, double sy,
                             Uint32 format) const {
    // Each channel of the format a byte of its own, so that a pixel is packed by shifts.
    int bpp = 0;
    Uint32 masks[4] = {0, 0, 0, 0};
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &masks[0], &masks[1], &masks[2], &masks[3]) || bpp != 32)
        return false;
    int shift[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        while (shift[k] < 32 && (masks[k] >> shift[k]) != 0xff) shift[k] += 8;
        if (shift[k] >= 32) return false;
    }
    const Uint32 alpha = masks[3];
    int alphaShift = 0;
    while (alpha != 0 && alphaShift < 32 && (alpha >> alphaShift) != 0xff) alphaShift += 8;
    if (alphaShift >= 32) return false;
    auto pack = [&shift, alpha](Uint32 r, Uint32 g, Uint32 b) {
        return (r << shift[0]) | (g << shift[1]) | (b << shift[2]) | alpha;
    };
    // The picture ends inside the last column or row when its size is not a whole number of
    // pixels: there the rasteriser would have covered the backdrop in part, and the pixel is
    // as see-through as that (the cache then decides, as for any picture, that it is opaque).
    const double rightEdge = (box_[2]) / sx, bottomEdge = box_[3] / sy;
    auto partly = [&](const Uint8* px, Uint32 c, double cover) {
        const double a = px[3] / 255.0, under = cover * (1 - a), all = a + under;
        if (all <= 0) return Uint32{0};
        Uint32 ch[3];
        for (int k = 0; k < 3; ++k)
            ch[k] = static_cast<Uint32>(std::lround((px[k] * a + ((c >> (8 * k)) & 0xff) * under) / all));
        const auto opacity = static_cast<Uint32>(std::lround(all * 255));
        return (ch[0] << shift[0]) | (ch[1] << shift[1]) | (ch[2] << shift[2]) |
               (alpha != 0 ? opacity << alphaShift : 0);
    };
    std::array<Uint32, 256> packed{};
    for (size_t k = 0; k < packed.size(); ++k)
        packed[k] = pack(colours_[k] & 0xff, (colours_[k] >> 8) & 0xff, (colours_[k] >> 16) & 0xff);
    const double len2 = dx_ * dx_ + dy_ * dy_;
    auto index = [](double u) { return static_cast<size_t>(std::clamp(u * 255.0, 0.0, 255.0)); };
    for (int y = 0; y < rows; ++y) {
        Uint8* p = rgba + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        // Where along the gradient's line the row starts, and how far a pixel moves it.
        const double py = box_[1] + (y0 + y) * sy;
        double u = gradient_ ? ((box_[0] - x1_) * dx_ + (py - y1_) * dy_) / len2 : 0;
        const double du = gradient_ ? sx * dx_ / len2 : 0;
        const size_t rowIndex = index(u);  // all of the row, when the gradient runs down
        const double rowCover = std::clamp(bottomEdge - (y0 + y), 0.0, 1.0);
        // Most of a row is backdrop alone, or a shape over all of it: a gradient running down
        // has one colour a row, and the pixels the picture covers whole need no cover worked out.
        const int whole = rowCover < 1 ? 0 : std::clamp(static_cast<int>(std::floor(rightEdge - 1)) + 1, 0, w);
        int x = 0;
        if (du == 0) {
            const Uint32 plain = packed[rowIndex];
            const Uint32 c = colours_[rowIndex];
            for (; x < whole; ++x, p += 4) {
                const int a = p[3];
                Uint32 out = plain;
                if (a == 255) {
                    out = pack(p[0], p[1], p[2]);
                } else if (a != 0) {
                    const int ia = 255 - a;
                    out = pack(static_cast<Uint32>(Div255(p[0] * a) + Div255(ia * static_cast<int>(c & 0xff))),
                               static_cast<Uint32>(Div255(p[1] * a) + Div255(ia * static_cast<int>((c >> 8) & 0xff))),
                               static_cast<Uint32>(Div255(p[2] * a) + Div255(ia * static_cast<int>((c >> 16) & 0xff))));
                }
                std::memcpy(p, &out, sizeof out);
            }
        }
        u += du * x;
        for (; x < w; ++x, p += 4, u += du) {
            const int a = p[3];
            const size_t i = du == 0 ? rowIndex : index(u);
            Uint32 out = packed[i];
            if (const double cover = rowCover * std::clamp(rightEdge - x, 0.0, 1.0); cover < 1) {
                out = partly(p, colours_[i], cover);
            } else if (a == 255) {
                out = pack(p[0], p[1], p[2]);
            } else if (a != 0) {
                // Over the backdrop as the rasteriser blends a shape: premultiplied, rounded.
                const Uint32 c = colours_[i];
                const int ia = 255 - a;
                Uint32 ch[3];
                for (int k = 0; k < 3; ++k)
                    ch[k] = static_cast<Uint32>(Div255(p[k] * a) +
                                                Div255(ia * static_cast<int>((c >> (8 * k)) & 0xff)));
                out = pack(ch[0], ch[1], ch[2]);
            }
            std::memcpy(p, &out, sizeof out);
        }
    }
    return true;
}

}  // namespace eng::sdl
