// The human player (Scripts/Bots): the planner's judgement with a person's eye and hand. On the
// real Play scene it must pass an easy level, never slide its finger faster than its bound, and
// play the same run again from the same seed; fed views by hand, it must not react before its
// delay and never to what the screen does not show.
#include <cmath>
#include <cstdio>

#include "Scripts/Bots/Player.h"
#include "Scripts/PieceKinds.h"
#include "tests/scenarios/PlayFixture.h"
#include "tools/Trial.h"

namespace play_test {
namespace {

struct Logged {
    double time;
    FingerAction action;
};

class HumanPlay : public PlayScene {
protected:
    // One attempt of the human at a level; every finger action with the game time it came at.
    bool Run(int level, uint64_t seed, const HumanSettings& s, double seconds, std::vector<Logged>& log) {
        Start([level](GameData& d) { d.level = level; }, seed);
        PlayerOptions po;
        po.human = s;
        po.seed = seed;
        std::unique_ptr<Player> bot = Player::Make("human", po);
        std::vector<FingerAction> fingers;
        bool passed = false, failed = false;
        for (int f = 0; f < static_cast<int>(seconds * 60) && !passed && !failed; ++f) {
            const FieldView v = FieldView::Read(*lc);
            fingers.clear();
            bot->Act(v, fingers);
            for (const auto& a : fingers) log.push_back({v.time, a});
            ApplyFingers(*host, fingers);
            host->Step();
            passed = Events("pass") > 0;
            failed = Events("fail") > 0;
        }
        host->Quit();
        host.reset();
        traces.clear();
        return passed;
    }
};

// Where the plank finger is at each action, in the air too: from the place it lifted to the
// place it presses again it travels as well, so every leg is held to the bound.
void ExpectWithinSpeed(const std::vector<Logged>& log, float speed, const char* what) {
    bool have = false;
    double at = 0;
    eng::Vector2 was{};
    for (const auto& l : log) {
        if (l.action.finger != 0) continue;
        if (have) {
            const double d = std::hypot(l.action.world.x - was.x, l.action.world.y - was.y);
            ASSERT_LE(d, speed * (l.time - at) + 1e-3) << what << " at " << l.time << " s";
        }
        have = true, at = l.time, was = l.action.world;
    }
    EXPECT_TRUE(have) << what << ": the finger never touched";
}

TEST_F(HumanPlay, PassesLevelOneWithinItsFingerSpeedAndReplaysItsSeed) {
    struct Case {
        const char* what;
        HumanSettings s;
        int minPasses;  // of 4 seeds, one attempt of up to 5 minutes each
    };
    HumanSettings slow;
    slow.fingerSpeed = 4;
    slow.looksPerSecond = 2;
    slow.delaySeconds = 0.4;
    slow.aimError = 0.6f;
    for (const Case& c : {Case{"default", HumanSettings{}, 3}, Case{"slow and clumsy", slow, 0}}) {
        int passes = 0;
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            std::vector<Logged> log;
            passes += Run(1, seed, c.s, 300, log);
            ExpectWithinSpeed(log, c.s.fingerSpeed, c.what);
            if (HasFailure()) return;
            // Nothing is done before the first look has been answered.
            EXPECT_GE(log.front().time + 1e-9, c.s.delaySeconds) << c.what;
        }
        std::printf("%s: level 1 passed in %d of 4 seeds\n", c.what, passes);
        EXPECT_GE(passes, c.minPasses) << c.what;
    }
    // Its aim errors come from the seed: the same seed plays the same run.
    std::vector<Logged> a, b;
    Run(2, 5, {}, 40, a);
    Run(2, 5, {}, 40, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].time, b[i].time);
        EXPECT_EQ(a[i].action.world.y, b[i].action.world.y);
    }
}

// A quiet level plank, and from time 1.0 on, in the variant, a cat falling on the right with
// its mate resting on the left: the planner's judgement tilts the plank at once for that.
// fog: how opaque the fog is drawn where it is thinnest; the closed fog's picture is 0.9.
FieldView Quiet(double t, float fog) {
    FieldView v;
    v.playing = true;
    v.time = t;
    v.fogOpacity = fog;
    v.fog = fog >= 0.9f;
    return v;
}

void AddPair(FieldView& v, float dy) {
    const std::string cat = std::string(piece::kCatPrefix) + "00_black";
    v.pieces.push_back({cat, {3.0f, 5.0f + dy}, {0, -3}, true, false});
    v.pieces.push_back({cat, {-3.0f, 0.8f + dy}, {0, 0}, true, false});
}

// The windmill, which the planner's judgement touches at once whenever the fog is closed. It
// is drawn above the fog, so the eye finds it there; the tapping hand starts at (0, -6).
void AddWindmill(FieldView& v, float dy) {
    v.tools.push_back({std::string(piece::kWindmill.TemplateName()), {1.0f, 2.0f + dy}, true});
}

