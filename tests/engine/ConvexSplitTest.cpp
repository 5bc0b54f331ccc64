// The convex pieces of a concave outline: together exactly the outline (every point of it in
// one piece, none outside it), each a polygon Box2D takes as it is, and as few as the joins
// allow. Awkward outlines: straight runs, near-duplicate points, slivers, a comb, a spiral.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/ConvexSplit.h"
#include "tests/engine/EngineFixture.h"

namespace {

using eng::Vector2;
using Outline = std::vector<Vector2>;

double Area(const Outline& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a * 0.5;
}

double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Even-odd rule, for the outline itself.
bool InsideOutline(const Outline& p, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const double xi = p[i].x, yi = p[i].y, xj = p[j].x, yj = p[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// Distance from (x, y) to the nearest edge of p.
double ToEdge(const Outline& p, double x, double y) {
    double best = 1e30;
    for (size_t i = 0; i < p.size(); ++i) {
        const double ax = p[i].x, ay = p[i].y, bx = p[(i + 1) % p.size()].x, by = p[(i + 1) % p.size()].y;
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

// Convex counter-clockwise piece: inside when left of every edge.
bool InsidePiece(const Outline& q, double x, double y) {
    for (size_t i = 0; i < q.size(); ++i) {
        const Vector2 a = q[i], b = q[(i + 1) % q.size()];
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0) return false;
    }
    return true;
}

// Every check of a split, with what failed in the message. `lost` is the area the outline may
// lose to what Box2D cannot take (hairs, slivers, welded points).
void ExpectExactPieces(const std::string& name, const Outline& outline, double lost = 1e-4) {
    SCOPED_TRACE(name);
    const auto pieces = eng::SplitConvex(outline);
    ASSERT_FALSE(pieces.empty());
    double sum = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Outline& q = pieces[k];
        ASSERT_GE(q.size(), 3u) << "piece " << k;
        ASSERT_LE(q.size(), static_cast<size_t>(b2_maxPolygonVertices)) << "piece " << k;
        for (size_t i = 0; i < q.size(); ++i) {
            // Strictly convex: Box2D's hull keeps every corner as given.
            EXPECT_GT(Cross(q[i], q[(i + 1) % q.size()], q[(i + 2) % q.size()]), 0)
                << "piece " << k << " corner " << i;
            for (size_t j = i + 1; j < q.size(); ++j)
                EXPECT_GE(std::hypot(q[i].x - q[j].x, q[i].y - q[j].y), 0.5 * b2_linearSlop) << "piece " << k;
        }
        // Box2D keeps the piece as given (a degenerate one becomes a 2 by 2 box).
        std::vector<b2Vec2> v;
        for (auto& c : q) v.push_back({c.x, c.y});
        b2PolygonShape s;
        s.Set(v.data(), static_cast<int32>(v.size()));
        EXPECT_EQ(s.m_count, static_cast<int32>(q.size())) << "piece " << k;
        b2MassData m;
        s.ComputeMass(&m, 1);
        EXPECT_NEAR(m.mass, Area(q), 1e-4 * std::abs(Area(q)) + 1e-6) << "piece " << k;
        sum += Area(q);
    }
    const double whole = std::abs(Area(outline));
    EXPECT_NEAR(sum, whole, lost + 1e-5 * whole) << pieces.size() << " pieces";

    // Every sample point of the outline's box away from the edges lies in exactly one piece
    // when it is in the outline, and in none when it is not.
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (auto& v : outline) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    int wrong = 0;
    const int n = 120;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double x = x0 + (x1 - x0) * (i + 0.37) / (n + 1), y = y0 + (y1 - y0) * (j + 0.61) / (n + 1);
            if (ToEdge(outline, x, y) < 0.01) continue;
            int in = 0;
            bool nearPieceEdge = false;
            for (auto& q : pieces) {
                in += InsidePiece(q, x, y);
                nearPieceEdge = nearPieceEdge || ToEdge(q, x, y) < 1e-4;
            }
            if (!nearPieceEdge && in != (InsideOutline(outline, x, y) ? 1 : 0)) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "sample points in the wrong number of pieces";
}

Outline Reversed(Outline p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// A square spiral one unit wide, `turns` quarter turns long, counter-clockwise.
Outline Spiral(int turns) {
    // Walk the centre line, then offset it to both sides.
    std::vector<Vector2> centre{{0, 0}};
    const Vector2 dirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    float len = 2;
    for (int k = 0; k < turns; ++k) {
        centre.push_back(centre.back() + dirs[k % 4] * len);
        len += k % 2 ? 2.0f : 0.0f;
    }
    Outline left, right;
    auto side = [&](int k) {  // unit normal to the left of segment k
        const Vector2 d = dirs[k % 4];
        return Vector2{-d.y, d.x} * 0.5f;
    };
    const int segs = static_cast<int>(centre.size()) - 1;
    for (int i = 0; i <= segs; ++i) {
        const int a = std::max(i - 1, 0), b = std::min(i, segs - 1);
        // The corner of two unit-wide strips is offset along both normals.
        Vector2 o = a == b ? side(a) : side(a) + side(b);
        left.push_back(centre[static_cast<size_t>(i)] + o);
        right.push_back(centre[static_cast<size_t>(i)] - o);
    }
    Outline out(right.begin(), right.end());
    for (auto it = left.rbegin(); it != left.rend(); ++it) out.push_back(*it);
    return out;
}

// A base two units high with `teeth` teeth one unit wide and three high.
Outline Comb(int teeth) {
    Outline p{{0, 0}, {2.0f * teeth - 1, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        p.push_back({2.0f * t + 1, 5});
        p.push_back({2.0f * t, 5});
        if (t > 0) {
            p.push_back({2.0f * t, 2});
            p.push_back({2.0f * t - 1, 2});
        }
    }
    return p;
}

// The arch plank: a band bent upwards, every point of its lower edge a reflex corner.
const Outline kArch = {
    {-4, 0.22f},      {-3.5f, 0.267f}, {-3, 0.307f},     {-2.5f, 0.342f}, {-2, 0.37f},      {-1.5f, 0.392f},
    {-1, 0.407f},     {-0.5f, 0.417f}, {0, 0.42f},       {0.5f, 0.417f},  {1, 0.407f},      {1.5f, 0.392f},
    {2, 0.37f},       {2.5f, 0.342f},  {3, 0.307f},      {3.5f, 0.267f},  {4, 0.22f},       {4, -0.22f},
    {3.5f, -0.173f},  {3, -0.133f},    {2.5f, -0.098f},  {2, -0.07f},     {1.5f, -0.048f},  {1, -0.033f},
    {0.5f, -0.023f},  {0, -0.02f},     {-0.5f, -0.023f}, {-1, -0.033f},   {-1.5f, -0.048f}, {-2, -0.07f},
    {-2.5f, -0.098f}, {-3, -0.133f},   {-3.5f, -0.173f}, {-4, -0.22f}};

TEST(ConvexSplit, PiecesCoverExactlyTheOutline) {
    const Outline saw = {{-4, 0.22f},   {-3.5f, 0.4f}, {-3, 0.22f},   {-2.5f, 0.4f}, {-2, 0.22f},
                         {-1.5f, 0.4f}, {-1, 0.22f},   {-0.5f, 0.4f}, {0, 0.22f},    {0.5f, 0.4f},
                         {1, 0.22f},    {1.5f, 0.4f},  {2, 0.22f},    {2.5f, 0.4f},  {3, 0.22f},
                         {3.5f, 0.4f},  {4, 0.22f},    {4, -0.22f},   {-4, -0.22f}};
    const Outline lips = {{-4, 0.72f},   {-3.7f, 0.72f}, {-3.7f, 0.22f}, {3.7f, 0.22f},
                          {3.7f, 0.72f}, {4, 0.72f},     {4, -0.22f},    {-4, -0.22f}};
    // The crossed beams of a laser: twelve corners, four of them reflex.
    const float h = 3, d = 0.7071f;
    const Outline cross = {{d, 0},  {h, h - d},     {h - d, h},     {0, d},  {-(h - d), h}, {-h, h - d},
                           {-d, 0}, {-h, -(h - d)}, {-(h - d), -h}, {0, -d}, {h - d, -h},   {h, -(h - d)}};
    // Straight runs: an L whose edges carry extra points, some of them a hair off the line.
    const Outline straightRuns = {{0, 0}, {1, 0}, {2, 0}, {3, 1e-6f}, {4, 0}, {4, 1}, {4, 2}, {2, 2},
                                  {1, 2}, {1, 3}, {1, 4}, {0.5f, 4},  {0, 4}, {0, 2}, {0, 1}};
    // Near-duplicate points (closer than Box2D's weld distance) at a reflex corner and elsewhere.
    const Outline nearDuplicates = {{0, 0}, {3, 0}, {3, 0.0005f}, {3, 1}, {1, 1}, {1.0004f, 1.0003f},
                                    {1, 3}, {0, 3}, {0.0002f, 3}};
    // A notch too thin for Box2D cut into a block, and a hair out and back.
    const Outline sliver = {{0, 0},       {2, 0}, {2, 1},    {1.0001f, 1}, {1, 0.3f},
                            {0.9999f, 1}, {0, 1}, {0, 0.5f}, {-1, 0.5f},   {0, 0.5f}};
    const Outline star = {{0, 3},     {-0.7f, 1},    {-3, 1},       {-1.1f, -0.4f}, {-1.8f, -2.6f},
                          {0, -1.2f}, {1.8f, -2.6f}, {1.1f, -0.4f}, {3, 1},         {0.7f, 1}};

    ExpectExactPieces("arch", kArch);
    ExpectExactPieces("arch, clockwise", Reversed(kArch));
    ExpectExactPieces("saw", saw);
    ExpectExactPieces("board with lips", lips);
    ExpectExactPieces("laser cross", cross);
    ExpectExactPieces("straight runs", straightRuns);
    ExpectExactPieces("near duplicates", nearDuplicates, 1e-3);
    ExpectExactPieces("sliver and hair", sliver, 2e-4);
    ExpectExactPieces("star", star);
    ExpectExactPieces("comb", Comb(12));
    ExpectExactPieces("spiral", Spiral(9));
    ExpectExactPieces("spiral, clockwise", Reversed(Spiral(9)));
}

TEST(ConvexSplit, FewPiecesWhereFewDo) {
    // Far fewer pieces than triangles. No convex piece holds two edges that meet at a reflex
    // corner: the arch's 16 lower edges need 16 pieces (it was 32 triangles).
    struct Case {
        const char* name;
        Outline outline;
        size_t most;
    };
    const Case cases[] = {
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        {"U", {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"L with straight runs", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}, 2},
        {"arch", kArch, 16},
        {"comb of 12", Comb(12), 13},
        {"spiral", Spiral(9), 9},
    };
    for (const Case& c : cases) EXPECT_LE(eng::SplitConvex(c.outline).size(), c.most) << c.name;
}

TEST(ConvexSplit, NothingFromWhatHasNoArea) {
    const Outline cases[] = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}},                      // a line
        {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.002f}},  // all within the weld distance
        {{0, 0}, {NAN, 1}, {1, INFINITY}},
    };
    for (const Outline& o : cases) EXPECT_TRUE(eng::SplitConvex(o).empty()) << o.size() << " points";
    // Points that are not finite are passed over; the rest still make their shape.
    EXPECT_EQ(eng::SplitConvex({{0, 0}, {2, 0}, {NAN, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}).size(), 2u);
}

// Through the collider: the fixtures are the pieces, and their mass is the outline's area.
TEST(ConvexSplit, ColliderFixturesAreThePieces) {
    const Outline u = {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    enginetest::Scene s([&](eng::World& w) {
        auto& g = w.CreateGameObject("U");
        g.AddComponent<eng::Rigidbody2D>();
        g.AddComponent<eng::PolygonCollider2D>().SetPoints(u);
    });
    auto* c = s.world().Find("U")->GetComponent<eng::PolygonCollider2D>();
    ASSERT_TRUE(c && c->built());
    EXPECT_EQ(c->fixtures().size(), eng::SplitConvex(u).size());
    double mass = 0;
    for (auto* f : c->fixtures()) {
        b2MassData m;
        f->GetMassData(&m);
        mass += m.mass;
    }
    EXPECT_NEAR(mass, 5.0, 1e-4);  // 3 by 2 less the notch
}

}  // namespace
