#!/usr/bin/env python3
"""Writes every SVG picture of the game into this folder.

Run `python3 assets/make_art.py` after changing a recipe here; the SVG files it writes are
committed with it, so the game never needs Python. The output is byte-for-byte the same on
every run (no clocks, only seeded random numbers), which keeps diffs honest.

The game rasterises SVG with SDL_image, whose nanosvg reader understands paths, basic shapes,
fill/stroke, linear and radial gradients, transforms and opacity, and nothing more. So there
is no <text>, no <clipPath>, no <mask>, no <use>, no CSS here: where a coat pattern must stay
inside a round body we clip its polygon against the body's outline in Python instead.

The style rules (palette, outline width, sizes, file names) are in README.md next to this file.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

# ----------------------------------------------------------------------------------------
# Palette. Every colour used by more than one picture lives here.
INK = "#3d2a26"        # the one outline colour of the whole game (warm dark cocoa)
BLUSH = "#ff8fa3"
NOSE = "#f07a8c"
EAR_PINK = "#f6b3bd"
WHITE = "#fffdf8"
CREAM = "#fff4dc"
GOLD = "#ffc93c"
GOLD_DARK = "#e89a1c"
SKY = "#8fd3ff"
ICE = "#bfeeff"
ICE_DARK = "#5cb8e6"
FIRE = "#ff7a2f"
FIRE_DARK = "#e0401c"
PLUS_RED = "#f05a5a"
MINUS_BLUE = "#4f86e8"
WOOD = "#d9a066"
WOOD_DARK = "#a8693a"
WOOD_LIGHT = "#f0c38e"
LEAF = "#5cc46a"
PANEL = "#fff6e6"
PANEL_EDGE = "#e9b97a"
BUTTON = "#ffb347"
BUTTON_DARK = "#e08a1e"
GREEN_BTN = "#6fcf6a"
GREEN_BTN_DARK = "#3f9e45"
RED_BTN = "#ff7b6b"
RED_BTN_DARK = "#d9483a"

OUTLINE = 5.0  # outline width in SVG units for 160-unit pieces (0.05 world units)


def f(x):
    """Numbers with one decimal: short files, stable output."""
    s = "%.1f" % x
    return "0.0" if s == "-0.0" else s


# ----------------------------------------------------------------------------------------
# Geometry helpers

def circle_pts(cx, cy, r, n=96, a0=0.0):
    return [(cx + r * math.cos(a0 + 2 * math.pi * i / n), cy + r * math.sin(a0 + 2 * math.pi * i / n))
            for i in range(n)]


def ellipse_pts(cx, cy, rx, ry, rot=0.0, n=72):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def blob_pts(cx, cy, rx, ry, seed, wobble=0.12, n=48, rot=0.0):
    """An organic patch: an ellipse whose radius wanders smoothly (seeded)."""
    rnd = random.Random(seed)
    k = [(rnd.uniform(-wobble, wobble), rnd.uniform(0, 2 * math.pi)) for _ in range(3)]
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        m = 1 + sum(amp * math.sin((j + 2) * a + ph) for j, (amp, ph) in enumerate(k))
        x, y = rx * m * math.cos(a), ry * m * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def clip_poly(subject, clip):
    """Sutherland-Hodgman: subject polygon clipped to a convex, counter-clockwise-or-not clip."""
    def inside(p, a, b, sign):
        return sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

    def cross_pt(p1, p2, a, b):
        x1, y1 = p1
        x2, y2 = p2
        x3, y3 = a
        x4, y4 = b
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(den) < 1e-9:
            return p2
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    # orientation of the clip polygon
    area = sum(clip[i][0] * clip[(i + 1) % len(clip)][1] - clip[(i + 1) % len(clip)][0] * clip[i][1]
               for i in range(len(clip)))
    sign = 1 if area > 0 else -1
    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        inp, out = out, []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if inside(e, a, b, sign):
                if not inside(s, a, b, sign):
                    out.append(cross_pt(s, e, a, b))
                out.append(e)
            elif inside(s, a, b, sign):
                out.append(cross_pt(s, e, a, b))
            s = e
    return out


def stroke_pts(line, widths):
    """A tapered band along a polyline: the outline polygon of a brush stroke."""
    left, right = [], []
    n = len(line)
    for i, (x, y) in enumerate(line):
        if i == 0:
            dx, dy = line[1][0] - x, line[1][1] - y
        elif i == n - 1:
            dx, dy = x - line[i - 1][0], y - line[i - 1][1]
        else:
            dx, dy = line[i + 1][0] - line[i - 1][0], line[i + 1][1] - line[i - 1][1]
        d = math.hypot(dx, dy) or 1
        nx, ny = -dy / d, dx / d
        w = widths[i] / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return left + right[::-1]


def taper(n, w, tip=0.15):
    """Widths of a stroke that starts at full width and ends in a point."""
    return [w * (1 - (1 - tip) * i / (n - 1)) for i in range(n)]


def spindle(n, w):
    """Widths of a stroke that is thick in the middle and pointed at both ends."""
    return [w * math.sin(math.pi * (0.08 + 0.84 * i / (n - 1))) for i in range(n)]


def arc_line(cx, cy, r, a0, a1, n=16):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]


def lerp_line(p0, p1, n=8, bend=0.0):
    """A straight or gently bent line from p0 to p1 (bend in units, to the left)."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    d = math.hypot(dx, dy) or 1
    nx, ny = -dy / d, dx / d
    pts = []
    for i in range(n):
        t = i / (n - 1)
        b = bend * 4 * t * (1 - t)
        pts.append((p0[0] + dx * t + nx * b, p0[1] + dy * t + ny * b))
    return pts


def poly_d(pts):
    if len(pts) < 3:
        return ""
    return "M" + " ".join("%s %s" % (f(x), f(y)) for x, y in pts) + "Z"


def smooth_d(pts):
    """Closed Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(pts)
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += "C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + "Z"


def scallop_d(cx, cy, r, bumps, depth, a0=0.0, squash=1.0):
    """A fluffy round outline: arcs that bulge out between points on a circle."""
    d = ""
    for i in range(bumps + 1):
        a = a0 + 2 * math.pi * i / bumps
        x, y = cx + r * math.cos(a), cy + r * squash * math.sin(a)
        if i == 0:
            d = "M%s %s" % (f(x), f(y))
            continue
        am = a - math.pi / bumps
        qx, qy = cx + (r + 2 * depth) * math.cos(am), cy + (r + 2 * depth) * squash * math.sin(am)
        d += "Q%s %s %s %s" % (f(qx), f(qy), f(x), f(y))
    return d + "Z"


# ----------------------------------------------------------------------------------------
# SVG element helpers

def attrs(fill=None, stroke=None, sw=None, op=None, extra=""):
    a = ""
    a += ' fill="%s"' % (fill if fill else "none")
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw or OUTLINE))
    if op is not None:
        a += ' opacity="%s"' % ("%.2f" % op)
    return a + extra


def path(d, fill=None, stroke=None, sw=None, op=None):
    if not d:
        return ""
    return '<path d="%s"%s/>' % (d, attrs(fill, stroke, sw, op))


def circ(cx, cy, r, fill=None, stroke=None, sw=None, op=None):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(fill, stroke, sw, op))


def ell(cx, cy, rx, ry, fill=None, stroke=None, sw=None, op=None, rot=0):
    t = ' transform="rotate(%s %s %s)"' % (f(rot), f(cx), f(cy)) if rot else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(fill, stroke, sw, op), t)


def rect(x, y, w, h, rx=0, fill=None, stroke=None, sw=None, op=None):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (f(x), f(y), f(w), f(h), f(rx), attrs(fill, stroke, sw, op))


def line(x1, y1, x2, y2, stroke=INK, sw=None, op=None):
    return '<path d="M%s %sL%s %s"%s/>' % (f(x1), f(y1), f(x2), f(y2), attrs(None, stroke, sw, op))


def polyline(pts, stroke=INK, sw=None, op=None):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return '<path d="%s"%s/>' % (d, attrs(None, stroke, sw, op))


def group(items, transform=None, op=None):
    t = ' transform="%s"' % transform if transform else ""
    o = ' opacity="%.2f"' % op if op is not None else ""
    return "<g%s%s>%s</g>" % (t, o, "".join(items))


class Defs:
    """Gradients of one file. Ids are numbered in order of use, so output stays stable."""

    def __init__(self, prefix="g"):
        self.items = []
        self.prefix = prefix

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = "%s%d" % (self.prefix, len(self.items))
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            "%.2f" % o, c, (' stop-opacity="%.2f"' % a) if a is not None else "") for o, c, a in _stops(stops))
        # nanosvg reads bounding-box gradient coordinates only as percentages
        self.items.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
            gid, pct(x1), pct(y1), pct(x2), pct(y2), s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = "%s%d" % (self.prefix, len(self.items))
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            "%.2f" % o, c, (' stop-opacity="%.2f"' % a) if a is not None else "") for o, c, a in _stops(stops))
        fxy = ""
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (pct(fx), pct(fy))
        self.items.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>' % (
            gid, pct(cx), pct(cy), pct(r), fxy, s))
        return "url(#%s)" % gid

    def user_linear(self, stops, x1, y1, x2, y2):
        gid = "%s%d" % (self.prefix, len(self.items))
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            "%.2f" % o, c, (' stop-opacity="%.2f"' % a) if a is not None else "") for o, c, a in _stops(stops))
        self.items.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
            gid, f(x1), f(y1), f(x2), f(y2), s))
        return "url(#%s)" % gid

    def user_radial(self, stops, cx, cy, r):
        gid = "%s%d" % (self.prefix, len(self.items))
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            "%.2f" % o, c, (' stop-opacity="%.2f"' % a) if a is not None else "") for o, c, a in _stops(stops))
        self.items.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (
            gid, f(cx), f(cy), f(r), s))
        return "url(#%s)" % gid

    def text(self):
        return "<defs>%s</defs>" % "".join(self.items) if self.items else ""


def pct(v):
    return "%s%%" % f(v * 100)


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], None
        else:
            yield s


WRITTEN = []


def write(rel, w, h, body, defs=None, vb=None):
    vb = vb or (0, 0, w, h)
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">' % (
        f(w), f(h), f(vb[0]), f(vb[1]), f(vb[2]), f(vb[3])))
    if defs is not None:
        text += defs.text()
    text += "".join(body) + "</svg>\n"
    full = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)
    WRITTEN.append(rel)


def mix(c1, c2, t):
    """Blend two #rrggbb colours; t=0 gives c1, t=1 gives c2."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t=0.35):
    return mix(c, "#ffffff", t)


def darker(c, t=0.25):
    return mix(c, "#000000", t)


# ----------------------------------------------------------------------------------------
# Cats
#
# Every cat is drawn in a local frame: head (= the whole round piece) centred at 0,0 with
# radius 60. Breeds differ first by shape (ears, fluff, mane, legs, tail, face) and by the
# light/dark layout of their coat, and only then by hue, so that they stay apart in grey.

R = 60.0
LW = 4.4  # outline width in the local cat frame

CATS = [
    # file stem, Chinese name, coat, options
    dict(stem="black", zh="黑猫", coat="#3b3842", ears="pointy", eyes="round", iris="#ffd84a",
         whisker="#d9d2c8", inner="#8a6f7a"),
    dict(stem="white", zh="白猫", coat="#fffdf8", ears="pointy", eyes="odd", iris="#6cc3ff",
         iris2="#ffc24a"),
    dict(stem="blue", zh="蓝猫", coat="#9aa9c0", ears="tall", eyes="almond", iris="#7fd67a",
         inner="#d6b8c8"),
    dict(stem="calico", zh="三花猫", coat="#fffaf2", ears="pointy", eyes="round", iris="#9ad35a",
         pattern="calico", orange="#f4a04c", patch="#3f3a40"),
    dict(stem="cheese", zh="起司美短", coat="#fbe6b0", ears="pointy", eyes="round", iris="#7cc46a",
         pattern="classic", stripe="#8e5426"),
    dict(stem="golden", zh="金渐层", coat="#f2c677", ears="small", eyes="big", iris="#5fc08a",
         pattern="tipped", tip="#a4652a", chin="#fff1d2", liner=True),
    dict(stem="british", zh="英短", coat="#7d899d", ears="round", eyes="big", iris="#ffa53a",
         wide=True, chin="#97a3b6"),
    dict(stem="cow", zh="奶牛猫", coat="#fffdf8", ears="pointy", eyes="round", iris="#ffcf4a",
         pattern="cow", patch="#35323a"),
    dict(stem="silver", zh="银渐层", coat="#eceff3", ears="small", eyes="big", iris="#4fb37a",
         pattern="tipped", tip="#8d939c", chin="#ffffff", liner=True, fluff=True, dots=True),
    dict(stem="orange", zh="橘猫", coat="#f7a24b", ears="pointy", eyes="round", iris="#a8d85a",
         pattern="mackerel", stripe="#a8440c", chin="#fff3e0", chubby=True),
    dict(stem="siamese", zh="暹罗猫", coat="#f5e6cf", ears="huge", eyes="almond", iris="#5aaeff",
         pattern="point", point="#4f3830"),
    dict(stem="lihua", zh="狸花猫", coat="#b8a07c", ears="pointy", eyes="round", iris="#9bd44f",
         pattern="mackerel", stripe="#3e3028", bold=True, liner=True),
    dict(stem="fold", zh="折耳猫", coat="#e3cfb3", ears="fold", eyes="big", iris="#ffb43a",
         chin="#fffaf0", stripe="#c9ac86", pattern="softtabby"),
    dict(stem="sphynx", zh="无毛猫", coat="#f3c9b6", ears="bat", eyes="almond", iris="#9fe05a",
         pattern="wrinkle", nowhisker=True, inner="#eaa8a0"),
    dict(stem="lion", zh="狮子猫", coat="#fffaf0", ears="pointy", eyes="odd", iris="#ffc24a",
         iris2="#6cc3ff", mane="#e2b170"),
    dict(stem="ragdoll", zh="布偶猫", coat="#f8f1e6", ears="small", eyes="big", iris="#5aaeff",
         pattern="ragdoll", point="#8b6e5e", fluff=True),
    dict(stem="napoleon", zh="拿破仑猫", coat="#b98358", ears="small", eyes="big", iris="#ffc24a",
         chin="#fff6ea", legs=True, fluff=True),
    dict(stem="persian", zh="波斯猫", coat="#f7e7d2", ears="tiny", eyes="flat", iris="#ff9f3a",
         bigfluff=True, flatface=True),
    dict(stem="garfield", zh="加菲猫", coat="#f4ad62", ears="tiny", eyes="sleepy", iris="#c9a63a",
         pattern="mackerel", stripe="#b9601f", bold=True, flatface=True, wide=True),
    dict(stem="mainecoon", zh="缅因猫", coat="#8f7356", ears="tuft", eyes="round", iris="#d6c24a",
         pattern="mackerel", stripe="#2f2620", chin="#f6efe4", fluff=True, tail=True, bold=True),
]

