// The concave outlines of the game's templates (the planks, the red laser's crossed beams):
// each is a few convex pieces that together are exactly the outline. Every piece is a Box2D
// proxy, and a pile of planks costs the broad phase the square of their proxies, so the counts
// are held to what the split reaches today (ear clipping made one triangle per point less two).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConvexSplit.h"
#include "scenes/GameContent.h"

namespace {

double Area(const std::vector<eng::Vector2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const eng::Vector2& u = p[i];
        const eng::Vector2& v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a * 0.5;
}

bool Convex(const std::vector<eng::Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const eng::Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x) <=
            0)
            return false;
    }
    return true;
}

void Collect(const eng::GameObject& g, std::vector<const eng::PolygonCollider2D*>& out) {
    for (auto* c : g.GetComponents<eng::PolygonCollider2D>()) out.push_back(c);
    for (int i = 0; i < g.transform().childCount(); ++i)
        Collect(g.transform().GetChild(i)->gameObject(), out);
}

TEST(ConcaveShapes, EachTemplatesOutlineIsAFewConvexPiecesThatAreExactlyIt) {
    game::RegisterGameContent();
    // Template -> pieces of its concave outline (the triangles it was cut into before).
    const std::map<std::string, size_t> pieces = {
        {"plank00_plain", 3},       // 6: the board and its two lips
        {"plank01_tray", 3},        // 6
        {"plank02_vee", 2},         // 4
        {"plank04_hump", 3},        // 11
        {"plank05_arch", 16},       // 32: one piece for each point of its lower edge
        {"plank06_saw", 9},         // 17: one for each tooth, one for the board
        {"plank07_step", 2},        // 6
        {"plank08_wall", 2},        // 4
        {"plank10_plus_tray", 3},   // 6
        {"plank11_plus_vee", 2},    // 4
        {"plank13_minus_tray", 3},  // 6
        {"plank14_minus_vee", 2},   // 4
        {"t8_red", 3},              // 10: the two beams crossed
    };
    std::map<std::string, size_t> found;
    for (const std::string& name : eng::Templates::Names()) {
        SCOPED_TRACE(name);
        const eng::GameObject* root = eng::Templates::FindRoot(name);
        ASSERT_NE(root, nullptr);
        std::vector<const eng::PolygonCollider2D*> colliders;
        Collect(*root, colliders);
        for (const auto* c : colliders) {
            const std::vector<eng::Vector2>& outline = c->points();
            const auto split = eng::SplitConvex(outline);
            if (split.size() == 1 && split.front().size() == outline.size()) continue;  // convex as it is
            found[name] += split.size();
            double sum = 0;
            for (const auto& q : split) {
                EXPECT_LE(q.size(), static_cast<size_t>(eng::kMaxPieceCorners));
                EXPECT_TRUE(Convex(q));
                sum += Area(q);
            }
            EXPECT_NEAR(sum, std::abs(Area(outline)), 1e-5 * std::abs(Area(outline)));
        }
    }
    EXPECT_EQ(found, pieces);
}

}  // namespace
