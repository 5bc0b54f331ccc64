#include "engine/backends/sdl/SvgStrips.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace eng::sdl {

namespace {

constexpr int kMaxDepth = 32;  // deeper nesting is kept whole rather than read

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// An element's open tag read from s[at] ('<'): its name, its attributes (false in `plain` when
// they are anything but name="value" pairs, each name once), the index one past its '>', and
// whether it closes itself. False when no whole tag is there.
struct Tag {
    std::string name;
    Attributes attributes;
    bool plain = true, closed = false;
    size_t end = 0;
};

bool ReadTag(const std::string& s, size_t at, Tag& t) {
    size_t i = at + 1;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '/' && s[i] != '>') ++i;
    t.name = s.substr(at + 1, i - at - 1);
    if (t.name.empty()) return false;
    while (true) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i >= s.size()) return false;
        if (s[i] == '>' || (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>')) {
            t.closed = s[i] == '/';
            t.end = i + (t.closed ? 2 : 1);
            return true;
        }
        const size_t name = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
        std::string key = s.substr(name, i - name);
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (key.empty() || i >= s.size() || s[i] != '=') {
            // Not a pair: the tag is still skipped whole, but nothing in it is trusted.
            t.plain = false;
            if (i < s.size() && (s[i] == '/' || s[i] == '>') && !key.empty()) continue;
            if (key.empty()) ++i;
            continue;
        }
        ++i;
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i >= s.size()) return false;
        if (s[i] != '"' && s[i] != '\'') {
            t.plain = false;
            continue;
        }
        const size_t end = s.find(s[i], i + 1);
        if (end == std::string::npos) return false;
        for (const auto& [k, v] : t.attributes)
            if (k == key) t.plain = false;
        t.attributes.emplace_back(std::move(key), s.substr(i + 1, end - i - 1));
        i = end + 1;
    }
}

const std::string* Value(const Attributes& a, const char* name) {
    for (const auto& [k, v] : a)
        if (k == name) return &v;
    return nullptr;
}

// A length in user units (a plain number, or pixels); false for any other unit or junk.
bool Length(const std::string& v, double& out) {
    const char* p = v.c_str();
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    if (end == p || !std::isfinite(x)) return false;
    while (IsSpace(*end)) ++end;
    if (end[0] == 'p' && end[1] == 'x') end += 2;
    while (IsSpace(*end)) ++end;
    if (*end != '\0') return false;
    out = x;
    return true;
}

// The named length, its default when the attribute is missing; false when it is there but not
// a plain length.
bool LengthOr(const Attributes& a, const char* name, double fallback, double& out) {
    const std::string* v = Value(a, name);
    if (!v) {
        out = fallback;
        return true;
    }
    return Length(*v, out);
}

struct Box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    void Add(double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    void Add(const Box& b) {
        if (b.Empty()) return;
        Add(b.x0, b.y0);
        Add(b.x1, b.y1);
    }
    bool Empty() const { return x0 > x1; }
};

// x' = a x + c y + e, y' = b x + d y + f
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Matrix Then(const Matrix& m) const {  // this applied after m
        return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
    }
    Box Of(const Box& in) const {
        Box out;
        if (in.Empty()) return out;
        for (const double x : {in.x0, in.x1})
            for (const double y : {in.y0, in.y1}) out.Add(a * x + c * y + e, b * x + d * y + f);
        return out;
    }
};

// A list of numbers as in a transform or a polygon's points ("1,2 3-4 .5"), from p on; stops
// at the first thing that is not a number.
struct Numbers {
    const char* p;
    void Skip() {
        while (*p && (IsSpace(*p) || *p == ',')) ++p;
    }
    bool Next(double& v) {
        Skip();
        char* end = nullptr;
        v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v)) return false;
        p = end;
        return true;
    }
    // An arc's flag: one digit, which may run on into the next number ("01").
    bool Flag(double& v) {
        Skip();
        if (*p != '0' && *p != '1') return false;
        v = *p++ - '0';
        return true;
    }
    bool AtNumber() {
        Skip();
        return *p == '-' || *p == '+' || *p == '.' || std::isdigit(static_cast<unsigned char>(*p));
    }
};

