// The planner's hand, read from the finger it moves: fields made by hand (what the screen
// would show), two looks a few frames apart, and the way the finger slides. The plank finger
// presses right of the pivot, so sliding up turns the plank counter-clockwise (raises the
// right end) and sliding down raises the left end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Bots/Player.h"

namespace {

SeenPiece Cat(const std::string& kind, float x, float y, float vx = 0, float vy = 0) {
    SeenPiece p;
    p.kind = kind;
    p.at = {x, y};
    p.velocity = {vx, vy};
    p.cat = true;
    return p;
}

FieldView Field(std::vector<SeenPiece> pieces, double time) {
    FieldView v;
    v.playing = true;
    v.time = time;
    v.pieces = std::move(pieces);
    return v;
}

// +1: the finger slid up (right end raised), -1: down (left end raised), 0: it held still.
int Slide(const std::vector<FingerAction>& out) {
    for (const auto& a : out)
        if (a.kind == FingerAction::Move && a.finger == 0) return a.world.y > -2 ? 1 : a.world.y < -2 ? -1 : 0;
    return 0;
}

// The first look presses the finger down; the second one, three frames on, moves it.
int PlannerSlide(const FieldView& first, const FieldView& second) {
    std::unique_ptr<Player> p = Player::Make("planner");
    std::vector<FingerAction> out;
    p->Act(first, out);
    out.clear();
    p->Act(second, out);
    return Slide(out);
}

TEST(Planner, RaisesTheEndACatNearsAndLetsACentredHeapBe) {
    const std::string a = "cat00_black", b = "cat01_white";
    struct Case {
        const char* what;
        std::vector<SeenPiece> pieces;
        int slide;
    } cases[] = {
        {"a cat rolling towards the right end", {Cat(a, 4.6f, 1.0f, 1.0f), Cat(b, -1, 1)}, 1},
        {"a cat rolling towards the left end", {Cat(a, -4.6f, 1.0f, -1.0f), Cat(b, 1, 1)}, -1},
        {"a slow cat that will reach the right end", {Cat(a, 3.6f, 1.0f, 2.0f), Cat(b, -1, 1)}, 1},
        {"two cats near the right end, one near the left", {Cat(a, 4.6f, 1), Cat(a, 4.4f, 2), Cat(b, -4.6f, 1)}, 1},
        {"a centred heap", {Cat(a, -0.8f, 1), Cat(b, 0.8f, 1), Cat(a, 0, 2.2f)}, 0},
    };
    for (const auto& c : cases) {
        const FieldView v0 = Field(c.pieces, 0), v1 = Field(c.pieces, 0.05);
        EXPECT_EQ(PlannerSlide(v0, v1), c.slide) << c.what;
    }
}

TEST(Planner, KeepsRollingTheLandedCatTowardsItsMate) {
    const std::string a = "cat00_black", b = "cat01_white";
    // Falling in the left lane towards a mate at the pivot, balanced by a cat of another
    // kind, so that levelling the heap would not turn the plank at all.
    const FieldView falling = Field({Cat(a, -3.0f, 2.5f, 0, -6), Cat(a, 0, 1), Cat(b, 3.0f, 1)}, 0);
    // Three frames on it has landed (no longer falling), still short of its mate.
    const FieldView landed = Field({Cat(a, -3.0f, 1.9f, 0.3f, 0), Cat(a, 0, 1), Cat(b, 3.0f, 1)}, 0.05);
    EXPECT_EQ(PlannerSlide(falling, landed), -1) << "the left end stays raised until the two touch";
    // The same landed field without the steering before it is a balanced heap: held level.
    EXPECT_EQ(PlannerSlide(Field(landed.pieces, 0), landed), 0);
    // A cat that lands touching its mate needs no more rolling.
    const FieldView near = Field({Cat(a, -3.0f, 2.5f, 0, -6), Cat(a, -1.6f, 1), Cat(b, 3.0f, 1)}, 0);
    const FieldView touching = Field({Cat(a, -2.9f, 1.9f, 0.3f, 0), Cat(a, -1.6f, 1), Cat(b, 3.0f, 1)}, 0.05);
    EXPECT_EQ(PlannerSlide(near, touching), 0);
}

}  // namespace
