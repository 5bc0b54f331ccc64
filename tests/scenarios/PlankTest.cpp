// The plank and the small motions in whole scenes on the headless host: real frames, real
// Box2D, touches fed as a finger would. Each test builds a small field of its own: a fitted
// camera, a kinematic plank pivoted at the origin, and what the case needs besides.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/CameraAdjust.h"
#include "Scripts/PlayPart/Drag.h"
#include "Scripts/PlayPart/PreventPenetration.h"
#include "Scripts/PlayPart/RandomlyFly.h"
#include "Scripts/PlayPart/RotateWood.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace {

using eng::Vector2;

constexpr float kPlankHalfThickness = 0.25f;

eng::GameObject& MakeCamera(eng::World& w) {
    auto& cam = w.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>();
    cam.AddComponent<CameraAdjust>();
    return cam;
}

// Kinematic as the game's plank; without a body it is a plain static collider.
eng::GameObject& MakePlank(eng::World& w, bool kinematic = true) {
    auto& plank = w.CreateGameObject("Plank");
    if (kinematic) plank.AddComponent<eng::Rigidbody2D>().SetBodyType(eng::RigidbodyType2D::Kinematic);
    plank.AddComponent<eng::BoxCollider2D>().SetSize({10, 2 * kPlankHalfThickness});
    plank.AddComponent<RotateWood>();
    return plank;
}

eng::GameObject& MakePiece(eng::World& w, Vector2 at, float radius = 0.5f) {
    auto& g = w.CreateGameObject("Piece");
    g.SetTag("Respawn");
    g.transform().SetPosition(at);
    g.AddComponent<eng::Rigidbody2D>();
    g.AddComponent<eng::CircleCollider2D>().SetRadius(radius);
    return g;
}

// A field: camera and plank, plus whatever `extra` adds, run for one frame so that the camera
// is fitted before a test turns world points into touches.
struct Field {
    std::unique_ptr<eng::HeadlessHost> host;
    eng::Ref<eng::GameObject> plank;

    explicit Field(std::function<void(eng::World&)> extra = {}, eng::HeadlessHost::Options o = {},
                   bool kinematicPlank = true) {
        eng::SceneManager::Register("PlankTestField", [this, extra, kinematicPlank](eng::World& w) {
            MakeCamera(w);
            plank = eng::Ref<eng::GameObject>(&MakePlank(w, kinematicPlank));
            if (extra) extra(w);
        });
        host = std::make_unique<eng::HeadlessHost>(o);
        host->LoadScene("PlankTestField");
        host->Step();
    }
    eng::World& world() { return host->world(); }
    RotateWood& wood() { return *plank->GetComponent<RotateWood>(); }
    float Angle() const { return plank->transform().rotation(); }
    // Takes effect with the next frame; a stroke's first frame holds a finger, so the plank
    // does not rock away from it.
    void SetAngle(float deg) { plank->transform().SetRotation(deg); }

    // One finger: down at `from`, then `frames` frames of moves in equal steps to `to`.
    // Returns the plank's turn in each moving frame. The finger stays down.
    std::vector<float> Stroke(int id, Vector2 from, Vector2 to, int frames) {
        host->TouchDownWorld(id, from);
        host->Step();
        std::vector<float> turns;
        for (int i = 1; i <= frames; ++i) {
            const float before = Angle();
            const float k = static_cast<float>(i) / static_cast<float>(frames);
            host->TouchMoveWorld(id, from + (to - from) * k);
            host->Step();
            turns.push_back(Angle() - before);
        }
        return turns;
    }
};

float Sum(const std::vector<float>& v) {
    float s = 0;
    for (float x : v) s += x;
    return s;
}

int Sign(float v, float eps = 1e-3f) {
    return v > eps ? 1 : (v < -eps ? -1 : 0);
}

// ---------------------------------------------------------------------------------------
// RotateWood