bool ReadTransform(const std::string& text, Matrix& out) {
    const double kDeg = 3.14159265358979323846 / 180.0;
    const char* p = text.c_str();
    while (true) {
        while (*p && (IsSpace(*p) || *p == ',')) ++p;
        if (!*p) return true;
        const char* name = p;
        while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
        const std::string kind(name, p);
        while (IsSpace(*p)) ++p;
        if (*p != '(') return false;
        Numbers n{p + 1};
        double v[6];
        int count = 0;
        while (count < 6 && n.Next(v[count])) ++count;
        n.Skip();
        if (*n.p != ')') return false;
        p = n.p + 1;
        Matrix m;
        if (kind == "matrix" && count == 6) {
            m = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (kind == "translate" && (count == 1 || count == 2)) {
            m.e = v[0];
            m.f = count == 2 ? v[1] : 0;
        } else if (kind == "scale" && (count == 1 || count == 2)) {
            m.a = v[0];
            m.d = count == 2 ? v[1] : v[0];
        } else if (kind == "rotate" && (count == 1 || count == 3)) {
            const double c = std::cos(v[0] * kDeg), s = std::sin(v[0] * kDeg);
            m = {c, s, -s, c, 0, 0};
            if (count == 3) {
                const Matrix to{1, 0, 0, 1, v[1], v[2]}, back{1, 0, 0, 1, -v[1], -v[2]};
                m = to.Then(m).Then(back);
            }
        } else if (kind == "skewX" && count == 1) {
            m.c = std::tan(v[0] * kDeg);
        } else if (kind == "skewY" && count == 1) {
            m.b = std::tan(v[0] * kDeg);
        } else {
            return false;
        }
        out = out.Then(m);
    }
}

// Every point a path can reach lies in the box of its end and control points (a curve stays
// inside the hull of its control points); an arc stays within its ellipse's diameter of its
// start.
bool PathBox(const std::string& d, Box& box) {
    Numbers n{d.c_str()};
    char cmd = 0, last = 0;
    double x = 0, y = 0, startX = 0, startY = 0, ctlX = 0, ctlY = 0;
    while (true) {
        n.Skip();
        if (!*n.p) return true;
        if (std::isalpha(static_cast<unsigned char>(*n.p))) {
            cmd = *n.p++;
            if (cmd == 'Z' || cmd == 'z') {
                x = startX, y = startY;
                last = cmd;
                if (n.AtNumber()) return false;
                continue;
            }
        } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
            return false;
        }
        const bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
        const double ox = rel ? x : 0, oy = rel ? y : 0;
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        double v[7];
        auto read = [&n, &v](int count) {
            for (int i = 0; i < count; ++i)
                if (!n.Next(v[i])) return false;
            return true;
        };
        // The reflected control point of a smooth curve: the last one's mirror in the current
        // point, or the point itself after any other command.
        auto reflected = [&](char after1, char after2, double& rx, double& ry) {
            const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(last)));
            if (l == after1 || l == after2) {
                rx = 2 * x - ctlX, ry = 2 * y - ctlY;
            } else {
                rx = x, ry = y;
            }
        };
        switch (up) {
            case 'M':
            case 'L':
                if (!read(2)) return false;
                x = ox + v[0], y = oy + v[1];
                if (up == 'M') {
                    startX = x, startY = y;
                    cmd = rel ? 'l' : 'L';  // pairs after a move are lines
                }
                break;
            case 'H':
                if (!read(1)) return false;
                x = ox + v[0];
                break;
            case 'V':
                if (!read(1)) return false;
                y = oy + v[0];
                break;
            case 'C':
                if (!read(6)) return false;
                box.Add(ox + v[0], oy + v[1]);
                box.Add(ox + v[2], oy + v[3]);
                ctlX = ox + v[2], ctlY = oy + v[3];
                x = ox + v[4], y = oy + v[5];
                break;
            case 'S': {
                if (!read(4)) return false;
                double rx = 0, ry = 0;
                reflected('C', 'S', rx, ry);
                box.Add(rx, ry);
                box.Add(ox + v[0], oy + v[1]);
                ctlX = ox + v[0], ctlY = oy + v[1];
                x = ox + v[2], y = oy + v[3];
                break;
            }
            case 'Q':
                if (!read(4)) return false;
                box.Add(ox + v[0], oy + v[1]);
                ctlX = ox + v[0], ctlY = oy + v[1];
                x = ox + v[2], y = oy + v[3];
                break;
            case 'T': {
                if (!read(2)) return false;
                double rx = 0, ry = 0;
                reflected('Q', 'T', rx, ry);
                box.Add(rx, ry);
                ctlX = rx, ctlY = ry;
                x = ox + v[0], y = oy + v[1];
                break;
            }
            case 'A': {
                if (!n.Next(v[0]) || !n.Next(v[1]) || !n.Next(v[2]) || !n.Flag(v[3]) || !n.Flag(v[4]) ||
                    !n.Next(v[5]) || !n.Next(v[6]))
                    return false;
                const double toX = ox + v[5], toY = oy + v[6];
                double rx = std::abs(v[0]), ry = std::abs(v[1]);
                if (rx > 0 && ry > 0) {
                    // Radii too small for the two ends are grown until the ellipse fits them.
                    const double phi = v[2] * 3.14159265358979323846 / 180.0;
                    const double hx = (x - toX) / 2, hy = (y - toY) / 2;
                    const double px = std::cos(phi) * hx + std::sin(phi) * hy,
                                 py = -std::sin(phi) * hx + std::cos(phi) * hy;
                    const double grow = std::sqrt(std::max(1.0, px * px / (rx * rx) + py * py / (ry * ry)));
                    const double reach = 2 * grow * std::max(rx, ry) * 1.001;
                    box.Add(x - reach, y - reach);
                    box.Add(x + reach, y + reach);
                }
                x = toX, y = toY;
                break;
            }
            default:
                return false;
        }
        last = up == 'M' ? 'M' : up;
        box.Add(x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
    }
}