RAINBOW = ["#ff6b6b", "#ffa94d", "#ffd43b", "#69db7c", "#4dabf7", "#9775fa"]


def ear_shape(kind):
    """Left ear outline and inner-ear polygon (the right ear is the mirror image)."""
    table = {
        # base angles (deg, 0 = right, -90 = up), tip angle, tip distance from centre
        "pointy": (-162, -108, -134, R + 26),
        "tall": (-158, -112, -136, R + 33),
        "huge": (-176, -110, -146, R + 36),
        "bat": (-178, -112, -150, R + 38),
        "small": (-152, -116, -134, R + 17),
        "round": (-150, -118, -136, R + 14),
        "tiny": (-148, -118, -133, R + 13),
        "tuft": (-160, -112, -132, R + 30),
    }
    a1, a2, at, dist = table[kind]

    def pol(a, r):
        return (r * math.cos(math.radians(a)), r * math.sin(math.radians(a)))

    b1, b2, tip = pol(a1, R * 0.96), pol(a2, R * 0.96), pol(at, dist)
    inner_c = pol(at, R * 0.55)
    outer = [pol(at, R * 0.5), b1, tip, b2]
    if kind in ("round", "small", "tiny"):
        # rounded: a smooth curve through base, shoulders and tip
        s1 = ((b1[0] + tip[0]) / 2 + pol(at - 90, 4)[0], (b1[1] + tip[1]) / 2 + pol(at - 90, 4)[1])
        s2 = ((b2[0] + tip[0]) / 2 + pol(at + 90, 4)[0], (b2[1] + tip[1]) / 2 + pol(at + 90, 4)[1])
        outer_d = smooth_d([pol(at, R * 0.5), b1, s1, tip, s2, b2])
    else:
        outer_d = poly_d(outer)
    k = 0.58
    inner = [(inner_c[0] + (p[0] - inner_c[0]) * k, inner_c[1] + (p[1] - inner_c[1]) * k + 3)
             for p in (b1, tip, b2)]
    tuft = None
    if kind == "tuft":
        t2 = pol(at - 4, dist + 12)
        tuft = [pol(at - 12, dist - 8), t2, pol(at + 8, dist - 6)]
    return outer_d, poly_d(inner), tuft, tip


def mirror(d_or_pts):
    if isinstance(d_or_pts, list):
        return [(-x, y) for x, y in d_or_pts]
    # mirror an SVG path string of absolute coordinates: negate every x
    out, tokens, i = [], d_or_pts.replace("M", " M ").replace("C", " C ").replace("Z", " Z ").replace(
        "Q", " Q ").replace("L", " L ").split(), 0
    is_x = True
    for t in tokens:
        if t in ("M", "C", "Z", "Q", "L"):
            out.append(t)
            is_x = True
            continue
        v = float(t)
        out.append(f(-v) if is_x else f(v))
        is_x = not is_x
    return " ".join(out)


def head_fill(defs, c):
    base = c["coat"]
    if c.get("pattern") == "tipped":
        return defs.user_linear([(0, c["tip"]), (0.45, base), (1, c.get("chin", lighter(base)))], 0, -R, 0, R)
    return defs.user_radial([(0, lighter(base, 0.30)), (0.55, base), (1, darker(base, 0.10))], -20, -24, R * 1.45)


def coat_patterns(c, defs, clip_r):
    """Pattern shapes of the coat, already clipped to the head circle."""
    clip = circle_pts(0, 0, clip_r, 96)
    out = []
    pat = c.get("pattern")

    def blob(cx, cy, rx, ry, seed, col, rot=0, op=None):
        out.append(path(poly_d(clip_poly(blob_pts(cx, cy, rx, ry, seed, 0.10, 56, rot), clip)), col, op=op))

    def stripe(pts, w, col, kind="taper", op=None):
        widths = taper(len(pts), w) if kind == "taper" else spindle(len(pts), w)
        out.append(path(poly_d(clip_poly(stroke_pts(pts, widths), clip)), col, op=op))

    if pat == "calico":
        blob(-36, -34, 34, 28, 11, c["orange"], 20)
        blob(38, -30, 30, 30, 12, c["patch"], -10)
        blob(44, 40, 22, 16, 13, c["orange"], 30)
        blob(-46, 34, 14, 12, 14, c["patch"])
    elif pat == "cow":
        blob(26, -30, 38, 34, 21, c["patch"], 10)
        blob(-34, -52, 30, 18, 22, c["patch"], -15)
        blob(-44, 36, 18, 16, 23, c["patch"])
    elif pat == "classic":
        col = c["stripe"]
        for x, top, n in ((-13, -64, -40), (0, -66, -32), (13, -64, -40)):
            stripe(lerp_line((x, top), (x * 0.8, n), 8), 8, col)
        for side in (-1, 1):
            # the bullseye swirl on each cheek of a classic tabby
            cx = side * 47
            a0, a1 = (110, 360) if side > 0 else (70, -180)
            stripe(arc_line(cx, 8, 17, a0, a1, 22), 8, col, "spindle")
            out.append(path(poly_d(clip_poly(circle_pts(cx + side * 2, 8, 6, 24), clip)), col))
            stripe(lerp_line((side * 66, -30), (side * 36, -24), 8, 3 * side), 7, col)
    elif pat in ("mackerel", "softtabby"):
        col = c["stripe"]
        w = 9 if c.get("bold") else 7
        op = 0.55 if pat == "softtabby" else None
        for x, end in ((-14, -40), (0, -34), (14, -40)):
            stripe(lerp_line((x, -66), (x * 0.85, end), 8), w, col, op=op)
        for side in (-1, 1):
            for a in (-28, -2, 24):
                ang = a if side > 0 else 180 - a
                p0 = (66 * math.cos(math.radians(ang)), 66 * math.sin(math.radians(ang)))
                p1 = (40 * math.cos(math.radians(ang + 6 * side)), 40 * math.sin(math.radians(ang + 6 * side)))
                stripe(lerp_line(p0, p1, 8, 4 * side), w + 1, col, op=op)
        if c.get("liner"):
            for side in (-1, 1):
                stripe(lerp_line((side * 32, -2), (side * 54, -12), 6), 4, col)
    elif pat == "point":
        g = defs.user_radial([(0, c["point"], 1.0), (0.55, c["point"], 0.92), (1, c["point"], 0.0)], 0, 12, 46)
        out.append(ell(0, 12, 46, 40, g))
    elif pat == "ragdoll":
        g = defs.user_radial([(0, c["point"], 1.0), (0.5, c["point"], 0.85), (1, c["point"], 0.0)], 0, 2, 50)
        out.append(ell(0, 2, 50, 44, g))
        # the white inverted V that runs from the forehead down over the nose
        out.append(path(smooth_d([(0, -34), (7, -14), (20, 14), (24, 34), (0, 44), (-24, 34), (-20, 14), (-7, -14)]), c["coat"]))
    elif pat == "tipped":
        if c.get("dots"):
            for i in range(13):
                a = -160 + i * 11.5
                p0 = ((R + 2) * math.cos(math.radians(a)), (R + 2) * math.sin(math.radians(a)))
                p1 = ((R - 12) * math.cos(math.radians(a + 3)), (R - 12) * math.sin(math.radians(a + 3)))
                stripe([p0, ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2), p1], 5, c["tip"], op=0.75)
    elif pat == "wrinkle":
        for r in (22, 30, 38):
            out.append(polyline(arc_line(0, 4, r, -122, -58, 12), darker(c["coat"], 0.22), 2.6))
    return out


def eye(c, x, side, mood):
    """One eye at (x, -2). side is -1 (left) or 1 (right)."""
    y = -2
    out = []
    kind = c["eyes"]
    iris = c["iris"]
    if kind == "odd" and side > 0:
        iris = c["iris2"]
    ink_w = 3.0
    if mood == "closed" or mood == "sleep":
        return [polyline(arc_line(x, y - 6, 10, 20, 160, 10), INK, 3.6)]
    if mood in ("happy", "eat"):
        return [polyline(arc_line(x, y + 6, 10, 200, 340, 10), INK, 3.6)]
    r = 13 if kind == "big" else 11
    if kind == "flat":
        r = 11
        y += 4
    if kind == "almond":
        pts = []
        for i in range(24):
            a = 2 * math.pi * i / 24
            px, py = 13 * math.cos(a), 9.5 * math.sin(a) * (1.0 if math.sin(a) > 0 else 1.15)
            rot = math.radians(-14 * side)
            pts.append((x + px * math.cos(rot) - py * math.sin(rot), y + px * math.sin(rot) + py * math.cos(rot)))
        out.append(path(smooth_d(pts), iris, INK, ink_w))
        out.append(ell(x, y, 3.2, 8.0, INK))
        out.append(circ(x - 4, y - 3, 2.8, WHITE))
        return out
    out.append(ell(x, y, r, r * 1.06, iris, INK, 4.2 if c.get("liner") else ink_w))
    out.append(ell(x, y + 1, r * 0.46, r * 0.74, INK))
    out.append(circ(x - r * 0.36, y - r * 0.42, r * 0.3, WHITE))
    out.append(circ(x + r * 0.3, y + r * 0.36, r * 0.13, WHITE))
    if kind == "sleepy":
        # heavy upper lids: the drowsy look of a flat-faced exotic
        lid = "M%s %s A%s %s 0 0 1 %s %sZ" % (f(x - r - 2), f(y + 1), f(r + 2), f(r + 2), f(x + r + 2), f(y + 1))
        out.append(path(lid, c["coat"]))
        out.append(polyline([(x - r - 1, y + 1), (x + r + 1, y + 1)], INK, 3.4))
    if kind == "flat":
        out.append(polyline([(x - r * side * 0.2 - 12 * side, y - r - 3), (x + 8 * side, y - r + 1)], INK, 2.6))
    return out


def face(c, mood="open"):
    out = []
    dark = c["coat"] in ("#3b3842",)
    chin = c.get("chin")
    if chin:
        out.append(ell(-11, 20, 17, 13, chin))
        out.append(ell(11, 20, 17, 13, chin))
        out.append(ell(0, 30, 14, 10, chin))
    if c.get("pattern") == "cow":
        out.append(ell(-8, 24, 8, 4.5, c["patch"]))
    for side in (-1, 1):
        out += eye(c, side * 23, side, mood)
    ny = 9 if c.get("flatface") else 11
    out.append(path("M%s %s L%s %s L0 %sZ" % (f(-6), f(ny), f(6), f(ny), f(ny + 6)), NOSE, INK, 2.4))
    if mood == "eat":
        out.append(ell(0, ny + 16, 7, 7, "#c9485e", INK, 2.6))
        out.append(ell(0, ny + 19, 4, 3, "#ff9fb0"))
    else:
        out.append(path("M0 %s L0 %s Q-4 %s -9 %s M0 %s Q4 %s 9 %s" % (
            f(ny + 6), f(ny + 9), f(ny + 15), f(ny + 11), f(ny + 9), f(ny + 15), f(ny + 11)), None, INK, 2.8))
    if c.get("flatface"):
        # the short, high nose bridge of the flat-faced breeds
        out.append(polyline([(-5, ny - 6), (0, ny - 3), (5, ny - 6)], darker(c["coat"], 0.3), 2.2))
    out.append(ell(-38, 16, 8, 5, BLUSH, op=0.55 if mood != "happy" else 0.85))
    out.append(ell(38, 16, 8, 5, BLUSH, op=0.55 if mood != "happy" else 0.85))
    if not c.get("nowhisker"):
        wc = c.get("whisker", INK)
        for side in (-1, 1):
            for dy, ey in ((8, 2), (13, 13), (18, 24)):
                out.append(polyline([(side * 30, dy + 2), (side * 54, ey)], wc, 1.8, op=0.75))
    return out


def cat_head(c, defs, mood="open"):
    """The round cat piece, head centre at 0,0, radius 60."""
    out = []
    coat = c["coat"]
    ear_cols = [coat, coat]
    if c.get("pattern") == "calico":
        ear_cols = [c["orange"], c["patch"]]
    if c.get("pattern") == "cow":
        ear_cols = [c["patch"], c["patch"]]
    if c.get("pattern") in ("point", "ragdoll"):
        ear_cols = [c["point"], c["point"]]
    if c.get("pattern") == "tipped":
        ear_cols = [c["tip"], c["tip"]]
    if c.get("tail"):
        tail = arc_line(0, 0, R + 4, 75, -25, 14)
        tw = spindle(14, 30)
        out.append(path(poly_d(stroke_pts(tail, tw)), coat, INK, LW))
        for i in (3, 6, 9, 12):
            seg = tail[i - 1:i + 1]
            out.append(path(poly_d(stroke_pts(seg, [tw[i] * 0.9, tw[i] * 0.9])), c["stripe"]))
    if c.get("legs"):
        for x in (-24, 24):
            out.append(ell(x, R - 2, 14, 12, c.get("chin", coat), INK, LW))
            out.append(polyline([(x - 4, R + 4), (x - 4, R + 9)], INK, 2.2))
            out.append(polyline([(x + 4, R + 4), (x + 4, R + 9)], INK, 2.2))
    if c.get("mane"):
        pts = []
        for i in range(44):
            a = 2 * math.pi * i / 44 + 0.05
            rr = R + 16 if i % 2 == 0 else R + 3
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        g = defs.user_radial([(0, lighter(c["mane"], 0.2)), (0.75, c["mane"]), (1, darker(c["mane"], 0.12))], 0, 0, R + 16)
        out.append(path(poly_d(pts), g, INK, LW))
    if c["ears"] != "fold":
        od, idd, tuft, tip = ear_shape(c["ears"])
        for side, col in ((-1, ear_cols[0]), (1, ear_cols[1])):
            o = od if side < 0 else mirror(od)
            i = idd if side < 0 else mirror(idd)
            if tuft:
                t = tuft if side < 0 else mirror(tuft)
                out.append(path(poly_d(t), darker(coat, 0.2), INK, LW * 0.6))
            out.append(path(o, col, INK, LW))
            out.append(path(i, c.get("inner", EAR_PINK)))
    fill = head_fill(defs, c)
    fluff = c.get("fluff") or c.get("bigfluff")
    if c.get("bigfluff"):
        shape = scallop_d(0, 0, R - 5, 15, 4.2, 0.1)
    elif fluff:
        shape = scallop_d(0, 0, R - 3, 18, 2.6, 0.1)
    elif c.get("wide"):
        shape = smooth_d(ellipse_pts(0, 2, R + 2, R - 2, 0, 32))
    else:
        shape = None
    if shape:
        out.append(path(shape, fill))
    else:
        out.append(circ(0, 0, R, fill))
    clip_r = R - 3 if fluff else R
    out += coat_patterns(c, defs, clip_r)
    if shape:
        out.append(path(shape, None, INK, LW))
    else:
        out.append(circ(0, 0, R, None, INK, LW))
    if c["ears"] == "fold":
        for side in (-1, 1):
            pts = [(side * 22, -R * 0.99), (side * 50, -R * 0.72), (side * 34, -R * 0.52)]
            d = smooth_d([(side * 20, -R * 0.93), (side * 36, -R * 1.02), (side * 52, -R * 0.74), (side * 40, -R * 0.56), (side * 28, -R * 0.66)])
            out.append(path(d, darker(coat, 0.08), INK, LW * 0.8))
    # a soft shine on the top left makes the ball look round
    out.append(ell(-24, -36, 14, 7, "#ffffff", op=0.35, rot=-30))
    out += face(c, mood)
    return out