TEST(RotateWood, WhereTheStrokeStartsDecidesWhetherAndWhichWayThePlankTurns) {
    struct Case {
        const char* what;
        Vector2 from, to;
        int turn;  // +1 counter-clockwise, -1 clockwise, 0 not at all
    };
    const Case cases[] = {
        {"right side low, finger rises: the right side follows up", {2, -1}, {2, 0}, +1},
        {"right side low, finger falls", {2, -1}, {2, -2}, -1},
        {"left side low, finger rises: the left side follows up", {-2, -1}, {-2, 0}, -1},
        {"left side low, finger falls", {-4, -3}, {-4, -4}, +1},
        {"right above the pivot", {0.5f, -2}, {0.5f, 0}, 0},
        {"in the upper field", {-3, 1}, {-3, 3}, 0},
        {"in the upper field, falling to the pivot's height but never below it", {3, 2}, {3, 0.2f}, 0},
        {"started low, carried on into the upper field: the gesture keeps the plank", {2, -1}, {2, 3}, +1},
        {"started above the pivot, slid out sideways: the zone is entered late", {0.5f, -2}, {3, -2}, 0},
    };
    for (const Case& c : cases) {
        Field f;
        const float start = f.Angle();
        const float turned = Sum(f.Stroke(0, c.from, c.to, 6));
        EXPECT_EQ(Sign(turned), c.turn) << c.what << ": turned " << turned;
        EXPECT_EQ(Sign(f.Angle() - start), c.turn) << c.what << ": one finger down stops the rocking";
    }
    // Sliding sideways gives no rise; entering the zone late still takes the plank: a rise
    // after the slide turns it.
    Field f;
    f.Stroke(0, {0.5f, -2}, {3, -2}, 4);
    EXPECT_TRUE(f.wood().isTouchTheWood);
    const float before = f.Angle();
    f.host->TouchMoveWorld(0, {3, -1});
    f.host->Step();
    EXPECT_GT(f.Angle() - before, 0.5f);
}

TEST(RotateWood, TheFrameATouchBeginsInOnlySetsTheReference) {
    Field f;
    f.Stroke(0, {3, -2}, {3, -1}, 3);  // an earlier gesture leaves its last point behind
    f.host->TouchUpWorld(0, {3, -1});
    f.host->Step();
    f.host->RunFrames(3);
    // A new finger far below the old point: its first frame must not read as a fall.
    float before = f.Angle();
    f.host->TouchDownWorld(1, {3, -6});
    f.host->Step();
    EXPECT_NEAR(f.Angle(), before, 1e-4f);
    EXPECT_NEAR(f.wood().lastTouchPosition.y, -6, 1e-4f);
    // Its first move is measured from there: a small rise, not a fall from the old point.
    before = f.Angle();
    f.host->TouchMoveWorld(1, {3, -5.5f});
    f.host->Step();
    EXPECT_GT(f.Angle() - before, 0.5f);
}

TEST(RotateWood, TwoFingersLeaveThePlankRockingAsIfUntouched) {
    // The untouched plank: three degrees a second, counter-clockwise for a second, then back.
    std::vector<float> alone;
    {
        Field f;
        for (int i = 0; i < 130; ++i) {
            f.host->Step();
            alone.push_back(f.Angle());
        }
        const float dt = static_cast<float>(f.host->frameLength());
        EXPECT_NEAR(alone[57] - alone[56], 3 * dt, 1e-4f) << "counter-clockwise first";
        EXPECT_NEAR(alone[65] - alone[64], -3 * dt, 1e-4f) << "then back after a second";
    }
    // One finger in the zone pauses the rocking for a frame; a second finger clears the grip
    // and the plank rocks on from where it was, whatever the fingers do.
    Field f;
    f.host->TouchDownWorld(0, {3, -2});
    f.host->Step();
    EXPECT_TRUE(f.wood().isTouchTheWood);
    f.host->TouchDownWorld(1, {-3, -2});
    std::vector<float> touched;
    for (int i = 0; i < 129; ++i) {
        f.host->Step();
        EXPECT_FALSE(f.wood().isTouchTheWood);
        touched.push_back(f.Angle());
        const float y = -2 + 0.05f * static_cast<float>(i + 1);
        f.host->TouchMoveWorld(0, {3, y});
        f.host->TouchMoveWorld(1, {-3, y - 1});
    }
    for (size_t i = 0; i < touched.size(); ++i)
        ASSERT_NEAR(touched[i], alone[i], 1e-3f)
            << "frame " << i << ": rocked as often as the untouched plank";
}