TEST(HumanEye, AnswersALookADelayLaterAndNeverWhatTheScreenHides) {
    struct Case {
        const char* what;
        HumanSettings s;
        float fog;  // the fog's opacity as drawn
        float dy;   // where the pair is put: 0 on the field, -30 below the screen
        bool seen;  // whether the pair may change what the finger does
        void (*add)(FieldView&, float) = AddPair;
        double reach = 0;  // seconds the hand may take on top of the delay to get there
    };
    HumanSettings late;
    late.looksPerSecond = 2;
    late.delaySeconds = 0.6;
    const Case cases[] = {
        {"in sight", {}, 0, 0, true},
        {"in sight, slower eye", late, 0, 0, true},
        {"below the screen", {}, 0, -30, false},
        {"under the closed fog", {}, 0.9f, 0, false},
        // The fog rolling in or lifting: the heap shows through it until it is thick enough
        // to hide a cat, whatever state the fog's animator is in.
        {"through a thin fog", {}, 0.3f, 0, true},
        {"through a fog nearly thick enough", {}, 0.79f, 0, true},
        {"under a fog just thick enough", {}, 0.8f, 0, false},
        // About 8 units from the hand at 12 a second, give or take the aim's miss.
        {"a windmill under the fog", {}, 0.9f, 0, true, AddWindmill, 0.8},
        {"a windmill below the screen, fog", {}, 0.9f, -30, false, AddWindmill},
    };
    constexpr double kChange = 1.0;
    for (const Case& c : cases) {
        PlayerOptions po;
        po.human = c.s;
        auto base = Player::Make("human", po), variant = Player::Make("human", po);
        double firstDiff = -1;
        for (int f = 0; f < 60 * 4; ++f) {
            const double t = f / 60.0;
            FieldView a = Quiet(t, c.fog), b = Quiet(t, c.fog);
            if (t >= kChange) c.add(b, c.dy);
            std::vector<FingerAction> oa, ob;
            base->Act(a, oa);
            variant->Act(b, ob);
            bool same = oa.size() == ob.size();
            for (size_t i = 0; same && i < oa.size(); ++i)
                same = oa[i].kind == ob[i].kind && oa[i].world.x == ob[i].world.x &&
                       oa[i].world.y == ob[i].world.y;
            if (!same && firstDiff < 0) firstDiff = t;
        }
        if (!c.seen) {
            EXPECT_LT(firstDiff, 0) << c.what << ": answered at " << firstDiff << " s";
            continue;
        }
        // The change falls on a look (every quarter or half second from 0), so the answer
        // comes one delay later, not a frame sooner, and within a frame or two of it (and of
        // the hand's way there, for a tap).
        EXPECT_GE(firstDiff + 1e-9, kChange + c.s.delaySeconds) << c.what;
        EXPECT_LT(firstDiff, kChange + c.s.delaySeconds + c.reach + 0.05) << c.what;
    }
}

// Blind under the closed fog it steers nothing: it brings the board level and holds it there;
// only the warning sign, drawn above the fog, makes it tip the board, hard, towards the side
// the heap leaned to when last seen, to throw the heap's top off. Seen in the finger: it
// presses right of the pivot, so sliding up raises the right end.
TEST(HumanEye, UnderTheFogHoldsTheBoardLevelAndShedsOnlyOnTheWarning) {
    struct Case {
        const char* what;
        float heapX;       // where the heap rested when the fog came
        float plankAngle;  // the board as the fog found it
        bool warning;      // the warning sign shows under the fog
        int direction;     // the finger's way from the fog's first answer: +1 up, -1 down, 0 none
    };
    const Case cases[] = {
        {"level, no warning", -3, 0, false, 0},
        {"tilted right end up, no warning", -3, 10, false, -1},
        {"tilted right end down, no warning", 3, -10, false, +1},
        {"warning, heap on the left", -3, 0, true, +1},
        {"warning, heap on the right", 3, 0, true, -1},
    };
    const std::string cat = std::string(piece::kCatPrefix) + "00_black";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto human = Player::Make("human", {});
        float first = 0, last = 0;
        bool moved = false;
        for (int f = 0; f < 60 * 3; ++f) {
            const double t = f / 60.0;
            const bool fog = t >= 1.0;
            FieldView v = Quiet(t, fog ? 0.9f : 0.0f);
            v.plankAngle = c.plankAngle;
            if (!fog) {
                // A level heap of three, off the middle; the plank is reported level while it
                // is in sight, so the finger has nothing to do before the fog.
                v.plankAngle = 0;
                for (float dx : {-0.8f, 0.0f, 0.8f})
                    v.pieces.push_back({cat, {c.heapX + dx, 0.8f}, {0, 0}, true});
            }
            v.warning = fog && c.warning;
            std::vector<FingerAction> out;
            human->Act(v, out);
            for (const auto& a : out) {
                if (a.finger != 0 || a.kind != FingerAction::Move || t < 1.0) continue;
                if (!moved) first = a.world.y;
                last = a.world.y, moved = true;
            }
        }
        if (c.direction == 0) {
            EXPECT_FALSE(moved) << "slid from " << first << " to " << last;
        } else {
            ASSERT_TRUE(moved);
            EXPECT_GT((last - first) * static_cast<float>(c.direction), 0.3f) << first << " to " << last;
        }
    }
}

}  // namespace
}  // namespace play_test
