// The simulation's math must give the same bits on every build, stay as accurate as the C
// library's, and be what Box2D calls too.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/PortableMath.h"

namespace {
using namespace eng;

// Bits pinned once: a build (compiler, C library, target) that rounds one of them differently
// would play another game from the same seed.
TEST(PortableMathTest, SameBitsOnEveryBuild) {
    struct Row {
        float x, sin, cos, atan2, exp;  // atan2(x, -1.25), exp(x / 4)
    };
    const Row rows[] = {
        {0x1p-1, 0x1.eaee88p-2, 0x1.c1528p-1, 0x1.616b46p+1, 0x1.221604p+0},
        {-0x1.6p+1, -0x1.86d224p-2, -0x1.d93e2ap-1, -0x1.ff572ap+0, 0x1.017324p-1},
        {0x1.921fb6p+1, -0x1.777a5cp-24, -0x1p+0, 0x1.f31122p+0, 0x1.18bd66p+1},
        {0x1.91p+6, -0x1.1bf00ap-2, 0x1.ebec72p-1, 0x1.9550d2p+0, 0x1.1d8a02p+36},
        {0x1.0624dep-10, 0x1.0624dcp-10, 0x1.fffffp-1, 0x1.92057ep+1, 0x1.001062p+0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_EQ(pmath::Sin(r.x), r.sin);
        EXPECT_EQ(pmath::Cos(r.x), r.cos);
        EXPECT_EQ(pmath::Atan2(r.x, -1.25f), r.atan2);
        EXPECT_EQ(pmath::Exp(r.x / 4), r.exp);
    }
}

// SinCos (what Box2D's sincosf reaches) must give the very bits of Sin and Cos, zero's sign
// included, on both sides of every quarter turn and far out, computed or kept.
TEST(PortableMathTest, SinCosIsSinAndCos) {
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    std::vector<float> xs{0.0f, -0.0f, 0x1p-149f, -0x1p-149f, 1e30f, -1e30f, INFINITY, NAN};
    for (int q = -8; q <= 8; ++q) {  // the floats nearest each odd and even multiple of pi/4
        float up = static_cast<float>(q * 0.78539816339744831), down = up;
        for (int i = 0; i < 4; ++i, up = std::nextafter(up, INFINITY), down = std::nextafter(down, -INFINITY))
            xs.insert(xs.end(), {up, down});
    }
    for (float x = -400; x < 400; x += 0.0731f) xs.push_back(x);
    // Twice: the second time the answers come from the table of recent angles, whose places
    // the many angles share.
    for (int pass = 0; pass < 2; ++pass)
        for (float x : xs) {
            float s = 1, c = 1;
            pmath::SinCos(x, s, c);
            EXPECT_TRUE(same(s, pmath::Sin(x)) || (std::isnan(s) && std::isnan(pmath::Sin(x)))) << x;
            EXPECT_TRUE(same(c, pmath::Cos(x)) || (std::isnan(c) && std::isnan(pmath::Cos(x)))) << x;
        }
}

TEST(PortableMathTest, AsAccurateAsTheCLibrary) {
    double worst = 0;
    for (double x = -60; x < 60; x += 0.00137) {
        worst = std::fmax(worst, std::fabs(pmath::Sin(x) - std::sin(x)));
        worst = std::fmax(worst, std::fabs(pmath::Cos(x) - std::cos(x)));
        worst = std::fmax(worst, std::fabs(pmath::Atan2(x, 1.7) - std::atan2(x, 1.7)));
        worst = std::fmax(worst, std::fabs(pmath::Atan2(-1.7, x) - std::atan2(-1.7, x)));
        worst = std::fmax(worst, std::fabs(pmath::Exp(x / 8) / std::exp(x / 8) - 1));
        if (x > 0) worst = std::fmax(worst, std::fabs(pmath::Log(x) - std::log(x)));
        if (x > 0) worst = std::fmax(worst, std::fabs(pmath::Pow(x, -1.8) / std::pow(x, -1.8) - 1));
    }
    EXPECT_LT(worst, 1e-14);
}

TEST(PortableMathTest, EdgesOfTheDomain) {
    const double inf = INFINITY;
    EXPECT_TRUE(std::isnan(pmath::Sin(inf)));
    EXPECT_TRUE(std::isnan(pmath::Cos(NAN)));
    EXPECT_TRUE(std::isnan(pmath::Log(-1.0)));
    EXPECT_TRUE(std::isnan(pmath::Pow(-2.0, 0.5)));
    EXPECT_EQ(pmath::Log(0.0), -inf);
    EXPECT_EQ(pmath::Exp(1000.0), inf);
    EXPECT_EQ(pmath::Exp(-1000.0), 0.0);
    EXPECT_EQ(pmath::Pow(0.0, 2.0), 0.0);
    EXPECT_EQ(pmath::Atan2(0.0, -1.0), std::atan2(0.0, -1.0));
    EXPECT_EQ(pmath::Atan2(-0.0, 1.0), -0.0);
    // The sine of -0 has always come out +0; a sign that flipped would show in traces.
    EXPECT_FALSE(std::signbit(pmath::Sin(-0.0f)));
    EXPECT_FALSE(std::signbit(pmath::Sin(-0.0)));
    EXPECT_EQ(pmath::Atan2(inf, inf), std::atan2(inf, inf));
}

// Box2D turns a body through the C names; the program's own definitions must be the ones it
// reaches, also from its shared library.
TEST(PortableMathTest, Box2DTurnsBodiesWithIt) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.angularVelocity = 2.3f;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape c;
    c.m_radius = 0.5f;
    body->CreateFixture(&c, 1);
    for (int i = 0; i < 7; ++i) world.Step(0.02f, 8, 3);
    const float a = body->GetAngle();
    EXPECT_EQ(body->GetTransform().q.s, pmath::Sin(a));
    EXPECT_EQ(body->GetTransform().q.c, pmath::Cos(a));
}

}  // namespace
