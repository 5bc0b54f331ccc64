#include "engine/physics/ConvexSplit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace eng {

namespace {

// Box2D's b2_linearSlop. Box2D welds points closer than half of it and then drops the piece
// if fewer than three are left; welding at the whole of it here keeps every piece clear of that.
constexpr double kWeld = 0.005;
// A corner turning by less than this (the sine of its turn) is a straight run: it adds nothing
// but a vertex, and Box2D's hull may or may not keep it.
constexpr double kStraight = 1e-4;
// The smallest piece worth a fixture (and safely above Box2D's own floor on polygon areas).
constexpr double kMinArea = 1e-4;

struct P {
    double x, y;
};

double Cross(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
double Dot(P o, P a, P b) {
    return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y);
}
double Dist(P a, P b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// How the way a -> b -> c turns at b: 1 left, 0 straight on, -1 right or back.
int Turn(P a, P b, P c) {
    const double cr = Cross(a, b, c);
    if (std::abs(cr) <= kStraight * Dist(a, b) * Dist(b, c)) return Dot(b, a, c) < 0 ? 0 : -1;
    return cr > 0 ? 1 : -1;
}

double Area(const std::vector<P>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const P& u = p[i];
        const P& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5;
}

bool InTriangle(P q, P a, P b, P c) {
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// The outline without what Box2D cannot use: points that are not finite, points within the
// weld distance of the one before, corners on a straight run and hairs that go out and back.
void Clean(std::vector<Vector2>& pts) {
    std::vector<Vector2> kept;
    for (const Vector2& v : pts)
        if (std::isfinite(v.x) && std::isfinite(v.y)) kept.push_back(v);
    auto at = [](const Vector2& v) { return P{v.x, v.y}; };
    for (bool changed = true; changed && kept.size() >= 3;) {
        changed = false;
        std::vector<Vector2> next;
        for (const Vector2& v : kept)
            if (next.empty() || Dist(at(next.back()), at(v)) >= kWeld) next.push_back(v);
        while (next.size() > 1 && Dist(at(next.back()), at(next.front())) < kWeld) next.pop_back();
        changed = next.size() != kept.size();
        kept = std::move(next);
        for (size_t i = 0; kept.size() >= 3 && i < kept.size();) {
            const size_t n = kept.size();
            if (Turn(at(kept[(i + n - 1) % n]), at(kept[i]), at(kept[(i + 1) % n])) == 0 ||
                Dist(at(kept[(i + n - 1) % n]), at(kept[(i + 1) % n])) < kWeld) {
                kept.erase(kept.begin() + static_cast<long>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    pts = kept.size() >= 3 ? std::move(kept) : std::vector<Vector2>{};
}

// Ear clipping of a simple counter-clockwise polygon, as triangles of indices into p. Of the
// ears, the one with the shortest cut goes first (the first of equals): a band is then cut
// across, into triangles that join back into short convex pieces, not fanned out from one
// corner into slivers that join with nothing.
std::vector<std::array<int, 3>> Triangulate(const std::vector<P>& p) {
    std::vector<std::array<int, 3>> out;
    std::vector<int> rest(p.size());
    for (size_t i = 0; i < p.size(); ++i) rest[i] = static_cast<int>(i);
    auto same = [&](int i, int j) { return p[i].x == p[j].x && p[i].y == p[j].y; };
    while (rest.size() > 3) {
        const size_t m = rest.size();
        size_t best = m;
        double bestCut = 0;
        for (size_t k = 0; k < m; ++k) {
            const int a = rest[(k + m - 1) % m], b = rest[k], c = rest[(k + 1) % m];
            if (Turn(p[a], p[b], p[c]) <= 0) continue;
            const double cut = Dist(p[a], p[c]);
            if (best < m && cut >= bestCut) continue;
            bool inside = false;
            for (size_t j = 0; j < m && !inside; ++j) {
                const int q = rest[j];
                if (same(q, a) || same(q, b) || same(q, c)) continue;  // a pinch of the outline
                inside = InTriangle(p[q], p[a], p[b], p[c]);
            }
            if (inside) continue;
            best = k;
            bestCut = cut;
        }
        if (best < m) {
            out.push_back({rest[(best + m - 1) % m], rest[best], rest[(best + 1) % m]});
            rest.erase(rest.begin() + static_cast<long>(best));
            continue;
        }
        // No ear: a corner the cuts left on a straight run (its triangle has no area), or an
        // outline that crosses itself, where what is left is given up.
        bool dropped = false;
        for (size_t k = 0; k < m && !dropped; ++k)
            if (Turn(p[rest[(k + m - 1) % m]], p[rest[k]], p[rest[(k + 1) % m]]) == 0) {
                rest.erase(rest.begin() + static_cast<long>(k));
                dropped = true;
            }
        if (!dropped) break;
    }
    if (rest.size() == 3 && Turn(p[rest[0]], p[rest[1]], p[rest[2]]) > 0)
        out.push_back({rest[0], rest[1], rest[2]});
    return out;
}

// The corners of a piece: its points less those on a straight run. Empty when the piece is not
// convex.
std::vector<int> Corners(const std::vector<P>& p, const std::vector<int>& piece) {
    std::vector<int> out;
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        const int t = Turn(p[piece[(i + n - 1) % n]], p[piece[i]], p[piece[(i + 1) % n]]);
        if (t < 0) return {};
        if (t > 0) out.push_back(piece[i]);
    }
    return out;
}

// The union of pieces a and b across the edge u -> v of a (v -> u of b), if it is convex with
// at most kMaxPieceCorners corners.
bool Join(const std::vector<P>& p, const std::vector<int>& a, const std::vector<int>& b, int u, int v,
          std::vector<int>& out) {
    const size_t na = a.size(), nb = b.size();
    const size_t ia = static_cast<size_t>(std::find(a.begin(), a.end(), u) - a.begin());
    const size_t ib = static_cast<size_t>(std::find(b.begin(), b.end(), v) - b.begin());
    out.clear();
    for (size_t k = 1; k <= na; ++k) out.push_back(a[(ia + k) % na]);  // v ... u
    for (size_t k = 2; k < nb; ++k) out.push_back(b[(ib + k) % nb]);   // past u ... before v
    std::vector<int> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;  // they share more
    const std::vector<int> corners = Corners(p, out);
    return corners.size() >= 3 && corners.size() <= static_cast<size_t>(kMaxPieceCorners);
}

enum class Order { LongestFirst, ShortestFirst, AsCut };

// Hertel and Mehlhorn's joins: the triangles joined across the edges between them wherever
// the union stays convex with few enough corners, the diagonals tried first in the given order
// and then every edge left between two pieces, round and round until none joins. The longest
// diagonals first mostly win: a long cut along a band splits it needlessly, the short ones
// across it are what a band of convex pieces keeps.
std::vector<std::vector<int>> Joined(const std::vector<P>& p,
                                     const std::vector<std::array<int, 3>>& triangles, Order order) {
    std::vector<std::vector<int>> pieces;
    for (const auto& t : triangles) pieces.push_back({t[0], t[1], t[2]});
    std::vector<bool> alive(pieces.size(), true);
    std::map<std::pair<int, int>, size_t> owner;  // a directed edge -> the piece it bounds
    auto own = [&](size_t i) {
        const auto& q = pieces[i];
        for (size_t k = 0; k < q.size(); ++k) owner[{q[k], q[(k + 1) % q.size()]}] = i;
    };
    for (size_t i = 0; i < pieces.size(); ++i) own(i);
    std::vector<int> joined;
    // Joins the pieces on either side of the edge u -> v, if they may be.
    auto tryJoin = [&](int u, int v) {
        auto a = owner.find({u, v}), b = owner.find({v, u});
        if (a == owner.end() || b == owner.end() || a->second == b->second) return false;
        const size_t i = a->second, j = b->second;
        if (!Join(p, pieces[i], pieces[j], u, v, joined)) return false;
        owner.erase(a);
        owner.erase(b);
        pieces[i] = joined;
        alive[j] = false;
        own(i);
        return true;
    };
    if (order != Order::AsCut) {
        std::vector<std::pair<int, int>> diagonals;
        for (const auto& t : triangles)
            for (int k = 0; k < 3; ++k) {
                const int u = t[static_cast<size_t>(k)], v = t[static_cast<size_t>((k + 1) % 3)];
                if (u < v && owner.count({v, u})) diagonals.push_back({u, v});
            }
        std::stable_sort(diagonals.begin(), diagonals.end(), [&](const auto& x, const auto& y) {
            const double lx = Dist(p[x.first], p[x.second]), ly = Dist(p[y.first], p[y.second]);
            return order == Order::LongestFirst ? lx > ly : lx < ly;
        });
        for (const auto& [u, v] : diagonals) tryJoin(u, v);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t k = 0; alive[i] && k < pieces[i].size(); ++k)
                if (tryJoin(pieces[i][k], pieces[i][(k + 1) % pieces[i].size()])) {
                    changed = true;
                    k = static_cast<size_t>(-1);  // look round the grown piece again
                }
    }
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (alive[i]) out.push_back(std::move(pieces[i]));
    return out;
}

}  // namespace

std::vector<std::vector<Vector2>> SplitConvex(const std::vector<Vector2>& outline) {
    std::vector<Vector2> pts = outline;
    Clean(pts);
    std::vector<P> p;
    for (const Vector2& v : pts) p.push_back({v.x, v.y});
    const double area = Area(p);
    if (std::abs(area) < kMinArea) return {};
    if (area < 0) {
        std::reverse(pts.begin(), pts.end());
        std::reverse(p.begin(), p.end());
    }

    // Triangles first, then joined back across the edges between them. Which joins are made
    // depends on their order; of three orders the one that leaves the fewest pieces wins (the
    // first of equals).
    const std::vector<std::array<int, 3>> triangles = Triangulate(p);
    std::vector<std::vector<int>> pieces;
    for (Order order : {Order::LongestFirst, Order::ShortestFirst, Order::AsCut}) {
        std::vector<std::vector<int>> tried = Joined(p, triangles, order);
        if (pieces.empty() || tried.size() < pieces.size()) pieces = std::move(tried);
    }

    std::vector<std::vector<Vector2>> out;
    for (const std::vector<int>& piece : pieces) {
        const std::vector<int> corners = Corners(p, piece);
        if (corners.size() < 3 || corners.size() > static_cast<size_t>(kMaxPieceCorners)) continue;
        std::vector<P> cp;
        for (int c : corners) cp.push_back(p[c]);
        bool apart = true;
        for (size_t a = 0; a < cp.size() && apart; ++a)
            for (size_t b = a + 1; b < cp.size() && apart; ++b) apart = Dist(cp[a], cp[b]) >= kWeld;
        if (!apart || Area(cp) < kMinArea) continue;
        std::vector<Vector2> shape;
        for (int c : corners) shape.push_back(pts[static_cast<size_t>(c)]);
        out.push_back(std::move(shape));
    }
    return out;
}

}  // namespace eng