TEST(RotateWood, BeyondTwentyFiveDegreesOnlyMovesBackAreTaken) {
    struct Case {
        const char* what;
        float start;  // degrees
        Vector2 from, to;
        int turn;
        bool body = true;  // upright exactly: no body, so no round trip through radians
    };
    const Case cases[] = {
        {"27 ccw, lifting the right side further", 27, {3, -2}, {3, -1}, 0},
        {"27 ccw, lowering the right side", 27, {3, -2}, {3, -3}, -1},
        {"27 ccw, lifting the left side", 27, {-3, -2}, {-3, -1}, -1},
        {"27 cw, lowering the right side further", -27, {3, -2}, {3, -3}, 0},
        {"27 cw, lifting the right side", -27, {3, -2}, {3, -1}, +1},
        {"27 cw, lifting the left side further", -27, {-3, -2}, {-3, -1}, 0},
        {"20 ccw, lifting the right side", 20, {3, -2}, {3, -1}, +1},
        {"upright on its end takes nothing", 100, {3, -2}, {3, -1}, 0, false},
        {"upright on its end takes nothing, either way", 100, {3, -2}, {3, -3}, 0, false},
        {"just past upright, turning back clockwise", 100.5f, {3, -2}, {3, -1}, +1, false},
    };
    for (const Case& c : cases) {
        Field f({}, {}, c.body);
        f.SetAngle(c.start);
        const float start = f.Angle();
        EXPECT_EQ(Sign(Sum(f.Stroke(0, c.from, c.to, 4))), c.turn) << c.what;
        EXPECT_EQ(Sign(f.Angle() - start), c.turn) << c.what;
    }
    // One step may carry the plank past the gate; the next outward step is refused.
    Field f;
    f.SetAngle(24);
    const auto turns = f.Stroke(0, {3, -2}, {3, 10}, 4);
    EXPECT_NEAR(turns[0], 4, 1e-3f);
    EXPECT_NEAR(f.Angle(), 28, 1e-2f);
    EXPECT_NEAR(turns[1] + turns[2] + turns[3], 0, 1e-4f);
}

TEST(RotateWood, AFullerFieldTurnsThePlankInSmallerSteps) {
    struct Case {
        int pieces;
        float limit;  // degrees per frame
    };
    for (Case c : {Case{12, 4}, Case{13, 3}, Case{30, 2}, Case{40, 1}}) {
        // Pieces resting on a shelf below the field: they count, but do not touch the plank.
        Field f([&](eng::World& w) {
            auto& shelf = w.CreateGameObject("Shelf");
            shelf.transform().SetPosition({0, -30});
            shelf.AddComponent<eng::BoxCollider2D>().SetSize({60, 1});
            for (int i = 0; i < c.pieces; ++i) MakePiece(w, {-25 + 1.2f * static_cast<float>(i % 40), -29});
        });
        // A fast rise on the right: far more than any limit.
        for (float t : f.Stroke(0, {3, -2}, {3, 4}, 3))
            EXPECT_NEAR(t, c.limit, 1e-3f) << c.pieces << " pieces";
        if (c.pieces != 40) continue;
        // Only live pieces count, afresh in the frame that turns.
        int removed = 0;
        for (auto* g : f.world().FindGameObjectsWithTag("Respawn"))
            if (removed++ < 10) eng::Destroy(*g);
        f.host->Step();  // the removals take effect; the finger holds still
        const float before = f.Angle();
        f.host->TouchMoveWorld(0, {3, 8});
        f.host->Step();
        EXPECT_NEAR(f.Angle() - before, 2, 1e-3f) << "30 live pieces left";
    }
}