bool PointsBox(const std::string& points, Box& box) {
    Numbers n{points.c_str()};
    double x = 0, y = 0;
    while (n.AtNumber()) {
        if (!n.Next(x) || !n.Next(y)) return false;
        box.Add(x, y);
    }
    n.Skip();
    return *n.p == '\0';
}

// What a stroke inherits from its groups, in the element's own units.
struct Stroke {
    double width = 1, miter = 4;
};

// The box of one shape's outline in its own units (before its transform); false when it cannot
// be told.
bool ShapeBox(const std::string& name, const Attributes& a, Box& box) {
    double v[4] = {0, 0, 0, 0};
    if (name == "rect") {
        if (!LengthOr(a, "x", 0, v[0]) || !LengthOr(a, "y", 0, v[1]) || !LengthOr(a, "width", 0, v[2]) ||
            !LengthOr(a, "height", 0, v[3]))
            return false;
        box.Add(v[0], v[1]);
        box.Add(v[0] + v[2], v[1] + v[3]);
        return true;
    }
    if (name == "circle" || name == "ellipse") {
        const bool circle = name == "circle";
        if (!LengthOr(a, "cx", 0, v[0]) || !LengthOr(a, "cy", 0, v[1]) ||
            !LengthOr(a, circle ? "r" : "rx", 0, v[2]) || !LengthOr(a, circle ? "r" : "ry", 0, v[3]))
            return false;
        box.Add(v[0] - std::abs(v[2]), v[1] - std::abs(v[3]));
        box.Add(v[0] + std::abs(v[2]), v[1] + std::abs(v[3]));
        return true;
    }
    if (name == "line") {
        if (!LengthOr(a, "x1", 0, v[0]) || !LengthOr(a, "y1", 0, v[1]) || !LengthOr(a, "x2", 0, v[2]) ||
            !LengthOr(a, "y2", 0, v[3]))
            return false;
        box.Add(v[0], v[1]);
        box.Add(v[2], v[3]);
        return true;
    }
    if (name == "polyline" || name == "polygon") {
        const std::string* p = Value(a, "points");
        return !p || PointsBox(*p, box);
    }
    if (name == "path") {
        const std::string* d = Value(a, "d");
        return !d || PathBox(*d, box);
    }
    return false;
}