def rainbow_head(defs, mood="open"):
    """The rainbow cat: a white cat wearing rainbow bands, the joker piece."""
    c = dict(coat="#ffffff", ears="pointy", eyes="big", iris="#b07cff", stem="rainbow")
    out = []
    od, idd, _, _ = ear_shape("pointy")
    out.append(path(od, RAINBOW[0], INK, LW))
    out.append(path(mirror(od), RAINBOW[5], INK, LW))
    out.append(path(idd, EAR_PINK))
    out.append(path(mirror(idd), EAR_PINK))
    out.append(circ(0, 0, R, "#ffffff"))
    clip = circle_pts(0, 0, R, 96)
    for i, col in enumerate(RAINBOW):
        y0 = -R + i * (2 * R / 6)
        band = [(-R - 5, y0 - 6 + 0), (R + 5, y0 - 14), (R + 5, y0 + 2 * R / 6 - 14), (-R - 5, y0 + 2 * R / 6 - 6)]
        out.append(path(poly_d(clip_poly(band, clip)), col, op=0.85))
    out.append(circ(0, 0, R, None, INK, LW))
    # a white face patch keeps the face readable over the bands
    out.append(ell(0, 8, 44, 34, "#ffffff", op=0.9))
    out.append(ell(-24, -36, 14, 7, "#ffffff", op=0.45, rot=-30))
    for sx, sy, s in ((-44, -30, 5), (46, -24, 4), (40, 40, 3.5)):
        out.append(star_path(sx, sy, s, s * 0.42, "#ffffff"))
    out += face(c, mood)
    return out


def star_pts(cx, cy, r1, r2, n=5, a0=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(a0 + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_path(cx, cy, r1, r2, fill, stroke=None, sw=None, n=5, op=None):
    return path(poly_d(star_pts(cx, cy, r1, r2, n)), fill, stroke, sw, op)


PIECE = 260.0   # piece files are 260 x 260 units = 2.6 x 2.6 world units (room for tall ears)
PIECE_SCALE = 1.25  # local radius 60 -> 75 units = body circle of radius 0.75 world units


def piece_file(rel, items, defs):
    write(rel, PIECE, PIECE, [group(items, "translate(%s %s) scale(%s)" % (f(PIECE / 2), f(PIECE / 2), PIECE_SCALE))], defs)


def face_file(rel, items, defs):
    write(rel, 128, 128, items, defs, vb=(-90, -106, 180, 180))


def make_cats():
    for i, c in enumerate(CATS):
        d = Defs()
        piece_file("cats/cat%02d_%s.svg" % (i, c["stem"]), cat_head(c, d), d)
        d = Defs()
        face_file("faces/face%02d_%s.svg" % (i, c["stem"]), cat_head(c, d), d)
    d = Defs()
    piece_file("pieces/rcat_rainbow.svg", rainbow_head(d), d)


# ----------------------------------------------------------------------------------------
# Cat-home and title-screen cats: the same twenty cats, sitting, with a body and a tail.
# Files are 240 x 240 units (2.4 world units); the cat sits on the bottom edge.

def body_patterns(c, defs, clip):
    out = []
    pat = c.get("pattern")

    def blob(cx, cy, rx, ry, seed, col, rot=0, op=None):
        out.append(path(poly_d(clip_poly(blob_pts(cx, cy, rx, ry, seed, 0.10, 56, rot), clip)), col, op=op))

    def stripe(pts, w, col, op=None):
        out.append(path(poly_d(clip_poly(stroke_pts(pts, taper(len(pts), w)), clip)), col, op=op))

    if pat == "calico":
        blob(-30, -18, 30, 24, 31, c["orange"], 10)
        blob(34, -6, 28, 30, 32, c["patch"])
    elif pat == "cow":
        blob(28, -16, 34, 28, 41, c["patch"])
        blob(-36, 18, 18, 16, 42, c["patch"])
    elif pat in ("classic", "mackerel", "softtabby"):
        op = 0.55 if pat == "softtabby" else None
        for side in (-1, 1):
            for y in (-24, -6, 12):
                stripe(lerp_line((side * 70, y), (side * 36, y + 6), 8, 3 * side), 9, c["stripe"], op)
    elif pat in ("point", "ragdoll"):
        g = defs.user_linear([(0, c["point"], 0.0), (1, c["point"], 0.55)], 0, -20, 0, 50)
        out.append(path(poly_d(clip), g))
    elif pat == "tipped":
        g = defs.user_linear([(0, c["tip"], 0.75), (0.6, c["tip"], 0.0)], 0, -45, 0, 30)
        out.append(path(poly_d(clip), g))
    return out


def tail_of(c, pts, width):
    col = c["coat"]
    if c.get("pattern") in ("point", "ragdoll"):
        col = c["point"]
    if c.get("pattern") == "tipped":
        col = c["tip"]
    if c.get("pattern") == "cow" or c["stem"] == "black":
        col = c.get("patch", col)
    if c.get("pattern") == "calico":
        col = c["orange"]
    out = [path(poly_d(stroke_pts(pts, spindle(len(pts), width) if c.get("fluff") or c.get("bigfluff") or c.get("tail")
                                   else taper(len(pts), width, 0.7))), col, INK, LW)]
    if c.get("pattern") in ("classic", "mackerel") or c.get("tail"):
        for i in range(3, len(pts) - 1, 3):
            seg = pts[i - 1:i + 1]
            out.append(path(poly_d(stroke_pts(seg, [width * 0.75, width * 0.75])), c["stripe"]))
    return out


def sitting_body(c, defs, lying=False):
    out = []
    coat = c["coat"]
    if lying:
        bx, by, rx, ry = 20, 150, 78, 40
    else:
        bx, by, rx, ry = 0, 138, 56, 54
    if c.get("bigfluff") or c.get("fluff"):
        rx += 4
    tail = (arc_line(bx + rx - 20, by + 10, 52, 90, -60, 16) if not lying else
            [(bx + (rx - 4) * math.cos(math.radians(a)), by + (ry - 2) * math.sin(math.radians(a)))
             for a in range(0, 170, 10)])
    if not lying:
        out += tail_of(c, tail, 22 if not c.get("tail") else 34)
    fill = defs.user_radial([(0, lighter(coat, 0.3)), (0.6, coat), (1, darker(coat, 0.12))], bx - 20, by - 30, rx * 1.6)
    if c["stem"] == "sphynx":
        body = ellipse_pts(bx, by, rx - 6, ry, 0, 64)
    else:
        body = ellipse_pts(bx, by, rx, ry, 0, 64)
    out.append(path(smooth_d(body[::2]), fill))
    out += body_patterns(c, defs, body)
    belly = c.get("chin", lighter(coat, 0.35) if c["stem"] != "black" else "#4c4852")
    if not lying:
        out.append(ell(bx, by + 6, rx * 0.45, ry * 0.65, belly, op=0.9))
    out.append(path(smooth_d(body[::2]), None, INK, LW))
    paw = c.get("chin", coat)
    if c.get("pattern") in ("point",):
        paw = c["point"]
    if lying:
        out += tail_of(c, tail, 20 if not c.get("tail") else 30)
        for x in (-44, -16):
            out.append(ell(bx + x, by + ry - 4, 15, 10, paw, INK, LW))
    else:
        for x in (-20, 20):
            h = 10 if c.get("legs") else 16
            out.append(ell(bx + x, by + ry - 6, 15, h, paw, INK, LW))
            out.append(polyline([(bx + x - 4, by + ry - 2), (bx + x - 4, by + ry + 4)], INK, 2.0))
            out.append(polyline([(bx + x + 4, by + ry - 2), (bx + x + 4, by + ry + 4)], INK, 2.0))
    return out


def heart_d(cx, cy, s):
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %sZ" % (
        f(cx), f(cy + s * 0.9),
        f(cx - s * 1.4), f(cy), f(cx - s * 0.7), f(cy - s * 1.0), f(cx), f(cy - s * 0.35),
        f(cx + s * 0.7), f(cy - s * 1.0), f(cx + s * 1.4), f(cy), f(cx), f(cy + s * 0.9)))


def z_d(x, y, s):
    return "M%s %sL%s %sL%s %sL%s %s" % (f(x), f(y), f(x + s), f(y), f(x), f(y + s), f(x + s), f(y + s))


def bowl(cx, cy, w, fill_level=1.0, col="#ff8f70"):
    out = []
    out.append(path("M%s %s L%s %s Q%s %s %s %s Q%s %s %s %sZ" % (
        f(cx - w), f(cy - 12), f(cx + w), f(cy - 12), f(cx + w * 0.9), f(cy + 16), f(cx + w * 0.55), f(cy + 16),
        f(cx), f(cy + 20), f(cx - w * 0.55), f(cy + 16)), col, INK, LW))
    if fill_level > 0:
        rnd = random.Random(int(w * 10))
        for i in range(int(10 * fill_level)):
            x = cx - w * 0.75 + rnd.random() * w * 1.5
            out.append(ell(x, cy - 14 - rnd.random() * 6 * fill_level, 6, 4.5, "#c7803e", INK, 1.8, rot=rnd.randint(-40, 40)))
    out.append(ell(cx, cy - 12, w, 5, None, INK, LW * 0.8))
    out.append(ell(cx - w * 0.4, cy + 2, w * 0.2, 3, "#ffffff", op=0.4))
    return out


def home_cat(c, state):
    d = Defs()
    items = []
    if state == "asleep":
        items += sitting_body(c, d, lying=True)
        items.append(group(cat_head(c, d, "sleep"), "translate(%s %s) scale(0.74)" % (f(-46), f(128))))
        for x, y, s in ((46, 54, 14), (66, 34, 10), (80, 18, 7)):
            items.append(path(z_d(x, y, s), None, "#7aa7e0", 3.6))
    elif state == "eating":
        items += sitting_body(c, d)
        items.append(group(cat_head(c, d, "eat"), "translate(0 74) scale(0.78)"))
        items += bowl(0, 200, 50)
    else:
        items += sitting_body(c, d)
        mood = "happy" if state == "touched" else "open"
        items.append(group(cat_head(c, d, mood), "translate(0 66) scale(0.8)"))
        if state == "touched":
            items.append(path(heart_d(-78, 30, 11), "#ff6f91", INK, 3))
            items.append(path(heart_d(80, 14, 8), "#ff6f91", INK, 3))
            items.append(path(heart_d(64, 50, 6), "#ffa3b8", INK, 2.5))
    write("home_cats/home%02d_%s_%s.svg" % (CATS.index(c), c["stem"], state), 240, 240,
          [group(items, "translate(120 8)")], d)


def make_home_cats():
    for c in CATS:
        for s in ("awake", "asleep", "touched", "eating"):
            home_cat(c, s)


# ----------------------------------------------------------------------------------------
# Special pieces: same 260-unit box and 0.75-unit body circle as the cats.

def sun_piece():
    d = Defs()
    out = []
    rays = star_pts(0, 0, R + 14, R - 6, 12, -90)
    out.append(path(smooth_d(rays) if False else poly_d(rays), GOLD_DARK, INK, LW))
    out.append(circ(0, 0, R - 8, d.user_radial([(0, "#fff6b0"), (0.6, GOLD), (1, "#ffae1c")], -16, -18, R * 1.2), INK, LW))
    out.append(ell(-20, -26, 13, 7, "#ffffff", op=0.45, rot=-30))
    for side in (-1, 1):
        out.append(polyline(arc_line(side * 18, -4, 8, 200, 340, 10), INK, 3.6))
        out.append(ell(side * 32, 12, 7, 4.5, "#ff8f5a", op=0.7))
    out.append(path("M-10 12 Q0 24 10 12", "#ff8f5a", INK, 3))
    return out, d


def diamond_piece():
    d = Defs()
    top, mid, bot = -48, -16, 58
    outline = [(-34, top), (34, top), (62, mid), (0, bot), (-62, mid)]
    out = [path(poly_d(outline), d.user_linear([(0, "#c9f4ff"), (1, "#3fa8f5")], 0, top, 0, bot), INK, LW)]
    facets = [
        ([(-34, top), (-14, top), (-28, mid)], "#e8fbff"),
        ([(-14, top), (14, top), (0, mid)], "#a6e6ff"),
        ([(14, top), (34, top), (28, mid)], "#7fd2ff"),
        ([(-62, mid), (-28, mid), (0, bot)], "#8fdcff"),
        ([(-28, mid), (28, mid), (0, bot)], "#55bdf7"),
        ([(28, mid), (62, mid), (0, bot)], "#2f95e0"),
    ]
    for pts, col in facets:
        out.append(path(poly_d(pts), col, INK, 2.4))
    out.append(polyline([(-62, mid), (62, mid)], INK, 3))
    out.append(star_path(-30, -34, 9, 3, "#ffffff", n=4, op=0.9))
    out.append(star_path(40, 8, 6, 2, "#ffffff", n=4, op=0.8))
    return out, d


def ice_piece():
    d = Defs()
    out = [circ(0, 0, R - 2, d.user_radial([(0, "#ffffff"), (0.5, ICE), (1, ICE_DARK)], -18, -20, R * 1.3), INK, LW)]
    for a in range(0, 180, 60):
        x, y = 34 * math.cos(math.radians(a)), 34 * math.sin(math.radians(a))
        out.append(line(-x, -y, x, y, "#ffffff", 5))
        for s in (-1, 1):
            bx, by = s * x * 0.6, s * y * 0.6
            for t in (-50, 50):
                aa = math.radians(a + t + (180 if s < 0 else 0))
                out.append(line(bx, by, bx + 11 * math.cos(aa), by + 11 * math.sin(aa), "#ffffff", 4))
    out.append(circ(0, 0, 7, "#ffffff"))
    out.append(ell(-24, -34, 14, 7, "#ffffff", op=0.7, rot=-30))
    for px, py in ((-40, 20), (36, -30), (30, 38)):
        out.append(star_path(px, py, 6, 2, "#ffffff", n=4))
    return out, d