TEST(RotateWood, PiecesOnThePlankMoveWithItsSpeedAndStayOnTop) {
    // The plank sweeps to each new angle during the physics step, so the solver pushes what
    // lies on it with the board's own speed: a quick lift tosses the pieces on the rising side.
    // A plank that jumped to each angle would only shove them out of its way, without speed.
    constexpr float r = 0.5f;
    Field f([&](eng::World& w) {
        for (float x : {2.0f, 3.2f, 4.4f}) MakePiece(w, {x, kPlankHalfThickness + r + 0.01f}, r);
    });
    f.host->RunFrames(60);  // settle and fall asleep
    const float start = f.Angle();
    f.host->TouchDownWorld(0, {3, -2});
    f.host->Step();
    float worst = 0, fastest = 0;
    for (int i = 1; i <= 5; ++i) {
        f.host->TouchMoveWorld(0, {3, -2 + 3.0f * static_cast<float>(i)});  // fast: 4 degrees a frame
        f.host->Step();
        // Measured against the body, where the solver has the plank: the transform already
        // shows this frame's turn, which the body sweeps through in the next step.
        const auto* rb = f.plank->GetComponent<eng::Rigidbody2D>();
        const float rad = -rb->rotation() * eng::kDeg2Rad;
        for (auto* g : f.world().FindGameObjectsWithTag("Respawn")) {
            const Vector2 p = Vector2(g->transform().position()) - rb->position();
            const Vector2 local{p.x * std::cos(rad) - p.y * std::sin(rad),
                                p.x * std::sin(rad) + p.y * std::cos(rad)};
            if (std::abs(local.x) < 5) worst = std::max(worst, (kPlankHalfThickness + r) - local.y);
            fastest = std::max(fastest, g->GetComponent<eng::Rigidbody2D>()->velocity().y);
        }
    }
    EXPECT_NEAR(f.Angle() - start, 20, 0.1f) << "the right side went up at the limit";
    const float boardSpeedAtOuterPiece = 4 * 60 * eng::kDeg2Rad * 4.4f;
    EXPECT_GT(fastest, 0.5f * boardSpeedAtOuterPiece) << "tossed up with the board";
    EXPECT_LT(worst, 0.05f) << "deepest a piece sank into the plank";
}

// ---------------------------------------------------------------------------------------
// RandomlyFly

TEST(RandomlyFly, AToolDriftsTowardsTheFarSideNeverUpAndLeavesThere) {
    struct Case {
        float startX;
        int dir;  // of travel
    };
    for (Case c : {Case{3, -1}, Case{-3, +1}}) {
        eng::Ref<eng::GameObject> tool;
        Field f([&](eng::World& w) {
            auto& g = w.CreateGameObject("Tool");
            g.transform().SetPosition({c.startX, 5});
            auto& box = g.AddComponent<eng::BoxCollider2D>();
            box.SetSize({1, 1});
            box.SetIsTrigger(true);
            g.AddComponent<RandomlyFly>();
            tool = eng::Ref<eng::GameObject>(&g);
        });
        const float dt = static_cast<float>(f.host->frameLength());
        std::vector<eng::Vector3> path{tool->transform().position()};
        while (tool && f.host->hostTime() < 60) {
            f.host->Step();
            if (tool) path.push_back(tool->transform().position());
        }
        ASSERT_FALSE(tool) << "still in the field after a minute";
        ASSERT_GE(path.size(), 3u);
        for (size_t i = 1; i < path.size(); ++i) {
            const eng::Vector3 d = path[i] - path[i - 1];
            ASSERT_GE(d.x * static_cast<float>(c.dir), -1e-5f) << "step " << i << " went back";
            ASSERT_LE(d.y, 1e-5f) << "step " << i << " went up";
            ASSERT_LE(d.magnitude(), 2 * dt + 1e-4f) << "step " << i << " faster than moveSpeed";
        }
        EXPECT_GE(path.back().x * static_cast<float>(c.dir), 7.0f) << "removed once it reached the far side";
        EXPECT_LT(path[path.size() - 2].x * static_cast<float>(c.dir), 7.0f) << "and not before";
        EXPECT_LT(path.back().y, 5) << "drifted down";
        EXPECT_GT(f.host->hostTime(), 10 / 2.0) << "ten units at two units a second at most";
    }
}

// ---------------------------------------------------------------------------------------
// PreventPenetration and Drag