// Reads the element whose open tag starts at s[at] into p (its text from p.begin, already
// set, to past its close): whether its rows are known and which they are, in the view box's
// units (toRoot: the transforms of its groups). False only when the text does not hold a whole
// element.
bool ReadElement(const std::string& s, size_t at, const Stroke& inherited, const Matrix& toRoot, int depth,
                 SvgStrips::Piece& p) {
    Tag tag;
    if (!ReadTag(s, at, tag)) return false;
    p.end = tag.end;
    const bool group = tag.name == "g";
    const bool shape = tag.name == "rect" || tag.name == "circle" || tag.name == "ellipse" || tag.name == "line" ||
                       tag.name == "polyline" || tag.name == "polygon" || tag.name == "path";
    // A style sheet's or a style attribute's strokes and sizes are not read here.
    bool known = (group || shape) && tag.plain && !Value(tag.attributes, "style") &&
                 !Value(tag.attributes, "class") && depth < kMaxDepth;
    Stroke stroke = inherited;
    if (const std::string* w = Value(tag.attributes, "stroke-width")) known = known && Length(*w, stroke.width);
    if (const std::string* m = Value(tag.attributes, "stroke-miterlimit")) known = known && Length(*m, stroke.miter);
    Matrix own;
    if (const std::string* t = Value(tag.attributes, "transform")) known = known && ReadTransform(*t, own);
    const Matrix here = toRoot.Then(own);
    Box box;
    if (shape && known) {
        Box outline;
        known = ShapeBox(tag.name, tag.attributes, outline);
        // However the stroke is joined and capped, it reaches no further than this from the
        // outline (a miter is cut at its limit, a square cap reaches half a width times root 2).
        const double reach = 0.5 * std::abs(stroke.width) * std::max(std::abs(stroke.miter), 1.5);
        if (!outline.Empty()) {
            outline.x0 -= reach, outline.y0 -= reach;
            outline.x1 += reach, outline.y1 += reach;
        }
        box = here.Of(outline);
    }
    // A group read whole has each child culled on its own.
    p.split = group && known && !tag.closed;
    if (p.split) p.openEnd = tag.end;
    if (!tag.closed) {
        // The children, up to the matching close tag.
        size_t i = tag.end;
        while (true) {
            const size_t from = i;
            i = s.find('<', i);
            if (i == std::string::npos) return false;
            if (s.compare(i, 4, "<!--") == 0) {
                const size_t close = s.find("-->", i + 4);
                if (close == std::string::npos) return false;
                i = close + 3;
                continue;  // goes with the next child, or the close tag
            }
            if (s.compare(i, 2, "</") == 0) {
                const size_t close = s.find('>', i);
                if (close == std::string::npos) return false;
                p.closeBegin = from;
                p.end = close + 1;
                break;
            }
            if (s.compare(i, 2, "<!") == 0 || s.compare(i, 2, "<?") == 0) return false;
            if (depth >= kMaxDepth) return false;
            SvgStrips::Piece child;
            child.begin = from;
            if (!ReadElement(s, i, stroke, here, depth + 1, child)) return false;
            i = child.end;
            known = known && group && child.bounded;
            if (child.bounded && child.top <= child.bottom) box.Add(Box{-0.0, child.top, 0.0, child.bottom});
            if (p.split) p.children.push_back(std::move(child));
        }
    }
    // Numbers that overflow on the way (a transform of huge scales) tell nothing for sure.
    p.bounded = known && (box.Empty() || (std::isfinite(box.y0) && std::isfinite(box.y1)));
    // Rows only matter from here on; one that paints nowhere has top below bottom.
    p.top = box.Empty() ? std::numeric_limits<double>::infinity() : box.y0;
    p.bottom = box.Empty() ? -std::numeric_limits<double>::infinity() : box.y1;
    return true;
}

}  // namespace