def fire_piece():
    d = Defs()
    out = []
    # flame tongues lick up from behind the ball; the outer ones lean outwards
    for a, h, col in ((-160, 12, FIRE_DARK), (-20, 12, FIRE_DARK), (-126, 20, FIRE), (-54, 20, FIRE), (-90, 24, "#ffb347")):
        rad = math.radians(a)
        bx, by = (R - 16) * math.cos(rad), (R - 16) * math.sin(rad)
        tx, ty = (R + h) * math.cos(rad), (R + h) * math.sin(rad) - 4
        nx, ny = -math.sin(rad) * 18, math.cos(rad) * 18
        lean = 10 if a < -90 else (-10 if a > -90 else 6)
        # a flame: fat at the root, bulging on one side, curling to a leaning tip
        out.append(path(smooth_d([(bx + nx, by + ny), ((bx + tx) / 2 + nx * 0.9, (by + ty) / 2 + ny * 0.4),
                                  (tx + lean, ty), ((bx + tx) / 2 - nx * 0.4, (by + ty) / 2 - ny * 0.9),
                                  (bx - nx, by - ny)]), col, INK, LW))
    out.append(circ(0, 4, R - 6, d.user_radial([(0, "#fff3a0"), (0.5, "#ffb347"), (1, FIRE_DARK)], -8, 14, R * 1.1), INK, LW))
    out.append(ell(-22, -20, 12, 6, "#ffffff", op=0.5, rot=-30))
    # a cheeky, slightly cross face: it burns the cats it touches
    for side in (-1, 1):
        out.append(ell(side * 18, 6, 7, 9, INK))
        out.append(circ(side * 18 - 2, 3, 2.6, WHITE))
        out.append(polyline([(side * 28, -10), (side * 10, -4)], INK, 4))
        out.append(ell(side * 32, 22, 7, 4, "#ff5a3a", op=0.6))
    out.append(path("M-12 24 Q0 34 12 24", None, INK, 3.6))
    return out, d


def magnet_piece(sign):
    d = Defs()
    base = PLUS_RED if sign > 0 else MINUS_BLUE
    out = [circ(0, 0, R + 6, d.user_radial([(0, base, 0.0), (0.7, base, 0.0), (0.85, base, 0.35), (1, base, 0.0)], 0, 0, R + 10))]
    out.append(circ(0, 0, R - 2, d.user_radial([(0, lighter(base, 0.55)), (0.6, base), (1, darker(base, 0.3))], -18, -20, R * 1.3), INK, LW))
    out.append(circ(0, 0, R - 16, None, "#ffffff", 4, op=0.6))
    out.append(rect(-24, -7, 48, 14, 6, "#ffffff", INK, 3))
    if sign > 0:
        out.append(rect(-7, -24, 14, 48, 6, "#ffffff", INK, 3))
        out.append(rect(-5, -5, 10, 10, 0, "#ffffff"))
    out.append(ell(-24, -34, 14, 7, "#ffffff", op=0.5, rot=-30))
    return out, d


def magnet_field(sign):
    """The field area of a magnet piece (drawn under it, scaled by the template)."""
    d = Defs()
    base = PLUS_RED if sign > 0 else MINUS_BLUE
    out = [circ(0, 0, 190, d.user_radial([(0, base, 0.30), (0.7, base, 0.12), (1, base, 0.0)], 0, 0, 190))]
    for r in (80, 125, 170):
        out.append(circ(0, 0, r, None, base, 4, op=0.35))
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        r0, r1 = (150, 100) if sign > 0 else (100, 150)  # arrows in for plus, out for minus
        x0, y0, x1, y1 = r0 * math.cos(a), r0 * math.sin(a), r1 * math.cos(a), r1 * math.sin(a)
        out.append(line(x0, y0, x1, y1, base, 6, op=0.5))
        ah = math.atan2(y1 - y0, x1 - x0)
        tip = [(x1 + 8 * math.cos(ah), y1 + 8 * math.sin(ah)),
               (x1 + 14 * math.cos(ah + 2.5), y1 + 14 * math.sin(ah + 2.5)),
               (x1 + 14 * math.cos(ah - 2.5), y1 + 14 * math.sin(ah - 2.5))]
        out.append(path(poly_d(tip), base, op=0.6))
    write("pieces/field_%s.svg" % ("plus" if sign > 0 else "minus"), 400, 400, [group(out, "translate(200 200)")], d)


def overlays():
    """Frozen and burning marks, drawn over a tinted piece so that even the black cat reads."""
    d = Defs()
    out = []
    clip = circle_pts(0, 0, R, 96)
    out.append(circ(0, 0, R, d.user_radial([(0, "#e9fbff", 0.15), (0.75, ICE, 0.35), (1, ICE_DARK, 0.75)], 0, 0, R)))
    shards = [[(-R, -10), (-40, -22), (-46, 6)], [(30, -R), (18, -40), (44, -38)], [(R, 20), (40, 16), (46, 40)],
              [(-20, R), (-30, 40), (-6, 44)]]
    for s in shards:
        out.append(path(poly_d(clip_poly(s, clip)), "#ffffff", op=0.75))
    out.append(circ(0, 0, R, None, "#9fe3ff", 5))
    for px, py, s in ((-36, -40, 9), (42, -18, 7), (-8, 46, 6)):
        out.append(star_path(px, py, s, s * 0.3, "#ffffff", n=4))
    piece_file("pieces/overlay_frozen.svg", out, d)
    d = Defs()
    out = []
    for i, (a, h) in enumerate(((-150, 26), (-110, 34), (-70, 30), (-30, 24), (-130, 18), (-50, 20))):
        rad = math.radians(a)
        bx, by = (R - 6) * math.cos(rad), (R - 6) * math.sin(rad)
        tx, ty = (R + h) * math.cos(rad), (R + h) * math.sin(rad)
        nx, ny = -math.sin(rad) * 12, math.cos(rad) * 12
        pts = [(bx + nx, by + ny), (tx, ty - 6), (bx - nx, by - ny)]
        out.append(path(smooth_d(pts + [(bx, by + 6)]), FIRE if i % 2 else "#ffb347", INK, 3, op=0.95))
    out.append(circ(0, 0, R, d.user_radial([(0, FIRE, 0.0), (0.7, FIRE, 0.15), (1, FIRE_DARK, 0.55)], 0, 0, R)))
    for px, py in ((-30, 40), (34, 30), (0, -10)):
        out.append(circ(px, py, 3.5, "#ffdd55", op=0.9))
    piece_file("pieces/overlay_burning.svg", out, d)


def make_specials():
    for name, fn in (("sun", sun_piece), ("diamond", diamond_piece), ("iceball", ice_piece), ("fireball", fire_piece)):
        items, d = fn()
        piece_file("pieces/%s.svg" % name, items, d)
        items, d = fn()
        face_file("faces/face_%s.svg" % name, items, d)
    for sign, name in ((1, "plus"), (-1, "minus")):
        items, d = magnet_piece(sign)
        piece_file("pieces/magnet_%s.svg" % name, items, d)
        items, d = magnet_piece(sign)
        face_file("faces/face_magnet_%s.svg" % name, items, d)
        magnet_field(sign)
    overlays()


# ----------------------------------------------------------------------------------------
# Tools: an icon in a soap bubble (so a floating tool never looks like a piece) and the
# effect picture its touch shows. Icons are 160 x 160 units (1.6 world units).

TOOLS = ["biscuit", "moneybag", "laser_yellow", "mask", "catnip", "laser_green",
         "fishbone", "yarn", "laser_red", "feather", "godzilla", "windmill"]


def bubble(d):
    return [circ(0, 0, 74, d.user_radial([(0, "#ffffff", 0.15), (0.8, "#ffffff", 0.45), (1, "#dff4ff", 0.9)], 0, 0, 74)),
            circ(0, 0, 74, None, "#ffffff", 4, op=0.9),
            path("M-52 -30 Q-44 -52 -22 -60", None, "#ffffff", 6, op=0.9)]


def double_arrow(length, col, vertical=False, ang=0):
    half = length / 2
    shaft = [(-half + 22, -7), (half - 22, -7), (half - 22, -17), (half, 0), (half - 22, 17), (half - 22, 7),
             (-half + 22, 7), (-half + 22, 17), (-half, 0), (-half + 22, -17)]
    rot = 90 if vertical else ang
    return group([path(poly_d(shaft), col, INK, 4)], "rotate(%s)" % f(rot))


def tool_icon(name):
    d = Defs()
    o = bubble(d)
    if name == "biscuit":
        body = ellipse_pts(-6, 0, 40, 26, 0, 40)
        o.append(path(poly_d([(26, 0), (54, -24), (50, 0), (54, 24)]), "#d99550", INK, LW))
        o.append(path(smooth_d(body[::2]), d.user_radial([(0, "#ffe0a8"), (1, "#e0a05a")], -16, -10, 50), INK, LW))
        for x, y in ((-10, -8), (4, 4), (-20, 8), (12, -10), (-2, -14), (18, 8)):
            o.append(circ(x, y, 2.6, "#b9733a"))
        o.append(circ(-30, -4, 5, INK))
        o.append(circ(-31.5, -5.5, 1.6, WHITE))
        o.append(path("M-8 -24 Q-4 -30 4 -26", None, "#fff3d6", 3, op=0.8))
    elif name == "moneybag":
        o.append(path("M-20 -34 Q0 -44 20 -34 L12 -20 L-12 -20Z", "#c98a3c", INK, LW))
        o.append(path(smooth_d([(-12, -20), (12, -20), (40, 6), (42, 34), (0, 46), (-42, 34), (-40, 6)]),
                      d.user_radial([(0, "#f3c27a"), (1, "#c0843a")], -12, 0, 60), INK, LW))
        o.append(rect(-18, -26, 36, 9, 4, PLUS_RED, INK, 3))
        o.append(circ(0, 16, 17, GOLD, INK, 3.5))
        o.append(circ(0, 20, 5, GOLD_DARK))
        for x, y in ((-7, 10), (0, 7), (7, 10)):
            o.append(circ(x, y, 2.6, GOLD_DARK))
    elif name == "laser_yellow":
        o.append(double_arrow(120, "#ffe14a"))
        o.append(star_path(0, 0, 22, 9, "#fff7b0", INK, 3.5, n=4))
    elif name == "laser_green":
        o.append(double_arrow(120, "#7be36b", vertical=True))
        o.append(star_path(0, 0, 22, 9, "#dcffd0", INK, 3.5, n=4))
    elif name == "laser_red":
        o.append(double_arrow(118, "#ff6b5e", ang=45))
        o.append(double_arrow(118, "#ff6b5e", ang=-45))
        o.append(star_path(0, 0, 20, 8, "#ffd7cf", INK, 3.5, n=4))
    elif name == "mask":
        od, _, _, _ = ear_shape("pointy")
        m = group([path(od, "#a77bf0", INK, LW * 1.2), path(mirror(od), "#a77bf0", INK, LW * 1.2),
                   ell(0, 4, 62, 40, "#a77bf0", INK, LW * 1.2),
                   ell(-24, 0, 15, 10, "#3a2a52", INK, 3), ell(24, 0, 15, 10, "#3a2a52", INK, 3),
                   star_path(0, -20, 7, 3, GOLD, n=5)], "scale(0.68) translate(0 10)")
        o.append(path("M-42 4 Q-62 10 -60 30", None, "#ff8fb8", 4))
        o.append(path("M42 4 Q62 10 60 30", None, "#ff8fb8", 4))
        o.append(m)
    elif name == "catnip":
        for a, col in ((-40, "#62c96e"), (40, "#4fb85e"), (0, "#78d884")):
            leaf = [(0, 36), (-18, 6), (-12, -26), (0, -44), (12, -26), (18, 6)]
            vein = polyline([(0, 30), (0, -34)], "#2f8a3c", 3)
            o.append(group([path(smooth_d(leaf), col, INK, LW), vein,
                            polyline([(0, 0), (-10, -12)], "#2f8a3c", 2.2), polyline([(0, 10), (10, -2)], "#2f8a3c", 2.2)],
                           "rotate(%s 0 30) translate(0 -4)" % a))
        o.append(circ(0, 30, 6, "#8a5a34", INK, 3))
    elif name == "fishbone":
        o.append(path(smooth_d([(-54, 0), (-34, -20), (-20, 0), (-34, 20)]), "#f4f1ea", INK, LW))
        o.append(circ(-38, -4, 3.5, INK))
        o.append(rect(-22, -4, 58, 8, 4, "#f4f1ea", INK, 3.5))
        for x in (-10, 4, 18):
            o.append(path("M%s -3 Q%s -20 %s -26" % (f(x), f(x + 4), f(x + 10)), None, INK, 9))
            o.append(path("M%s -3 Q%s -20 %s -26" % (f(x), f(x + 4), f(x + 10)), None, "#f4f1ea", 4))
            o.append(path("M%s 3 Q%s 20 %s 26" % (f(x), f(x + 4), f(x + 10)), None, INK, 9))
            o.append(path("M%s 3 Q%s 20 %s 26" % (f(x), f(x + 4), f(x + 10)), None, "#f4f1ea", 4))
        o.append(path(poly_d([(34, 0), (56, -20), (50, 0), (56, 20)]), "#f4f1ea", INK, LW))
    elif name == "yarn":
        o.append(path("M30 30 Q52 40 44 56 Q36 66 56 70", None, "#ff7eb6", 4))
        o.append(circ(0, 0, 40, d.user_radial([(0, "#ffb3d6"), (1, "#ff6fae")], -12, -14, 50), INK, LW))
        clip = circle_pts(0, 0, 38, 64)
        for i, a in enumerate((-30, 20, 70, 120)):
            pts = arc_line(30 * math.cos(math.radians(a)), 30 * math.sin(math.radians(a)), 44, a + 120, a + 240, 14)
            o.append(path(poly_d(clip_poly(stroke_pts(pts, [3.2] * 14), clip)), "#d94f8f"))
        o.append(circ(0, 0, 40, None, INK, LW))
        o.append(ell(-14, -20, 10, 5, "#ffffff", op=0.5, rot=-30))
    elif name == "feather":
        spine = lerp_line((-38, 46), (34, -50), 12, 10)
        vane = stroke_pts(spine[2:], spindle(10, 44))
        o.append(path(smooth_d(vane[::1]), d.user_linear([(0, "#7fe0d2"), (1, "#4fa8e8")], -30, 40, 30, -40), INK, LW))
        for i in range(3, 11, 2):
            x, y = spine[i]
            o.append(polyline([(x, y), (x - 16, y - 6)], "#ffffff", 2.4, op=0.8))
            o.append(polyline([(x, y), (x + 10, y + 14)], "#ffffff", 2.4, op=0.8))
        o.append(polyline(spine, INK, 3.6))
    elif name == "godzilla":
        spikes = [(-30, -28), (-20, -52), (-8, -34), (4, -58), (14, -36), (28, -50), (30, -26)]
        o.append(path(poly_d(spikes + [(0, -20)]), "#a6e36b", INK, LW))
        head = [(-44, 10), (-40, -22), (-10, -36), (30, -30), (52, -8), (54, 14), (30, 30), (-30, 32)]
        o.append(path(smooth_d(head), d.user_radial([(0, "#8ee06a"), (1, "#3f9e45")], -10, -10, 60), INK, LW))
        o.append(path("M10 10 Q34 8 50 12 Q40 30 14 26Z", "#c9485e", INK, 3.4))
        for x in (20, 30, 40):
            o.append(path(poly_d([(x - 4, 11), (x + 4, 11), (x, 18)]), WHITE))
        o.append(circ(-10, -12, 11, WHITE, INK, 3))
        o.append(circ(-7, -12, 5.5, INK))
        o.append(circ(-9, -15, 2, WHITE))
        o.append(ell(-30, 14, 6, 4, BLUSH, op=0.6))
        o.append(circ(38, -14, 2.5, "#2f6e2f"))
    elif name == "windmill":
        o.append(rect(-4, 0, 8, 66, 4, WOOD, INK, 3.5))
        cols = ["#ff7b6b", "#ffd43b", "#4dabf7", "#69db7c"]
        for i, col in enumerate(cols):
            blade = [(0, 0), (0, -46), (30, -34)]
            o.append(group([path(poly_d(blade), col, INK, LW * 0.9)], "rotate(%s)" % (i * 90)))
        o.append(circ(0, 0, 7, WHITE, INK, 3))
    write("tools/tool%02d_%s_icon.svg" % (TOOLS.index(name), name), 160, 160, [group(o, "translate(80 80)")], d)