TEST(PreventPenetration, PiecesSunkIntoTheSolidAreLiftedOutOthersAreLeft) {
    eng::Ref<eng::GameObject> piece, stranger;
    Field f([&](eng::World& w) {
        // A block whose trigger core sits inside its solid outline.
        auto& block = w.CreateGameObject("Block");
        block.transform().SetPosition({0, 6});
        block.AddComponent<eng::BoxCollider2D>().SetSize({4, 2});
        auto& core = w.CreateGameObject("Core", &block.transform());
        auto& trig = core.AddComponent<eng::BoxCollider2D>();
        trig.SetSize({3.6f, 1.6f});
        trig.SetIsTrigger(true);
        core.AddComponent<PreventPenetration>();
        piece = eng::Ref<eng::GameObject>(&MakePiece(w, {-1, 6}, 0.3f));
        auto& other = MakePiece(w, {1, 6}, 0.3f);
        other.SetTag("Untagged");
        stranger = eng::Ref<eng::GameObject>(&other);
    });
    f.host->RunFrames(6);
    EXPECT_GT(piece->transform().position().y, 7 + 0.3f - 0.05f) << "out on top of the block";
    EXPECT_LT(stranger->transform().position().y, 7) << "not a piece: left to the solver";
}

TEST(Drag, APressOnTheObjectCarriesItWithItsGripAPressBesideItDoesNot) {
    struct Case {
        const char* what;
        Vector2 press;
        bool carried;
    };
    for (Case c : {Case{"pressed off centre, on the object", {2.3f, 3.2f}, true},
                   Case{"pressed beside the object", {4, 3}, false}}) {
        eng::Ref<eng::GameObject> box;
        Field f([&](eng::World& w) {
            auto& g = w.CreateGameObject("Box");
            g.transform().SetPosition({2, 3});
            g.AddComponent<eng::BoxCollider2D>().SetSize({1, 1});
            g.AddComponent<Drag>();
            box = eng::Ref<eng::GameObject>(&g);
        });
        f.host->TouchDownWorld(0, c.press);
        f.host->Step();
        f.host->TouchMoveWorld(0, c.press + Vector2{-3, -1});
        f.host->Step();
        const Vector2 held(box->transform().position());
        f.host->TouchUpWorld(0, c.press + Vector2{-3, -1});
        f.host->Step();
        f.host->TouchDownWorld(0, {-5, -5});  // a later press elsewhere moves nothing
        f.host->TouchMoveWorld(0, {-6, -6});
        f.host->Step();
        const Vector2 expected = c.carried ? Vector2{-1, 2} : Vector2{2, 3};
        EXPECT_NEAR(held.x, expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(held.y, expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(box->transform().position().x, expected.x, 1e-3f) << c.what << ", after the release";
        EXPECT_FALSE(box->GetComponent<Drag>()->isDragging);
    }
}

// ---------------------------------------------------------------------------------------
// CameraAdjust

TEST(CameraAdjust, TheDesignAreaCoversEveryScreen) {
    struct Case {
        int w, h;
        float size;
    };
    const float design = 1260.0f / 2844.0f;
    for (Case c : {Case{1080, 2400, 14 / ((1080.0f / 2400.0f) / design)},  // wider: height cut
                   Case{1080, 2560, 14},                                   // narrower: sides cut
                   Case{1260, 2844, 14}, Case{1440, 2560, 14 / ((1440.0f / 2560.0f) / design)}}) {
        eng::HeadlessHost::Options o;
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        Field f({}, o);
        const eng::Camera* cam = eng::Camera::main();
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f) << c.w << " x " << c.h;
        // The screen shows nothing outside the design area (28 units tall at the design
        // aspect) and is filled by it one way or the other.
        const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
        EXPECT_LE(halfH, 14 + 1e-4f);
        EXPECT_LE(halfW, 14 * design + 1e-4f);
        EXPECT_TRUE(std::abs(halfH - 14) < 1e-4f || std::abs(halfW - 14 * design) < 1e-4f);
    }
    EXPECT_NEAR(14 / ((1080.0f / 2400.0f) / design), 13.78f, 0.01f);

    // A desktop window resized: the camera is fitted again; a perspective camera gets the
    // size as its field of view.
    Field f;
    eng::Screen::SetSize(1080, 2560);
    f.host->Step();
    EXPECT_FLOAT_EQ(eng::Camera::main()->orthographicSize, 14);
    eng::Camera::main()->orthographic = false;
    eng::Screen::SetSize(1080, 2400);
    f.host->Step();
    EXPECT_NEAR(eng::Camera::main()->fieldOfView, 14 / ((1080.0f / 2400.0f) / design), 1e-4f);
}

}  // namespace