bool SvgStrips::ElementRows(const std::string& svg, size_t at, double& top, double& bottom) {
    Piece p;
    if (at >= svg.size() || svg[at] != '<' || !ReadElement(svg, at, Stroke{}, Matrix{}, 0, p) || !p.bounded)
        return false;
    top = p.top;
    bottom = p.bottom;
    return true;
}

std::optional<SvgStrips> SvgStrips::Split(const std::string& svg) {
    size_t open = svg.find("<svg");
    while (open != std::string::npos && open + 4 < svg.size() && !IsSpace(svg[open + 4]) && svg[open + 4] != '>')
        open = svg.find("<svg", open + 4);
    if (open == std::string::npos) return std::nullopt;
    Tag outer;
    if (!ReadTag(svg, open, outer) || !outer.plain || outer.closed) return std::nullopt;
    SvgStrips out;
    double box[4] = {0, 0, 0, 0};
    if (const std::string* vb = Value(outer.attributes, "viewBox")) {
        std::string text = *vb;
        Numbers n{text.c_str()};
        for (double& x : box)
            if (!n.Next(x)) return std::nullopt;
    } else if (!LengthOr(outer.attributes, "width", 0, box[2]) || !LengthOr(outer.attributes, "height", 0, box[3])) {
        return std::nullopt;
    }
    if (!(box[2] > 0 && box[3] > 0)) return std::nullopt;
    for (int i = 0; i < 4; ++i) out.box_[i] = static_cast<float>(box[i]);
    // The outer tag again, without what sizes it (each strip states its own) and with anything
    // that moves the whole picture kept out of the way: such a document is not cut.
    out.head_ = svg.substr(0, open) + "<svg";
    for (const auto& [k, v] : outer.attributes) {
        if (k == "width" || k == "height" || k == "viewBox" || k == "preserveAspectRatio") continue;
        if (k == "transform" || k == "style" || k == "x" || k == "y") return std::nullopt;
        const char quote = v.find('"') == std::string::npos ? '"' : '\'';
        out.head_ += " " + k + "=" + quote + v + quote;
    }
    const size_t close = svg.rfind("</svg>");
    if (close == std::string::npos || close < outer.end) return std::nullopt;
    out.body_ = svg.substr(outer.end, close - outer.end);
    // The top-level pieces, each with the text before it; what cannot be read is one piece to
    // the end, kept in every strip.
    const std::string& b = out.body_;
    size_t from = 0;
    while (from < b.size()) {
        size_t i = from;
        while (i < b.size() && IsSpace(b[i])) ++i;
        if (i >= b.size()) break;
        Piece p;
        p.begin = from;
        if (b[i] != '<' || b.compare(i, 2, "</") == 0 || b.compare(i, 2, "<!") == 0 || b.compare(i, 2, "<?") == 0 ||
            !ReadElement(b, i, Stroke{}, Matrix{}, 0, p)) {
            p = Piece{};
            p.begin = from;
            p.end = b.size();
        }
        from = p.end;
        out.pieces_.push_back(std::move(p));
    }
    return out;
}

int SvgStrips::boundedCount() const {
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(),
                                          [](const Piece& p) { return p.bounded || p.split; }));
}

void SvgStrips::Append(const Piece& p, double top, double bottom, std::string& doc) const {
    if (p.bounded && (p.bottom < top || p.top > bottom)) return;
    if (!p.split) {
        doc.append(body_, p.begin, p.end - p.begin);
        return;
    }
    doc.append(body_, p.begin, p.openEnd - p.begin);
    for (const Piece& c : p.children) Append(c, top, bottom, doc);
    doc.append(body_, p.closeBegin, p.end - p.closeBegin);
}

std::string SvgStrips::Strip(double top, double height, int w, int rows, double slack) const {
    char tag[256];
    std::snprintf(tag, sizeof tag,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\">", w, rows,
                  static_cast<double>(box_[0]), top, static_cast<double>(box_[2]), height);
    std::string doc = head_ + tag;
    doc.reserve(doc.size() + body_.size() + 8);
    for (const Piece& p : pieces_) Append(p, top - slack, top + height + slack, doc);
    doc += "</svg>";
    return doc;
}

}  // namespace eng::sdl