def tool_effect(name):
    """The picture the tool's effect object shows. Sizes in the README."""
    d = Defs()
    i = TOOLS.index(name)
    rel = "tools/tool%02d_%s_effect.svg" % (i, name)
    if name in ("laser_yellow", "laser_green"):
        col, core = ("#ffe14a", "#fffbe0") if name == "laser_yellow" else ("#6fe36b", "#eaffe6")
        w, h = 1200, 100
        beam = [rect(0, 0, w, h, 50, d.linear([(0, col, 0.0), (0.3, col, 0.75), (0.5, core, 1.0), (0.7, col, 0.75), (1, col, 0.0)], 0, 0, 0, 1)),
                rect(0, 38, w, 24, 12, core, op=0.95)]
        for k in range(14):
            x = 40 + k * 86
            beam.append(star_path(x, 50 + (18 if k % 2 else -18), 12, 4, "#ffffff", n=4, op=0.9))
        if name == "laser_green":
            write(rel, h, w, [group(beam, "translate(%s 0) rotate(90)" % f(h))], d)
        else:
            write(rel, w, h, beam, d)
    elif name == "laser_red":
        s = 1400
        items = []
        for ang in (45, -45):
            g = d.linear([(0, "#ff6b5e", 0.0), (0.3, "#ff6b5e", 0.9), (0.5, "#fff0ec", 1.0), (0.7, "#ff6b5e", 0.75), (1, "#ff6b5e", 0.0)], 0, 0, 0, 1)
            items.append(group([rect(-s * 0.7, -50, s * 1.4, 100, 50, g), rect(-s * 0.7, -12, s * 1.4, 24, 12, "#fff0ec")],
                               "translate(%s %s) rotate(%s)" % (f(s / 2), f(s / 2), f(ang))))
        write(rel, s, s, items, d)
    elif name in ("biscuit", "feather", "fishbone", "mask", "yarn", "moneybag"):
        size = {"biscuit": 300, "feather": 600, "fishbone": 240, "mask": 240, "yarn": 240, "moneybag": 400}[name]
        col = {"biscuit": "#ffcf7a", "feather": "#7fe0d2", "fishbone": "#cfe8ff", "mask": "#c3a6ff",
               "yarn": "#ff9fcf", "moneybag": GOLD}[name]
        r = size / 2
        items = [circ(r, r, r - 4, d.radial([(0, col, 0.05), (0.7, col, 0.35), (0.92, col, 0.7), (1, col, 0.0)], 0.5, 0.5, 0.5)),
                 circ(r, r, r - 10, None, "#ffffff", 5, op=0.8)]
        rnd = random.Random(size + len(name))
        for k in range(12):
            a = 2 * math.pi * k / 12 + rnd.random() * 0.3
            rr = r * (0.55 + 0.3 * rnd.random())
            x, y = r + rr * math.cos(a), r + rr * math.sin(a)
            if name == "biscuit":
                items.append(ell(x, y, 9, 6, "#e0a05a", INK, 2.5, rot=rnd.randint(0, 180)))
            elif name == "feather":
                items.append(path("M%s %s q%s %s %s %s" % (f(x - 30), f(y), f(30), f(-24), f(60), f(0)), None, "#3fb8a8", 7, op=0.85))
            elif name == "yarn":
                items.append(circ(x, y, 8, RAINBOW[k % 6], INK, 2))
            elif name == "moneybag":
                items.append(circ(x, y, 13, GOLD, INK, 3))
            else:
                items.append(star_path(x, y, 12, 4.5, "#ffffff", INK, 2, n=4))
        write(rel, size, size, items, d)
    elif name == "catnip":
        s = 600
        items = [circ(300, 300, 290, d.radial([(0, LEAF, 0.0), (0.7, LEAF, 0.2), (1, LEAF, 0.0)], 0.5, 0.5, 0.5))]
        for k in range(10):
            a = 2 * math.pi * k / 10
            x, y = 300 + 200 * math.cos(a), 300 + 200 * math.sin(a)
            leaf = [(0, 24), (-12, 4), (-8, -18), (0, -30), (8, -18), (12, 4)]
            items.append(group([path(smooth_d(leaf), "#62c96e", INK, 3)], "translate(%s %s) rotate(%s)" % (f(x), f(y), f(math.degrees(a) + 90))))
            items.append(path("M%s %s A200 200 0 0 1 %s %s" % (f(x), f(y), f(300 + 200 * math.cos(a + 0.4)), f(300 + 200 * math.sin(a + 0.4))), None, "#9be3a4", 6, op=0.6))
        write(rel, s, s, items, d)
    elif name == "godzilla":
        s = 800
        items = [circ(400, 400, 390, d.radial([(0, "#a6e36b", 0.0), (0.75, "#a6e36b", 0.25), (0.95, "#5cc46a", 0.6), (1, "#5cc46a", 0.0)], 0.5, 0.5, 0.5))]
        for r in (180, 280, 370):
            items.append(circ(400, 400, r, None, "#7bd86a", 14, op=0.6))
            items.append(circ(400, 400, r, None, "#ffffff", 5, op=0.8))
        for k in range(16):
            a = 2 * math.pi * k / 16
            items.append(line(400 + 120 * math.cos(a), 400 + 120 * math.sin(a), 400 + 340 * math.cos(a), 400 + 340 * math.sin(a), "#ffffff", 8, op=0.55))
        write(rel, s, s, items, d)
    elif name == "windmill":
        s = 800
        items = []
        for k in range(9):
            y = 90 + k * 80
            x0 = 60 + (k % 3) * 60
            items.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s" % (f(x0), f(y), f(x0 + 180), f(y - 40), f(x0 + 360), f(y),
                                                                    f(x0 + 480), f(y + 30), f(x0 + 520), f(y - 20)), None, "#9fd8ff", 14, op=0.8))
            items.append(path("M%s %s Q%s %s %s %s" % (f(x0 + 520), f(y - 20), f(x0 + 560), f(y - 70), f(x0 + 500), f(y - 60)), None, "#9fd8ff", 14, op=0.8))
        write(rel, s, s, items, d)


def make_tools():
    for n in TOOLS:
        tool_icon(n)
        tool_effect(n)


# ----------------------------------------------------------------------------------------
# Planks. The pivot is the file's centre. Every plank file is 900 x 200 units (9 x 2 world
# units); the README lists the outline of each as a polygon, so colliders match the picture.

PLANK_W, PLANK_H = 900.0, 200.0


def plank_shapes():
    """Outline polygons in plank-local units (x right, y down, pivot at 0,0)."""
    hw, t = 400.0, 22.0  # half width, half thickness of the plain plank
    shapes = {}
    # The flat board; the magnetic plain planks (9, 12) keep it.
    flat = [(-hw, -t), (hw, -t), (hw, t), (-hw, t)]
    # 0: the board of the first levels, with lips at its ends (50 high, about the tray's 48)
    #    that no cat on the board rolls over, only cats on top of the heap: left alone, the
    #    plank keeps every cat, so the heap grows into the fail zone before chance makes three
    #    matches; a tilted plank spills the heap's upper cats over its lower end's lip.
    shapes[0] = [(-hw, -t - 50), (-hw + 30, -t - 50), (-hw + 30, -t), (hw - 30, -t), (hw - 30, -t - 50), (hw, -t - 50),
                 (hw, t), (-hw, t)]
    shapes["flat"] = flat
    # 1: a tray, with raised lips at both ends
    shapes[1] = [(-hw, -70), (-hw + 30, -70), (-hw + 30, -t), (hw - 30, -t), (hw - 30, -70), (hw, -70), (hw, t), (-hw, t)]
    # 2: a shallow V that gathers the heap towards the middle
    shapes[2] = [(-hw, -t - 50), (0, -t + 4), (hw, -t - 50), (hw, t - 50), (0, t + 4), (-hw, t - 50)]
    # 3: short plank
    shapes[3] = [(-260, -t), (260, -t), (260, t), (-260, t)]
    # 4: a hump in the middle that splits the heap in two
    hump = [(x, -t - 46 * math.cos(math.pi * x / 160) ** 2) for x in range(-80, 81, 20)]
    shapes[4] = [(-hw, -t)] + hump + [(hw, -t), (hw, t), (-hw, t)]
    # 5: an arch, pieces roll off towards the ends. A gentle bow (20, was 40): a steeper one
    #    shed the heap by itself, and its levels were passed only by luck.
    top = [(x, -t - 20 * (1 - (x / hw) ** 2)) for x in range(-400, 401, 50)]
    bot = [(x, t - 20 * (1 - (x / hw) ** 2)) for x in range(400, -401, -50)]
    shapes[5] = top + bot
    # 6: a sawtooth top that holds pieces in its notches. Low teeth (18, was 36): tall ones held
    #    every cat apart from its mates, so its levels were passed only by luck.
    saw = []
    for k in range(8):
        x0 = -hw + k * 100
        saw += [(x0, -t), (x0 + 50, -t - 18)]
    shapes[6] = saw + [(hw, -t), (hw, t), (-hw, t)]
    # 7: two levels: a step in the middle
    shapes[7] = [(-hw, -t - 40), (-20, -t - 40), (20, -t), (hw, -t), (hw, t), (20, t), (-20, t - 40), (-hw, t - 40)]
    # 8: narrow plank with a wall on one end only
    shapes[8] = [(-320, -90), (-290, -90), (-290, -t), (320, -t), (320, t), (-320, t)]
    return shapes


def plank_svg(idx, shape, kind, name=None):
    d = Defs()
    items = []
    if kind == "wood":
        fill = d.user_linear([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)], 0, -40, 0, 40)
    elif kind == "plus":
        fill = d.user_linear([(0, "#ffb3b3"), (0.5, PLUS_RED), (1, "#b83030")], 0, -40, 0, 40)
    else:
        fill = d.user_linear([(0, "#b9d3ff"), (0.5, MINUS_BLUE), (1, "#2f5cb8")], 0, -40, 0, 40)
    if kind != "wood":
        base = PLUS_RED if kind == "plus" else MINUS_BLUE
        items.append(path(poly_d(shape), None, base, 26, op=0.25))
    items.append(path(poly_d(shape), fill, INK, 6))
    xs = [p[0] for p in shape]
    x0, x1 = min(xs), max(xs)

    def mid(x):
        # decorations sit on the middle of the board: half a thickness above its underside
        return bottom_y(shape, x) - 22

    if kind == "wood":
        # grain lines and nails keep the plank wooden at a glance
        for dy in (-8, 8):
            pts = [(x, mid(x) + dy) for x in range(int(x0) + 40, int(x1) - 39, 20)]
            items.append(polyline(pts, WOOD_DARK, 2.5, op=0.45))
        for x in (x0 + 24, x1 - 24):
            items.append(circ(x, mid(x), 5, "#8a6a4a", INK, 2))
        items.append(circ(0, mid(0), 10, "#b08050", INK, 3))
    else:
        n = int((x1 - x0) // 110)
        for k in range(n):
            x = x0 + 55 + k * (x1 - x0 - 110) / max(1, n - 1)
            y = mid(x)
            items.append(circ(x, y, 12, "#ffffff", INK, 2.5))
            items.append(rect(x - 6.5, y - 2, 13, 4, 1, INK))
            if kind == "plus":
                items.append(rect(x - 2, y - 6.5, 4, 13, 1, INK))
        items.append(circ(0, mid(0), 10, "#d9dde3", INK, 3))
    out = name or "planks/plank%02d_%s.svg" % (idx, PLANK_NAMES[idx])
    write(out, PLANK_W, PLANK_H, [group(items, "translate(450 100)")], d)


def bottom_y(shape, x):
    """Lowest point of the outline straight below x (y grows downwards)."""
    ys = []
    n = len(shape)
    for i in range(n):
        (ax, ay), (bx, by) = shape[i], shape[(i + 1) % n]
        if ax == bx:
            continue
        if min(ax, bx) <= x <= max(ax, bx):
            ys.append(ay + (by - ay) * (x - ax) / (bx - ax))
    return max(ys) if ys else 0.0


PLANK_NAMES = {0: "plain", 1: "tray", 2: "vee", 3: "short", 4: "hump", 5: "arch", 6: "saw", 7: "step", 8: "wall",
               9: "plus_plain", 10: "plus_tray", 11: "plus_vee", 12: "minus_plain", 13: "minus_tray", 14: "minus_vee"}


def make_planks():
    shapes = plank_shapes()
    outlines = {}
    for i in range(9):
        plank_svg(i, shapes[i], "wood")
        outlines[i] = shapes[i]
    for k, base in enumerate(("flat", 1, 2)):
        plank_svg(9 + k, shapes[base], "plus")
        plank_svg(12 + k, shapes[base], "minus")
        outlines[9 + k] = outlines[12 + k] = shapes[base]
    # The flat wooden board without lips, for the developer scenes whose board is a plain box.
    plank_svg(0, shapes["flat"], "wood", "planks/board_flat.svg")
    # The outlines again in world units (y up, pivot at 0,0) for the plank colliders.
    lines = ["{"]
    for i in range(15):
        pts = ", ".join("[%s, %s]" % (fmt_wu(x), fmt_wu(-y)) for x, y in outlines[i])
        lines.append('  "%s": [%s]%s' % ("plank%02d_%s" % (i, PLANK_NAMES[i]), pts, "," if i < 14 else ""))
    lines.append("}")
    with open(os.path.join(HERE, "planks", "plank_outlines.json"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")
    return shapes


def fmt_wu(v):
    s = "%.3f" % (v / 100.0)
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ----------------------------------------------------------------------------------------
# Play scene. The play field is 9 x 16 world units (portrait), so full-field overlays are
# 900 x 1600 units.

FIELD_W, FIELD_H = 900.0, 1600.0


def cloud_d(cx, cy, w, seed):
    rnd = random.Random(seed)
    pts = []
    n = 11
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 1 + 0.18 * rnd.random()
        pts.append((cx + w * r * math.cos(a), cy + w * 0.55 * r * math.sin(a)))
    return smooth_d(pts)


def fog():
    # One picture for the whole fog: the game fades it in as the fog rolls in and out as it
    # lifts (FogVeil), so its veil's opacity is the thickest the fog gets where no cloud is.
    d = Defs()
    items = [rect(0, 0, FIELD_W, FIELD_H, 0, d.linear([(0, "#eef1f6"), (1, "#d7dde8")], 0, 0, 0, 1), op=0.9)]
    rnd = random.Random(7)
    for i in range(40):
        x = rnd.random() * FIELD_W
        y = rnd.random() * FIELD_H
        w = 110 + rnd.random() * 130
        items.append(path(cloud_d(x, y, w, 100 + i), "#f7f9fc", op=0.85))
        items.append(path(cloud_d(x + 10, y + 16, w * 0.8, 200 + i), "#dfe5ee", op=0.85 * 0.5))
    write("play/fog_closed.svg", FIELD_W, FIELD_H, items, d)


def black_hole():
    d = Defs()
    items = [circ(150, 150, 146, d.radial([(0, "#05020c"), (0.35, "#1b0b3a"), (0.7, "#5a2a9a", 0.8), (1, "#9b6cff", 0.0)], 0.5, 0.5, 0.5))]
    for k in range(5):
        a0 = k * 72
        pts = [(150 + (20 + t * 1.1) * math.cos(math.radians(a0 + t * 2.6)), 150 + (20 + t * 1.1) * math.sin(math.radians(a0 + t * 2.6)))
               for t in range(0, 110, 6)]
        items.append(path(poly_d(stroke_pts(pts, taper(len(pts), 3, 5.0)[::-1])), "#c9a6ff", op=0.8))
    items.append(circ(150, 150, 34, "#05020c"))
    items.append(circ(150, 150, 38, None, "#e4d2ff", 3, op=0.8))
    rnd = random.Random(3)
    for k in range(10):
        a = rnd.random() * 2 * math.pi
        r = 60 + rnd.random() * 70
        items.append(star_path(150 + r * math.cos(a), 150 + r * math.sin(a), 5 + rnd.random() * 4, 2, "#ffffff", n=4, op=0.9))
    write("play/blackhole.svg", 300, 300, items, d)


def vanish_frames():
    for k in range(4):
        d = Defs()
        items = []
        t = (k + 1) / 4
        if k < 3:
            items.append(circ(100, 100, 30 + 60 * t, None, "#ffffff", 12 * (1 - t) + 2, op=1 - t * 0.6))
        for i in range(8):
            a = math.radians(i * 45 + k * 8)
            r = 20 + 70 * t
            col = RAINBOW[i % 6]
            s = 16 * (1.1 - t) + 4
            items.append(star_path(100 + r * math.cos(a), 100 + r * math.sin(a), s, s * 0.4, col, INK, 2.2, n=4))
        if k < 2:
            for i in range(5):
                a = math.radians(i * 72 + 20)
                items.append(circ(100 + 26 * math.cos(a) * (k + 1), 100 + 26 * math.sin(a) * (k + 1), 20 - 6 * k, "#ffffff", op=0.9))
        write("play/vanish_%d.svg" % k, 200, 200, items, d)


def warning_sign():
    d = Defs()
    tri = [(100, 16), (186, 170), (14, 170)]
    items = [path(poly_d(tri), d.linear([(0, "#ffd93b"), (1, "#ff9f1c")], 0, 0, 0, 1), INK, 10),
             rect(89, 62, 22, 62, 11, INK), circ(100, 146, 12, INK)]
    write("play/fail_warning.svg", 200, 190, items, d)


def fail_zone():
    d = Defs()
    items = [rect(0, 0, 900, 60, 0, "#ff6b6b", op=0.18)]
    for k in range(0, 900, 40):
        items.append(path(poly_d([(k, 0), (k + 20, 0), (k + 10, 12), (k - 10, 12)]), "#ff6b6b", op=0.55))
    for k in range(0, 900, 50):
        items.append(rect(k + 8, 28, 30, 6, 3, "#ff6b6b", op=0.7))
    write("play/fail_zone.svg", 900, 60, items, d)


def preview_box(first):
    d = Defs()
    col = "#ffd98a" if first else "#fff1d6"
    items = [rect(6, 10, 128, 128, 26, "#000000", op=0.12),
             rect(6, 6, 128, 128, 26, d.linear([(0, "#fffdf6"), (1, col)], 0, 0, 0, 1), INK, 5),
             rect(16, 16, 108, 108, 18, None, PANEL_EDGE, 3, op=0.8)]
    if first:
        items.append(path("M58 126 L70 138 L82 126Z", GOLD, INK, 3))
    write("play/preview_box%s.svg" % ("_next" if first else ""), 140, 144, items, d)


def tutorial_hint():
    d = Defs()
    items = []
    # a curved double arrow over a plank, and a finger pressing one end
    arc = arc_line(250, 260, 180, 200, 340, 24)
    items.append(path(poly_d(stroke_pts(arc, [16] * 24)), "#ffffff", INK, 4))
    for end, ang in ((arc[0], 200 - 90), (arc[-1], 340 + 90)):
        a = math.radians(ang)
        tip = (end[0] + 26 * math.cos(a), end[1] + 26 * math.sin(a))
        l = (end[0] + 20 * math.cos(a + 2.2), end[1] + 20 * math.sin(a + 2.2))
        r = (end[0] + 20 * math.cos(a - 2.2), end[1] + 20 * math.sin(a - 2.2))
        items.append(path(poly_d([tip, l, r]), "#ffffff", INK, 4))
    items.append(rect(60, 250, 380, 22, 10, WOOD, INK, 5))
    hand = [(360, 250), (352, 196), (360, 186), (372, 196), (378, 228), (392, 222), (404, 230), (416, 228), (428, 238),
            (430, 290), (410, 320), (372, 320), (356, 290)]
    items.append(path(smooth_d(hand), "#ffe0c8", INK, 5))
    items.append(circ(366, 250, 30, None, "#ffffff", 6, op=0.8))
    write("play/tutorial_hint.svg", 500, 340, items, d)


def banner(rel, w, h, col, col_dark):
    d = Defs()
    items = []
    for side in (-1, 1):
        x = w / 2 + side * (w / 2 - 40)
        tail = [(x, 40), (x + side * 40, 40), (x + side * 24, 80), (x + side * 40, 120), (x, 120)]
        items.append(path(poly_d(tail), col_dark, INK, 5))
    items.append(path("M60 28 Q%s 8 %s 28 L%s 118 Q%s 98 60 118Z" % (f(w / 2), f(w - 60), f(w - 60), f(w / 2)),
                      d.linear([(0, lighter(col, 0.3)), (1, col)], 0, 0, 0, 1), INK, 6))
    items.append(path("M80 40 Q%s 22 %s 40" % (f(w / 2), f(w - 80)), None, "#ffffff", 5, op=0.5))
    for x in (110, w - 110):
        items.append(star_path(x, 70, 14, 6, GOLD, INK, 3))
    write(rel, w, h, items, d)


def result_panel():
    d = Defs()
    w, h = 760, 900
    items = [rect(14, 24, w - 28, h - 40, 60, "#000000", op=0.15),
             rect(14, 14, w - 28, h - 40, 60, d.linear([(0, "#fffaf0"), (1, "#ffe9c7")], 0, 0, 0, 1), INK, 8),
             rect(40, 40, w - 80, h - 92, 44, None, PANEL_EDGE, 4, op=0.8)]
    # paw prints along the bottom edge
    for x in (120, 240, 520, 640):
        items += paw(x, h - 96, 14, PANEL_EDGE, 0.6)
    # the glow behind the reward picture, low enough to leave the heading a row of its own
    # above its rays (y 60-190), with the text and the buttons under it
    gy, gr = 400, 150
    items.append(circ(w / 2, gy, gr, d.radial([(0, "#ffffff"), (0.8, "#fff1cf"), (1, "#ffe2a8")], 0.5, 0.5, 0.5), PANEL_EDGE, 5))
    for k in range(12):
        a = math.radians(k * 30)
        items.append(path(poly_d([(w / 2 + (gr + 8) * math.cos(a - 0.1), gy + (gr + 8) * math.sin(a - 0.1)),
                                  (w / 2 + (gr + 38) * math.cos(a), gy + (gr + 38) * math.sin(a)),
                                  (w / 2 + (gr + 8) * math.cos(a + 0.1), gy + (gr + 8) * math.sin(a + 0.1))]), GOLD, op=0.7))
    write("play/result_panel.svg", w, h, items, d)


def paw(cx, cy, s, col, op=1.0):
    items = [ell(cx, cy + s * 0.4, s * 1.1, s * 0.85, col, op=op)]
    for dx, dy in ((-1.05, -0.7), (-0.38, -1.25), (0.38, -1.25), (1.05, -0.7)):
        items.append(ell(cx + dx * s, cy + dy * s, s * 0.38, s * 0.48, col, op=op))
    return items


def top_bar():
    d = Defs()
    items = [rect(10, 10, 880, 100, 50, d.linear([(0, "#ffffff", 0.85), (1, "#fff3dc", 0.85)], 0, 0, 0, 1), INK, 5)]
    items += paw(60, 60, 14, PANEL_EDGE, 0.7)
    items.append(rect(430, 30, 4, 60, 2, PANEL_EDGE, op=0.8))
    write("play/top_bar.svg", 900, 120, items, d)


def lane_mark():
    d = Defs()
    items = [path(smooth_d([(60, 20), (100, 40), (100, 70), (60, 110), (20, 70), (20, 40)]), "#ffffff", INK, 4, op=0.8),
             path("M60 50 L60 86 M46 74 L60 88 L74 74", None, INK, 5)]
    write("play/lane_mark.svg", 120, 120, items, d)


def make_play():
    fog()
    black_hole()
    vanish_frames()
    warning_sign()
    fail_zone()
    preview_box(True)
    preview_box(False)
    tutorial_hint()
    banner("play/start_banner.svg", 700, 150, BUTTON, BUTTON_DARK)
    result_panel()
    top_bar()
    lane_mark()


# ----------------------------------------------------------------------------------------
# Buttons and front-end panels. Round buttons are 140 x 140 units, wide buttons 360 x 130.

def round_button(rel, col, col_dark, glyph):
    d = Defs()
    items = [circ(70, 76, 62, col_dark, INK, 5),
             circ(70, 68, 60, d.linear([(0, lighter(col, 0.35)), (1, col)], 0, 0, 0, 1), INK, 5),
             path("M32 48 Q48 24 80 22", None, "#ffffff", 7, op=0.6)]
    items += glyph
    write(rel, 140, 140, items, d)


def glyph(name):
    W = "#ffffff"
    g = []
    if name == "back":
        g.append(path("M82 40 L52 68 L82 96", None, INK, 18))
        g.append(path("M82 40 L52 68 L82 96", None, W, 9))
    elif name == "play":
        g.append(path("M56 40 L98 68 L56 96Z", W, INK, 5))
    elif name == "home":
        g.append(path("M40 70 L70 42 L100 70 L92 70 L92 96 L48 96 L48 70Z", W, INK, 4))
        g.append(rect(62, 76, 16, 20, 4, BUTTON_DARK))
    elif name == "close":
        g.append(path("M48 46 L92 90 M92 46 L48 90", None, INK, 18))
        g.append(path("M48 46 L92 90 M92 46 L48 90", None, W, 9))
    elif name == "endless":
        g.append(path("M70 68 C58 50 36 50 36 68 C36 86 58 86 70 68 C82 50 104 50 104 68 C104 86 82 86 70 68Z", None, INK, 16))
        g.append(path("M70 68 C58 50 36 50 36 68 C36 86 58 86 70 68 C82 50 104 50 104 68 C104 86 82 86 70 68Z", None, W, 8))
    elif name == "store":
        g += bowl(70, 78, 34)
    elif name == "settings":
        pts = []
        for i in range(16):
            r = 34 if i % 2 == 0 else 26
            a = math.radians(i * 22.5)
            pts.append((70 + r * math.cos(a), 68 + r * math.sin(a)))
        g.append(path(poly_d(pts), W, INK, 4))
        g.append(circ(70, 68, 11, BUTTON_DARK, INK, 3))
    elif name == "wallpaper":
        g.append(rect(38, 42, 64, 52, 8, W, INK, 4))
        g.append(path("M44 88 L62 66 L74 78 L84 70 L96 88Z", "#7ccf7a"))
        g.append(circ(84, 56, 6, GOLD))
    elif name == "cathome":
        g.append(path("M36 72 L70 40 L104 72 L96 72 L96 98 L44 98 L44 72Z", W, INK, 4))
        g += paw(70, 82, 7, BUTTON_DARK)
    elif name == "music":
        g.append(path("M56 88 L56 46 L94 38 L94 80", None, INK, 12))
        g.append(path("M56 88 L56 46 L94 38 L94 80", None, W, 5))
        g.append(ell(50, 88, 12, 9, W, INK, 4))
        g.append(ell(88, 80, 12, 9, W, INK, 4))
    elif name == "sound":
        g.append(path("M40 56 L56 56 L76 40 L76 96 L56 80 L40 80Z", W, INK, 4))
        g.append(path("M86 54 Q96 68 86 82 M94 46 Q110 68 94 90", None, W, 5))
    return g


def wide_button(rel, col, col_dark):
    d = Defs()
    items = [rect(6, 18, 348, 106, 53, col_dark, INK, 5),
             rect(6, 8, 348, 106, 53, d.linear([(0, lighter(col, 0.35)), (1, col)], 0, 0, 0, 1), INK, 5),
             path("M40 34 Q70 20 130 20", None, "#ffffff", 7, op=0.6)]
    write(rel, 360, 130, items, d)


def panel(rel, w, h, title_band=True):
    d = Defs()
    items = [rect(10, 18, w - 20, h - 26, 48, "#000000", op=0.15),
             rect(10, 10, w - 20, h - 26, 48, d.linear([(0, "#fffdf7"), (1, PANEL)], 0, 0, 0, 1), INK, 7),
             rect(32, 32, w - 64, h - 70, 34, None, PANEL_EDGE, 4, op=0.7)]
    if title_band:
        items.append(rect(w / 2 - 200, -4, 400, 72, 36, d.linear([(0, lighter(BUTTON, 0.3)), (1, BUTTON)], 0, 0, 0, 1), INK, 6))
        for x in (w / 2 - 160, w / 2 + 160):
            items += paw(x, 32, 9, "#ffffff", 0.8)
    write(rel, w, h, items, d, vb=(0, -8, w, h + 8))


def copyright_panel():
    """The copyright page: a panel whose text area is framed by a sleeping cat and paw prints."""
    panel("ui/copyright_panel.svg", 820, 1200)
    full = os.path.join(HERE, "ui/copyright_panel.svg")
    with open(full, encoding="utf-8") as fh:
        text = fh.read()
    d = Defs("c")
    extra = [group(cat_head(CATS[1], d, "sleep"), "translate(410 1010) scale(0.9)")]
    for x, y in ((140, 980), (200, 1040), (620, 1040), (680, 980)):
        extra += paw(x, y, 13, PANEL_EDGE, 0.7)
    extra.append(path(z_d(480, 920, 16), None, "#7aa7e0", 4))
    body = d.text() + "".join(extra)
    text = text.replace("</svg>", body + "</svg>")
    with open(full, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)


def tick_box():
    d = Defs()
    items = [rect(8, 12, 104, 104, 24, PANEL_EDGE, INK, 5), rect(8, 8, 104, 104, 24, "#ffffff", INK, 5)]
    items.append(path("M30 60 L52 84 L92 34", None, INK, 20))
    items.append(path("M30 60 L52 84 L92 34", None, GREEN_BTN, 11))
    write("ui/tick_on.svg", 120, 124, items, d)


def slider_parts():
    d = Defs()
    write("ui/slider_track.svg", 600, 60, [rect(6, 14, 588, 32, 16, "#f3dcc0", INK, 5),
                                           rect(20, 22, 560, 8, 4, "#ffffff", op=0.6)], d)
    d = Defs()
    write("ui/slider_fill.svg", 600, 60, [rect(6, 14, 588, 32, 16, d.linear([(0, "#ffd166"), (1, "#ff9f43")], 0, 0, 1, 0), INK, 5),
                                          rect(20, 20, 560, 8, 4, "#ffffff", op=0.5)], d)
    d = Defs()
    items = [circ(50, 50, 40, "#ffffff", INK, 5)] + paw(50, 52, 11, "#ff9fb0")
    write("ui/slider_knob.svg", 100, 100, items, d)


def progress_parts():
    d = Defs()
    write("ui/progress_frame.svg", 700, 80, [rect(6, 10, 688, 60, 30, "#fff6e6", INK, 6),
                                            rect(18, 20, 664, 40, 20, "#f3dcc0")], d)
    d = Defs()
    items = [rect(0, 0, 664, 40, 20, d.linear([(0, "#8fe08a"), (1, "#4fbf5a")], 0, 0, 0, 1)),
             rect(14, 6, 636, 8, 4, "#ffffff", op=0.5)]
    for x in range(30, 664, 60):
        items += paw(x, 22, 5, "#ffffff", 0.5)
    write("ui/progress_fill.svg", 664, 40, items, d)


def feed_button(portion):
    d = Defs()
    col = ["#ffd98a", "#ffb86b", "#ff9b6b"][portion]
    items = [circ(80, 86, 70, darker(col, 0.15), INK, 5), circ(80, 78, 70, d.linear([(0, lighter(col, 0.4)), (1, col)], 0, 0, 0, 1), INK, 5)]
    items += [group(bowl(0, 0, 34 + portion * 6, 0.4 + 0.3 * portion), "translate(80 90)")]
    for k in range(portion + 1):
        items.append(circ(56 + k * 24 - portion * 12 + 12, 36, 6, "#ffffff", INK, 2.5))
    write("ui/feed_%s.svg" % ["small", "medium", "large"][portion], 160, 160, items, d)


def food_icon():
    """猫粮: a little heap of fish-shaped kibble."""
    d = Defs()
    items = []
    for x, y, a in ((30, 66, -10), (70, 66, 12), (50, 38, -4)):
        k = [ell(0, 0, 20, 13, "#d08a45", INK, 4),
             path(poly_d([(16, 0), (30, -11), (30, 11)]), "#d08a45", INK, 4),
             circ(-9, -3, 2.6, INK), ell(-2, -6, 7, 3, "#f2b877", op=0.9)]
        items.append(group(k, "translate(%s %s) rotate(%s)" % (f(x - 6), f(y), f(a))))
    write("ui/icon_food.svg", 100, 100, items, d)


def lock_icon():
    d = Defs()
    items = [path("M30 50 L30 34 Q30 12 50 12 Q70 12 70 34 L70 50", None, INK, 14),
             path("M30 50 L30 34 Q30 12 50 12 Q70 12 70 34 L70 50", None, "#c9ced8", 6),
             rect(18, 46, 64, 48, 12, GOLD, INK, 5), circ(50, 66, 7, INK), rect(47, 68, 6, 14, 3, INK)]
    write("ui/icon_lock.svg", 100, 100, items, d)


def logo_art():
    """The title picture: three cats on a tilting seesaw (the title text is a label)."""
    d = Defs()
    write("ui/logo_art.svg", 800, 500, logo_items(d), d)


def logo_items(d):
    items = [ell(400, 470, 300, 26, "#000000", op=0.12)]
    items.append(path(poly_d([(400, 360), (460, 460), (340, 460)]), WOOD_DARK, INK, 7))
    items.append(group([rect(-300, -16, 600, 32, 14, d.linear([(0, WOOD_LIGHT), (1, WOOD_DARK)], 0, 0, 0, 1), INK, 7)],
                       "translate(400 350) rotate(-8)"))
    for i, (x, s) in enumerate(((190, 1.15), (400, 1.2), (610, 1.15))):
        y = 350 - (x - 400) * math.tan(math.radians(8)) - 16 - 60 * s
        items.append(group(cat_head(CATS[i], d, "happy" if i == 1 else "open"),
                           "translate(%s %s) scale(%s) rotate(%s)" % (f(x), f(y), f(s), f(-8))))
    items.append(group(cat_head(CATS[3], d), "translate(690 90) scale(0.9) rotate(18)"))
    for x, y, s in ((120, 120, 18), (700, 300, 12), (260, 90, 10), (480, 110, 14)):
        items.append(star_path(x, y, s, s * 0.42, GOLD, INK, 3))
    return items


def title_card():
    """The boot scene's card: the logo picture, a big cat, and room below for the progress bar
    (ui/progress_frame.svg at y 1380-1460) and the title label (y 200-360)."""
    d = Defs()
    w, h = 900, 1600
    items = [rect(0, 0, w, h, 0, d.linear([(0, "#ffe8c9"), (0.6, "#ffd2d9"), (1, "#d9c8ff")], 0, 0, 0, 1))]
    rnd = random.Random(11)
    for k in range(26):
        items += paw(rnd.random() * w, rnd.random() * h, 14 + rnd.random() * 12, "#ffffff", 0.35)
    # the title's pill, inside the part of the card every phone shows (the card is wider than
    # the canvas: its sides fall off screens narrower than 9 : 16)
    items.append(rect(150, 190, 600, 190, 95, "#ffffff", op=0.6))
    items.append(group(logo_items(d), "translate(50 420) scale(1.0)"))
    items.append(ell(450, 1290, 230, 30, "#000000", op=0.1))
    c = CATS[9]
    cat = sitting_body(c, d) + [group(cat_head(c, d, "happy"), "translate(0 66) scale(0.8)")]
    items.append(group(cat, "translate(450 870) scale(2.0)"))
    write("ui/title_card.svg", w, h, items, d)


def room_bg():
    d = Defs()
    w, h = 900, 1600
    items = [rect(0, 0, w, 1120, 0, d.linear([(0, "#ffe9d2"), (1, "#ffd9bd")], 0, 0, 0, 1)),
             rect(0, 1120, w, 480, 0, d.linear([(0, "#d9a066"), (1, "#b97f48")], 0, 0, 0, 1))]
    for x in range(0, 900, 150):
        items.append(line(x, 1120, x - 60, 1600, "#a8693a", 4, op=0.5))
    items.append(rect(0, 1100, w, 30, 0, "#f6e3cc", INK, 4))
    # window with a sky and a moon/sun, wallpaper dots
    for k in range(40):
        items.append(circ(40 + (k % 8) * 115, 80 + (k // 8) * 220, 10, "#ffffff", op=0.5))
    items.append(rect(520, 220, 300, 320, 30, d.linear([(0, "#a9e2ff"), (1, "#e3f6ff")], 0, 0, 0, 1), INK, 8))
    items.append(line(670, 220, 670, 540, INK, 8))
    items.append(line(520, 380, 820, 380, INK, 8))
    items.append(circ(740, 290, 34, "#fff4b0"))
    items.append(path(cloud_d(600, 470, 50, 5), "#ffffff"))
    items.append(ell(450, 1330, 330, 110, "#ff9fb0", INK, 6))
    items.append(ell(450, 1330, 260, 80, "#ffc2cd"))
    # a cushion and a shelf with a plant
    items.append(rect(80, 520, 300, 22, 10, WOOD, INK, 5))
    items.append(rect(120, 450, 60, 70, 12, "#ff9b6b", INK, 5))
    for a in (-30, 0, 30):
        items.append(group([path(smooth_d([(0, 0), (-12, -24), (0, -52), (12, -24)]), LEAF, INK, 4)], "translate(150 452) rotate(%d)" % a))
    items.append(rect(240, 470, 100, 50, 10, "#8fd3ff", INK, 5))
    write("ui/room_bg.svg", w, h, items, d)


def card(rel, w, h, fill="#ffffff", edge=PANEL_EDGE):
    d = Defs()
    items = [rect(6, 12, w - 12, h - 16, 30, "#000000", op=0.12),
             rect(6, 6, w - 12, h - 16, 30, fill, edge, 5)]
    write(rel, w, h, items, d)


def make_ui():
    glyphs = ["back", "home", "close", "play", "endless", "store", "settings", "wallpaper", "cathome", "music",
              "sound"]
    colours = {"close": (RED_BTN, RED_BTN_DARK), "play": (GREEN_BTN, GREEN_BTN_DARK),
               "endless": ("#a77bf0", "#7a52c9")}
    for g in glyphs:
        col, dark = colours.get(g, (BUTTON, BUTTON_DARK))
        round_button("ui/btn_%s.svg" % g, col, dark, glyph(g))
    for g in ("music", "sound"):
        # the "off" look: greyed, crossed
        round_button("ui/btn_%s_off.svg" % g, "#c9ced8", "#8d94a3", glyph(g) + [
            path("M36 100 L104 36", None, INK, 16), path("M36 100 L104 36", None, RED_BTN, 8)])
    wide_button("ui/btn_wide_orange.svg", BUTTON, BUTTON_DARK)
    wide_button("ui/btn_wide_green.svg", GREEN_BTN, GREEN_BTN_DARK)
    wide_button("ui/btn_wide_red.svg", RED_BTN, RED_BTN_DARK)
    wide_button("ui/btn_wide_grey.svg", "#c9ced8", "#8d94a3")
    panel("ui/panel_large.svg", 820, 1200)
    panel("ui/reset_box.svg", 700, 440)
    panel("ui/notice_box.svg", 680, 300, title_band=False)
    copyright_panel()
    card("ui/list_item.svg", 360, 420)
    card("ui/list_item_locked.svg", 360, 420, "#e8e3dc", "#b9b0a4")
    card("ui/paper_frame.svg", 300, 520, "#ffffff", GOLD_DARK)
    card("ui/label_bg.svg", 420, 100, "#fffaf0")
    d = Defs()
    # under title-scene labels, which take the light letter colour on the light wallpapers too
    write("ui/label_plate_dark.svg", 420, 100, [rect(4, 4, 412, 92, 46, "#3d2a26", op=0.55)], d)
    tick_box()
    slider_parts()
    progress_parts()
    for p in range(3):
        feed_button(p)
    food_icon()
    lock_icon()
    logo_art()
    title_card()
    room_bg()
    d = Defs()
    store = [rect(6, 6, 348, 408, 30, "#ffffff", PANEL_EDGE, 5)] + [group(bowl(0, 0, 90, 1.6), "translate(180 200)")]
    store += [rect(120, 270, 120, 90, 16, "#4dabf7", INK, 5), path("M165 292 L200 315 L165 338Z", "#ffffff")]
    write("ui/store_card.svg", 360, 420, store, d)


# ----------------------------------------------------------------------------------------
# Reward pictures, indexed by reward id: 240 x 240 badges.

def reward_kind(i):
    if i == 0:
        return "gift", None
    if i == 1:
        return "fail", None
    if 2 <= i <= 18:
        return "newcat", i + 1          # id 2 announces cat kind 3, ... id 18 kind 19
    if 19 <= i <= 38:
        return "homecat", i - 19        # id 19 is cat-home cat 0, ... id 38 cat 19
    if 39 <= i <= 44:
        return "special", ["diamond", "sun", "winter", "summer", "plus", "minus"][i - 39]
    if 45 <= i <= 56:
        # tool rewards follow the order in which the levels unlock them
        return "tool", ["biscuit", "laser_yellow", "mask", "catnip", "laser_green", "fishbone", "yarn",
                        "laser_red", "feather", "godzilla", "moneybag", "windmill"][i - 45]
    return "blackhole", None


def sunburst(d, col, col2):
    items = [circ(120, 120, 112, d.radial([(0, "#ffffff"), (0.6, col2), (1, col)], 0.5, 0.5, 0.5))]
    for k in range(16):
        a = math.radians(k * 22.5)
        items.append(path(poly_d([(120, 120), (120 + 112 * math.cos(a - 0.09), 120 + 112 * math.sin(a - 0.09)),
                                  (120 + 112 * math.cos(a + 0.09), 120 + 112 * math.sin(a + 0.09))]), "#ffffff", op=0.35))
    items.append(circ(120, 120, 112, None, INK, 5))
    return items


def reward(i):
    d = Defs()
    kind, what = reward_kind(i)
    items = []
    if kind == "gift":
        items += sunburst(d, "#ffd98a", "#fff3d6")
        items += [rect(62, 104, 116, 86, 10, "#ff8fa3", INK, 5), rect(52, 80, 136, 32, 10, "#ff6f91", INK, 5),
                  rect(110, 80, 20, 110, 0, GOLD, INK, 4),
                  path("M120 80 C96 50 70 66 92 80Z", GOLD, INK, 4), path("M120 80 C144 50 170 66 148 80Z", GOLD, INK, 4)]
    elif kind == "fail":
        items.append(circ(120, 120, 112, d.radial([(0, "#eef2f8"), (1, "#c9d3e3")], 0.5, 0.5, 0.5), INK, 5))
        sad = dict(CATS[2])
        items.append(group(cat_head(sad, d, "closed"), "translate(120 138) scale(1.05)"))
        items.append(path("M92 176 Q120 160 148 176", None, INK, 4))
        items.append(path(smooth_d([(84, 140), (90, 154), (84, 162), (78, 154)]), "#7fc8ff", INK, 2.5))
        items.append(path(cloud_d(120, 40, 56, 9), "#dfe6f0", INK, 4))
        for x in (92, 120, 148):
            items.append(line(x, 66, x - 6, 82, "#7fc8ff", 4))
    elif kind == "newcat":
        items += sunburst(d, "#ffb86b", "#fff0d6")
        items.append(group(cat_head(CATS[what], d, "open"), "translate(120 132) scale(1.2)"))
        items.append(star_path(196, 44, 26, 12, GOLD, INK, 4, n=8))
    elif kind == "homecat":
        items += sunburst(d, "#ffa3b8", "#ffe8ee")
        items.append(path("M36 104 L120 34 L204 104Z", "#ff7b6b", INK, 5))
        items.append(rect(60, 100, 120, 110, 10, "#fff4e6", INK, 5))
        items.append(group(cat_head(CATS[what], d, "happy"), "translate(120 150) scale(0.82)"))
        items.append(path(heart_d(196, 190, 14), "#ff6f91", INK, 3))
    elif kind == "special":
        items += sunburst(d, "#8fd3ff", "#e6f6ff")
        fn = {"diamond": diamond_piece, "sun": sun_piece, "winter": ice_piece, "summer": fire_piece,
              "plus": lambda: magnet_piece(1), "minus": lambda: magnet_piece(-1)}[what]
        its, d2 = fn()
        d.items += [x.replace('id="g', 'id="h') for x in d2.items]
        its = [x.replace("url(#g", "url(#h") for x in its]
        items.append(group(its, "translate(120 124) scale(1.1)"))
        if what == "winter":
            items.append(star_path(200, 52, 18, 6, "#ffffff", INK, 3, n=6))
        if what == "summer":
            items.append(circ(198, 48, 20, GOLD, INK, 4))
    elif kind == "tool":
        items += sunburst(d, "#9be3a4", "#eaffea")
        src = os.path.join(HERE, "tools/tool%02d_%s_icon.svg" % (TOOLS.index(what), what))
        with open(src, encoding="utf-8") as fh:
            t = fh.read()
        inner = t[t.index(">", t.index("<svg")) + 1:t.rindex("</svg>")]
        # re-use the icon, its gradient ids renamed so that they cannot clash with ours
        inner = inner.replace('id="g', 'id="t').replace("url(#g", "url(#t")
        items.append('<g transform="translate(24 24) scale(1.2)">%s</g>' % inner)
    else:
        items.append(circ(120, 120, 112, d.radial([(0, "#3a1a6a"), (1, "#1a0b33")], 0.5, 0.5, 0.5), INK, 5))
        for k in range(4):
            a0 = k * 90
            pts = [(120 + (10 + t) * math.cos(math.radians(a0 + t * 3)), 120 + (10 + t) * math.sin(math.radians(a0 + t * 3)))
                   for t in range(0, 96, 6)]
            items.append(path(poly_d(stroke_pts(pts, taper(len(pts), 3, 5.0)[::-1])), "#c9a6ff", op=0.9))
        items.append(circ(120, 120, 24, "#05020c", "#e4d2ff", 3))
        for x, y in ((60, 60), (180, 70), (70, 180), (190, 170)):
            items.append(star_path(x, y, 8, 3, "#ffffff", n=4))
    write("rewards/reward%02d_%s.svg" % (i, reward_stem(i)), 240, 240, items, d)


def reward_stem(i):
    kind, what = reward_kind(i)
    if kind in ("newcat", "homecat"):
        return "%s_%s" % (kind, CATS[what]["stem"])
    if what:
        return "%s_%s" % (kind, what)
    return kind


def make_rewards():
    for i in range(58):
        reward(i)


# ----------------------------------------------------------------------------------------
# Wallpapers: 900 x 1600 units, the whole portrait screen, plus 180 x 320 thumbnails.

PAPERS = ["cream", "sweet", "winter", "summer", "magnet", "spacetime", "finale"]


def hills(y, amp, col, seed, w=900, h=1600, op=None):
    rnd = random.Random(seed)
    pts = [(0, h), (0, y)]
    for x in range(0, w + 1, 100):
        pts.append((x, y + amp * math.sin(x / 170 + rnd.random() * 0.4)))
    pts += [(w, h)]
    return path(smooth_d(pts) if False else poly_d(pts), col, op=op)


def smooth_hill(y, amp, col, phase, w=900, h=1600, op=None):
    d = "M0 %s L0 %s" % (f(h), f(y))
    for x in range(0, w + 1, 30):
        d += " L%s %s" % (f(x), f(y + amp * math.sin(x / 150.0 + phase) + amp * 0.4 * math.sin(x / 61.0 + phase * 2)))
    d += " L%s %sZ" % (f(w), f(h))
    return path(d, col, op=op)


def wallpaper_items(i, d):
    W, H = 900, 1600
    rnd = random.Random(40 + i)
    it = []
    if i == 0:
        it.append(rect(0, 0, W, H, 0, d.linear([(0, "#fff4e2"), (1, "#ffe2c4")], 0, 0, 0, 1)))
        for k in range(9):
            it.append(circ(rnd.random() * W, rnd.random() * H, 80 + rnd.random() * 120, "#ffffff", op=0.35))
        for k in range(30):
            it.append(group(paw(0, 0, 16, "#f2c9a0", 0.55), "translate(%s %s) rotate(%s)" % (
                f(60 + (k % 5) * 190 + (k // 5 % 2) * 90), f(60 + (k // 5) * 270), f(rnd.randint(-30, 30)))))
        # a soft cushion edge at the bottom and two balls of yarn, the corner of a cosy room
        it.append(smooth_hill(1480, 14, "#ffd0a8", 0.4))
        # (low in the corners, clear of the home scene's tab bar at y 1370-1530)
        for x, y, r, col in ((60, 1572, 54, "#ff9fb8"), (845, 1570, 46, "#a8d8ff")):
            it.append(circ(x, y, r, col, INK, 5, op=0.9))
            for k2 in range(3):
                it.append(path("M%s %s Q%s %s %s %s" % (f(x - r * 0.8), f(y - r * 0.3 + k2 * r * 0.35), f(x), f(y - r * 0.7 + k2 * r * 0.35),
                                                         f(x + r * 0.8), f(y - r * 0.2 + k2 * r * 0.35)), None, darker(col, 0.2), 4, op=0.8))
        it.append(path("M105 1588 Q240 1558 330 1592 T480 1578", None, "#ff9fb8", 5, op=0.8))
    elif i == 1:
        it.append(rect(0, 0, W, H, 0, d.linear([(0, "#d9f5ef"), (0.6, "#ffe6ee"), (1, "#ffd6e2")], 0, 0, 0, 1)))
        for k in range(7):
            it.append(path(cloud_d(rnd.random() * W, 100 + rnd.random() * 800, 90 + rnd.random() * 60, 300 + k), "#ffffff", op=0.8))
        it.append(smooth_hill(1300, 30, "#bfe8c8", 0.5))
        it.append(smooth_hill(1400, 26, "#a3dcb0", 2.0))
        for k in range(18):
            x, y = rnd.random() * W, 1380 + rnd.random() * 200
            for a in range(0, 360, 72):
                it.append(circ(x + 7 * math.cos(math.radians(a)), y + 7 * math.sin(math.radians(a)), 5, "#ffffff"))
            it.append(circ(x, y, 4, GOLD))
    elif i == 2:
        it.append(rect(0, 0, W, H, 0, d.linear([(0, "#cfe9ff"), (1, "#f2f9ff")], 0, 0, 0, 1)))
        it.append(smooth_hill(1220, 40, "#e6f3ff", 1.0))
        it.append(smooth_hill(1330, 34, "#ffffff", 2.6))
        for x, s in ((110, 1.0), (780, 1.3), (640, 0.8)):
            it.append(group([rect(-8, 0, 16, 40, 3, "#9b7653"),
                             path("M0 -150 L60 -40 L30 -40 L70 20 L-70 20 L-30 -40 L-60 -40Z", "#6fb59a", INK, 5),
                             path("M0 -150 L24 -106 L-24 -106Z", "#ffffff")],
                            "translate(%s %s) scale(%s)" % (f(x), f(1270 - 40 * s), f(s))))
        for k in range(40):
            x, y, s = rnd.random() * W, rnd.random() * 1200, 6 + rnd.random() * 12
            it.append(star_path(x, y, s, s * 0.35, "#ffffff", n=6, op=0.9))
    elif i == 3:
        it.append(rect(0, 0, W, H, 0, d.linear([(0, "#8fd8ff"), (0.55, "#d8f3ff"), (1, "#fff3c9")], 0, 0, 0, 1)))
        it.append(circ(700, 220, 130, d.radial([(0, "#fff9c4"), (0.7, GOLD), (1, GOLD, 0.0)], 0.5, 0.5, 0.5)))
        it.append(rect(0, 1080, W, 160, 0, "#5ec8e8"))
        for k in range(6):
            it.append(path("M%s 1120 q30 -16 60 0" % f(60 + k * 150), None, "#ffffff", 6, op=0.8))
        it.append(smooth_hill(1230, 18, "#ffe4a8", 0.3))
        # a palm tree and a beach ball
        it.append(path("M140 1250 Q120 1100 170 980", None, "#a8693a", 22))
        for a in (-150, -110, -60, -20, 20):
            it.append(group([path(smooth_d([(0, 0), (60, -24), (140, 0), (60, 10)]), LEAF, INK, 4)], "translate(170 980) rotate(%d)" % a))
        it.append(circ(720, 1380, 50, "#ffffff", INK, 5))
        for k, col in enumerate(("#ff6b6b", "#4dabf7", "#ffd43b")):
            it.append(path("M720 1380 L%s %s A50 50 0 0 1 %s %sZ" % (
                f(720 + 50 * math.cos(math.radians(k * 120))), f(1380 + 50 * math.sin(math.radians(k * 120))),
                f(720 + 50 * math.cos(math.radians(k * 120 + 60))), f(1380 + 50 * math.sin(math.radians(k * 120 + 60)))), col))
        it.append(circ(720, 1380, 50, None, INK, 5))
    elif i == 4:
        it.append(rect(0, 0, W, H, 0, d.linear([(0, "#1d2450"), (1, "#2c1f4f")], 0, 0, 0, 1)))
        for k in range(14):
            y = 100 + k * 110
            x = rnd.randint(0, 600)
            it.append(path("M%s %s L%s %s L%s %s L%s %s" % (f(-20), f(y), f(x), f(y), f(x + 60), f(y + 60), f(W + 20), f(y + 60)), None, "#3fd0ff", 4, op=0.35))
            it.append(circ(x + 60, y + 60, 8, "#3fd0ff", op=0.5))
        for side, col in ((-1, PLUS_RED), (1, MINUS_BLUE)):
            for r in (160, 260, 360, 460):
                it.append(path("M450 800 m0 -%s a%s %s 0 0 %d 0 %s" % (f(r * 0.6), f(r), f(r * 0.6), 1 if side > 0 else 0, f(r * 1.2)), None, col, 6, op=0.35))
        for k in range(30):
            it.append(circ(rnd.random() * W, rnd.random() * H, 2 + rnd.random() * 3, "#ffffff", op=0.6))
    elif i == 5:
        it.append(rect(0, 0, W, H, 0, d.linear([(0, "#e3dcff"), (0.6, "#f6e1ff"), (1, "#ffe6d6")], 0, 0, 0, 1)))
        for r, op in ((520, 0.25), (380, 0.3), (240, 0.35)):
            it.append(circ(450, 700, r, None, "#b9a3ff", 10, op=op))
        for k in range(12):
            a = math.radians(k * 30)
            it.append(line(450 + 360 * math.cos(a), 700 + 360 * math.sin(a), 450 + 400 * math.cos(a), 700 + 400 * math.sin(a), "#a68cff", 10, op=0.5))
        it.append(line(450, 700, 450, 470, "#a68cff", 14, op=0.45))
        it.append(line(450, 700, 600, 760, "#a68cff", 14, op=0.45))
        it.append(circ(160, 260, 70, "#ffc9a8", INK, 5))
        it.append(ell(160, 260, 120, 24, None, "#ff9fb0", 8, op=0.8, rot=-15))
        it.append(circ(760, 1260, 50, "#a8d8ff", INK, 5))
        for k in range(40):
            x, y, s = rnd.random() * W, rnd.random() * H, 5 + rnd.random() * 9
            it.append(star_path(x, y, s, s * 0.4, "#ffffff", n=4, op=0.95))
    else:
        it.append(rect(0, 0, W, H, 0, d.linear([(0, "#ffd9a8"), (0.5, "#ffeccf"), (1, "#fff6e6")], 0, 0, 0, 1)))
        for k, col in enumerate(RAINBOW):
            it.append(path("M-60 1100 A510 510 0 0 1 960 1100", None, col, 34, op=0.55))
            it[-1] = it[-1].replace("A510 510", "A%s %s" % (f(510 - k * 34), f(510 - k * 34))).replace(
                "M-60 1100", "M%s 1100" % f(-60 + k * 34)).replace("960 1100", "%s 1100" % f(960 - k * 34))
        it.append(smooth_hill(1150, 30, "#bfe6a8", 0.8))
        it.append(smooth_hill(1260, 24, "#9fd98a", 2.2))
        for k, c in enumerate((CATS[9], CATS[0], CATS[1])):
            it.append(group(cat_head(c, d, "happy"), "translate(%s %s) scale(0.9)" % (f(250 + k * 200), f(1180 - 10 * (k % 2)))))
        for k in range(16):
            it.append(star_path(rnd.random() * W, rnd.random() * 900, 10, 4, GOLD, n=5, op=0.8))
    return it


def make_wallpapers():
    for i, name in enumerate(PAPERS):
        d = Defs()
        write("wallpapers/wallpaper%d_%s.svg" % (i, name), 900, 1600, wallpaper_items(i, d), d)
        d = Defs()
        items = [group(wallpaper_items(i, d), "translate(10 10) scale(0.2)"),
                 rect(8, 8, 184, 324, 18, None, "#ffffff", 8), rect(4, 4, 192, 332, 22, None, INK, 5)]
        write("wallpapers/thumb%d_%s.svg" % (i, name), 200, 340, items, d)


MANAGED = ["cats", "faces", "home_cats", "pieces", "tools", "planks", "play", "rewards", "wallpapers", "ui"]


def clean():
    """Drop the pictures of a previous run so that a renamed recipe leaves no stale file."""
    for folder in MANAGED:
        full = os.path.join(HERE, folder)
        if os.path.isdir(full):
            for n in sorted(os.listdir(full)):
                if n.endswith(".svg"):
                    os.remove(os.path.join(full, n))


if __name__ == "__main__":
    clean()
    make_cats()
    make_home_cats()
    make_specials()
    make_tools()
    make_planks()
    make_play()
    make_ui()
    make_rewards()
    make_wallpapers()
    print("wrote %d files" % len(WRITTEN))
