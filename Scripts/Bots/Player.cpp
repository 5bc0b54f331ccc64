#include "Scripts/Bots/Player.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Scripts/PieceKinds.h"

namespace {

class IdlePlayer : public Player {
public:
    const char* Name() const override { return "idle"; }
    void Act(const FieldView&, std::vector<FingerAction>&) override {}
};

// The first scripted player the game had: it reacts to the cat in the air only.
class TiltPlayer : public Player {
public:
    const char* Name() const override { return "tilt"; }
    void Act(const FieldView& v, std::vector<FingerAction>& out) override {
        if (!v.playing) return finger_.Lift(out);
        finger_.Towards(Want(v), v.plankAngle, out);
    }

private:
    static float Want(const FieldView& v) {
        const SeenPiece* air = nullptr;
        for (const auto& p : v.pieces) {
            // The heap reaches towards the fail zone: tip that side off.
            if (p.at.y > v.zoneBottom - 1.3f && p.at.y < v.zoneTop && std::abs(p.at.x) < 6 &&
                std::abs(p.velocity.y) < 1)
                return p.at.x > 0 ? -22.0f : 22.0f;
            if (p.at.y > 2.2f && (!air || p.at.y < air->at.y)) air = &p;
        }
        if (!air) return 0;
        float best = 1e9f, mateX = 0;
        for (const auto& p : v.pieces) {
            if (&p == air || p.kind != air->kind || p.at.y > 2.2f || p.at.y < -1) continue;
            if (std::abs(p.at.x - air->at.x) < best) best = std::abs(p.at.x - air->at.x), mateX = p.at.x;
        }
        if (best > 4) return 0;
        return eng::Mathf::Clamp((air->at.x - mateX) * 2.0f, -6, 6);
    }
    PlankFinger finger_;
};

class PlannerPlayer : public Player {
    friend class HumanPlayer;  // thinks as the planner does, on what it saw a moment ago

public:
    const char* Name() const override { return "planner"; }
    void Act(const FieldView& v, std::vector<FingerAction>& out) override {
        if (tapping_) {  // the tool finger lifts the frame after it touched
            out.push_back({FingerAction::Up, 1, tapAt_});
            tapping_ = false;
        }
        if (!v.playing) {
            next_ = 0;
            return finger_.Lift(out);
        }
        if (v.time >= next_ || Urgent(v)) {
            want_ = Plan(v);
            next_ = v.time + kThink;
        }
        if (!tapping_ && v.time >= toolReady_) {
            if (const SeenTool* t = ToolWorthTouching(v)) {
                out.push_back({FingerAction::Down, 1, t->at});
                tapAt_ = t->at;
                tapping_ = true;
                toolReady_ = v.time + 0.3;  // the game's touch lock
            }
        }
        // A swing of the full 4 degrees a frame moves the plank's end at about 18 units a
        // second: it throws the cats resting there out of the field like a catapult. At 2 a
        // frame the heap stays on the board (fewer pieces spilled, a pass about 7 % sooner
        // over levels 1-70).
        finger_.maxStep = 2.0f;
        finger_.Towards(want_, v.plankAngle, out);
    }

private:
    // A fresh look every third frame (was every twelfth): the guard and the follow react to
    // cats rolling at a few units a second, and a fifth of a second late was often a cat
    // gone over the end. Over levels 11-44 a pass came about 15 % sooner, with a quarter
    // fewer pieces spilled.
    static constexpr double kThink = 0.05;

    // The heap's top has reached into the warning band: act now, not at the next look.
    static bool Urgent(const FieldView& v) { return v.warning; }

    float Plan(const FieldView& v) {
        // 1. No tip of the heap off the zone. The planner used to turn the plank to 18 degrees
        //    (25 with a magnet ball in play) once a resting cat neared the band; with the end
        //    guard and the follow keeping the cats in one low heap, that tip only spilled the
        //    pairs the next matches needed: without it levels 11-44 pass about 7 % sooner, and
        //    over the magnet levels 37-59 a third fewer attempts end in the zone.
        const SeenPiece* f = v.Falling();
        if (!f) {
            const float edge = EdgeDanger(v, nullptr);
            // The cat last steered has landed: keep rolling it towards its mate.
            float want = 0;
            if (FollowLanded(v, want)) return Guarded(want, edge);
            if (edge != 0) return edge;
            return Level(v);
        }
        // 2. A piece that cannot match (diamond, ice or fire ball, magnet) goes overboard: it
        //    lands off centre and rolls down the lowered side.
        if (!f->cat)
            return f->at.x > 0.5f ? -14.0f : f->at.x < -0.5f ? 14.0f : (HeavierSide(v) > 0 ? 14.0f : -14.0f);
        // 3. Find the best mate: a resting pair of the same kind first, then the nearest.
        float bestScore = 1e9f, mateX = 0;
        bool found = false;
        for (const auto& m : v.pieces) {
            if (&m == f || m.kind != f->kind || m.at.y > v.zoneBottom - 1.3f || m.at.y < -1.5f) continue;
            int pair = 0;
            for (const auto& o : v.pieces)
                if (&o != &m && &o != f && o.kind == m.kind && Dist(o.at, m.at) < 1.7f) ++pair;
            // A mate under another piece cannot be touched by a cat landing on the heap: aim
            // for one whose top is open, a buried one only when nothing better is in reach.
            const float buried = Covered(v, m, *f) ? 3.0f : 0.0f;
            const float score =
                std::abs(m.at.x - f->at.x) - 1.5f * static_cast<float>(std::min(pair, 1)) + buried;
            if (score < bestScore) bestScore = score, mateX = m.at.x, found = true;
        }
        const float dx = f->at.x - mateX;
        float edge = EdgeDanger(v, f);
        // The guard lowers the other end: not while the falling cat is about to land there,
        // or it rolls straight off the lowered end.
        if (edge * f->at.x < 0 && std::abs(f->at.x) > 1.5f && f->at.y < kLandingHeight) edge = 0;
        if (found && std::abs(dx) < 4.5f) {
            if (!track_.on || track_.kind != f->kind || Dist(track_.at, f->at) > 1.5f) track_.since = v.time;
            track_.on = true, track_.kind = f->kind, track_.at = f->at, track_.velocity = f->velocity;
            track_.seen = v.time;
            return Guarded(eng::Mathf::Clamp(dx * 2.0f, -7, 7), edge);
        }
        // 4. No mate: a crowded plank sheds an outer-lane cat; a sparse one keeps it.
        if (Crowd(v) >= 12 && std::abs(f->at.x) > 2) return f->at.x > 0 ? -12.0f : 12.0f;
        if (edge != 0) return edge;
        return Level(v);
    }

    // 5. The end guard. A cat on an untilted board does not stay where it lands: it bounces
    //    off the heap, slides down the arch's flanks and drifts with the rocking, and once it
    //    nears an end it is gone. Raising that end hard, as far as the heap's tip, rolls it
    //    back into the heap before it drops. Over levels 11-44 this halved the attempts that
    //    ran out of time and cut the median time to a pass by a quarter; a gentle 5 or 8
    //    degrees saved fewer cats than the steep turn costs on the far end.
    static constexpr float kLandingHeight = 3.5f;  // a falling cat this low lands within 0.3 s
    static constexpr float kGuardTilt = 18;
    static constexpr float kGuardMargin = 1.4f;     // from the board's end, about two radii
    static constexpr float kGuardLookAhead = 0.6f;  // seconds of the cat's outward roll
    // The side (+1 right, -1 left, 0 none) to raise: the one with more cats that near its end
    // or roll towards it. It guards with magnet balls in play as well: a clump that a ball
    // drags towards the end goes over it whole (level 37, a plus ball on the plain board,
    // passed 12 of 20 without the guard there, 20 with it).
    static float EdgeDanger(const FieldView& v, const SeenPiece* falling) {
        float worst[2] = {0, 0};
        int count[2] = {0, 0};
        for (const auto& p : v.pieces) {
            if (&p == falling || !p.cat || p.at.y > v.zoneBottom || p.at.y < -1.5f) continue;
            const int k = p.at.x > 0 ? 1 : 0;
            const float s = k ? 1.0f : -1.0f;
            const float reach = std::abs(p.at.x) + std::max(0.0f, s * p.velocity.x) * kGuardLookAhead;
            const float over = reach - (v.plankHalf - kGuardMargin);
            if (over > 0) ++count[k], worst[k] = std::max(worst[k], over);
        }
        if (!count[0] && !count[1]) return 0;
        const bool right = count[1] > count[0] || (count[1] == count[0] && worst[1] > worst[0]);
        return right ? kGuardTilt : -kGuardTilt;
    }

    // A steering tilt, unless it lowers the end the guard raises: then the guard's.
    static float Guarded(float want, float edge) { return edge != 0 && want * edge < 0 ? edge : want; }

    // 6. Following the landed cat. The tilt does nothing to a cat in the air; what it steers
    //    is the roll after the landing, which begins just when the cat stops counting as
    //    falling. So the planner keeps the cat it steered in sight (the same kind, where its
    //    last place and speed put it) and goes on rolling it towards the nearest cat of its
    //    kind until the two touch, for up to 2 s: about 4 % sooner to a pass over levels 11-44.
    static constexpr double kFollowSeconds = 2;
    struct Followed {
        bool on = false;
        std::string kind;
        eng::Vector2 at, velocity;
        double since = 0, seen = 0;  // when the steering began, when the cat was last found
    };
    bool FollowLanded(const FieldView& v, float& want) {
        if (!track_.on) return false;
        if (v.time - track_.since > kFollowSeconds) return track_.on = false;
        const float dt = static_cast<float>(v.time - track_.seen);
        const eng::Vector2 guess{track_.at.x + track_.velocity.x * dt, track_.at.y + track_.velocity.y * dt};
        const SeenPiece* me = nullptr;
        for (const auto& p : v.pieces)
            if (p.kind == track_.kind && Dist(p.at, guess) < 1.2f &&
                (!me || Dist(p.at, guess) < Dist(me->at, guess)))
                me = &p;
        if (!me) return track_.on = false;  // matched, spilled or lost among its like
        track_.at = me->at, track_.velocity = me->velocity, track_.seen = v.time;
        const SeenPiece* mate = nullptr;
        for (const auto& m : v.pieces)
            if (&m != me && m.kind == me->kind && m.at.y < v.zoneBottom && m.at.y > -1.5f &&
                (!mate || std::abs(m.at.x - me->at.x) < std::abs(mate->at.x - me->at.x)))
                mate = &m;
        if (!mate || Dist(mate->at, me->at) < 1.7f || std::abs(mate->at.x - me->at.x) > 4.5f)
            return track_.on = false;
        want = eng::Mathf::Clamp((me->at.x - mate->at.x) * 2.0f, -7, 7);
        return true;
    }

    // Level, leaning slightly to bring a lopsided heap back over the pivot.
    static float Level(const FieldView& v) {
        const float side = HeavierSide(v);
        if (std::abs(side) > 1.2f) return eng::Mathf::Clamp(side * 1.5f, -4, 4);
        return 0;
    }
    static float HeavierSide(const FieldView& v) {
        float sum = 0;
        int n = 0;
        for (const auto& p : v.pieces)
            if (p.at.y < 4.5f && p.at.y > -1.5f) sum += p.at.x, ++n;
        return n ? sum / static_cast<float>(n) : 0;
    }
    static int Crowd(const FieldView& v) {
        int n = 0;
        for (const auto& p : v.pieces) n += p.at.y < 4.5f && p.at.y > -1.5f;
        return n;
    }
    static float Dist(eng::Vector2 a, eng::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // Whether a piece rests on top of m (not counting the falling one).
    static bool Covered(const FieldView& v, const SeenPiece& m, const SeenPiece& falling) {
        for (const auto& o : v.pieces)
            if (&o != &m && &o != &falling && std::abs(o.at.x - m.at.x) < 1.0f && o.at.y - m.at.y > 0.5f &&
                o.at.y - m.at.y < 2.0f)
                return true;
        return false;
    }

    // Pieces on the plank that a tool's effect around 'at' would reach.
    static int Reach(const FieldView& v, const SeenTool& t) {
        int n = 0;
        for (const auto& p : v.pieces) {
            if (p.at.y > 6 || p.at.y < -2) continue;
            const float dx = std::abs(p.at.x - t.at.x), dy = std::abs(p.at.y - t.at.y);
            bool in;
            if (t.kind == piece::kYellowLaser.TemplateName())
                in = dy < 1.2f;  // a row
            else if (t.kind == piece::kGreenLaser.TemplateName())
                in = dx < 1.2f;  // a column
            else if (t.kind == piece::kRedLaser.TemplateName())
                in = std::abs(dx - dy) < 1.2f;  // the two diagonals
            else if (t.kind == piece::kFeather.TemplateName())
                in = Dist(p.at, t.at) < 3.5f;  // a wide circle
            else if (t.kind == piece::kBiscuit.TemplateName())
                in = Dist(p.at, t.at) < 2.1f;
            else
                in = Dist(p.at, t.at) < 1.9f;  // mask, fish bone, yarn
            n += in;
        }
        return n;
    }

    const SeenTool* ToolWorthTouching(const FieldView& v) const {
        const SeenTool* best = nullptr;
        int bestValue = 0;
        const int crowd = Crowd(v);
        for (const auto& t : v.tools) {
            if (!t.touchable) continue;
            int value = 0;
            if (t.kind == piece::kMoneyBag.TemplateName()) {
                for (const auto& p : v.pieces) value += p.kind == piece::kDiamond.TemplateName();
                value *= 3;
            } else if (t.kind == piece::kWindmill.TemplateName()) {
                value = v.fog ? 10 : 0;
            } else if (t.kind == piece::kGodzilla.TemplateName()) {
                value = crowd >= 10 || v.warning ? 10 : 0;
            } else if (t.kind == piece::kCatnip.TemplateName()) {
                value = crowd >= 8 ? 4 : 0;
            } else {
                const int r = Reach(v, t);
                value = r >= 2 || (v.warning && r >= 1) ? r : 0;
            }
            if (value > bestValue) bestValue = value, best = &t;
        }
        return best;
    }
    PlankFinger finger_;
    float want_ = 0;
    Followed track_;  // the cat last steered, followed after it lands
    double next_ = 0;
    double toolReady_ = 0;
    bool tapping_ = false;
    eng::Vector2 tapAt_{};
};

// A splitmix64 stream: the same numbers on every build and standard library, which the
// library's distributions do not promise.
class AimDice {
public:
    explicit AimDice(uint64_t seed) : s_(seed ^ 0x9e3779b97f4a7c15ULL) {}
    // Uniform in [0, 1).
    double Next() {
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }
    // A miss with spread sd (standard deviation): triangular, so it needs no transcendental
    // function whose last bits may differ from one maths library to the next.
    float Miss(float sd) { return static_cast<float>((Next() + Next() - 1.0) * 2.449489742783178 * sd); }

private:
    uint64_t s_;
};

class HumanPlayer : public Player {
public:
    HumanPlayer(const HumanSettings& s, uint64_t seed) : set_(s), dice_(seed) {}
    const char* Name() const override { return "human"; }

    void Act(const FieldView& v, std::vector<FingerAction>& out) override {
        const double dt = started_ ? std::max(0.0, v.time - lastTime_) : 0;
        lastTime_ = v.time, started_ = true;
        if (dt > 0) frameDt_ = dt;
        if (tapDown_) {  // a tap is a touch and a lift, the frame after
            out.push_back({FingerAction::Up, 1, tapAt_});
            tapDown_ = false;
        }
        if (!v.playing) {  // the result panel: hands off until the next attempt begins
            Lift(out);
            seen_.clear();
            tapPending_ = false;
            nextLook_ = v.time;
            return;
        }
        if (v.time + 1e-9 >= nextLook_) {
            seen_.push_back({Visible(v), travel_});
            nextLook_ = v.time + 1.0 / std::max(0.1, set_.looksPerSecond);
        }
        while (!seen_.empty() && seen_.front().view.time + set_.delaySeconds <= v.time + 1e-9) {
            React(seen_.front());
            seen_.erase(seen_.begin());
        }
        Tap(v, out);
        Slide(static_cast<float>(dt), out);
    }

    // What an eye can see of v: nothing off the screen, and no piece once the fog, drawn
    // over the whole field, is thick enough to hide them; through a thinner fog they still
    // show. The tools are drawn above the fog (so that the windmill it brings can be found
    // and touched) and stay in sight, as do the previews and the top bar. The view's fog is
    // then the fog as the eye has it: there when it hides the field.
    static FieldView Visible(const FieldView& v) {
        FieldView s = v;
        s.pieces.clear();
        s.tools.clear();
        s.fog = v.fogOpacity >= kFogHides;
        auto onScreen = [&](eng::Vector2 p) {
            return p.x >= v.screenMin.x && p.x <= v.screenMax.x && p.y >= v.screenMin.y &&
                   p.y <= v.screenMax.y;
        };
        if (!s.fog)
            for (const auto& p : v.pieces)
                if (onScreen(p.at)) s.pieces.push_back(p);
        for (const auto& t : v.tools)
            if (onScreen(t.at)) s.tools.push_back(t);
        return s;
    }

private:
    struct Look {
        FieldView view;
        float travel;  // how far the finger had slid when this was seen
    };

    // The plank turns by the finger's rise seen from the pivot times its gain (20) per second,
    // so a slide of one unit at the finger's distance turns it by about this many degrees,
    // whatever the speed, as long as the plank's own step limit does not cut in. A player
    // learns this feel in the first seconds; the next look corrects what it gets wrong.
    float DegreesPerUnit() const { return static_cast<float>(eng::kRad2Deg / kFingerX * 20.0 * frameDt_); }

    void React(const Look& look) {
        const FieldView& v = look.view;
        float want = brain_.Plan(v);
        if (v.fog) {
            // Blind under the fog a person cannot steer what it cannot see: it holds the
            // board level, so that what lands stays on the middle of the wood, and waits for
            // the fog to lift. The warning sign is drawn above the fog; when it flashes, the
            // heap has reached the zone, and the player tips the board hard towards the side
            // the heap leaned to when last seen, to throw its top off before the level is lost.
            want = !v.warning ? 0 : leanedRight_ ? -kBlindTilt : kBlindTilt;
        } else if (!v.pieces.empty()) {
            leanedRight_ = PlannerPlayer::HeavierSide(v) >= 0;
        }
        // One aim per intention: a new miss only when the wanted tilt changes, not a jitter
        // on every look. The miss is judged where the eye judges the tilt, at the board's end.
        if (!aiming_ || std::abs(want - aimedAt_) > 2.0f) {
            aimMiss_ = std::atan(dice_.Miss(set_.aimError) / std::max(1.0f, v.plankHalf)) *
                       static_cast<float>(eng::kRad2Deg);
            aimedAt_ = want, aiming_ = true;
        }
        want += aimMiss_;
        // Where the plank is now: as it was seen, plus what the finger has turned it since.
        const float now = v.plankAngle + (travel_ - look.travel) * DegreesPerUnit();
        const float e = want - now;
        targetTravel_ = std::abs(e) < kHold ? travel_ : travel_ + e / DegreesPerUnit();
        if (!tapPending_ && !tapDown_ && v.time >= toolReady_) {
            if (const SeenTool* t = brain_.ToolWorthTouching(v)) {
                tapTarget_ = {t->at.x + dice_.Miss(set_.aimError), t->at.y + dice_.Miss(set_.aimError)};
                // The other hand reaches it at the finger's speed from where it last touched.
                const float d = std::hypot(tapTarget_.x - tapFrom_.x, tapTarget_.y - tapFrom_.y);
                tapAt_ = tapTarget_;
                tapTime_ = lastTime_ + d / std::max(0.1f, set_.fingerSpeed);
                tapPending_ = true;
            }
        }
    }

    void Tap(const FieldView& v, std::vector<FingerAction>& out) {
        if (!tapPending_ || v.time + 1e-9 < tapTime_) return;
        out.push_back({FingerAction::Down, 1, tapAt_});
        tapDown_ = true, tapPending_ = false;
        tapFrom_ = tapAt_;
        toolReady_ = v.time + 0.3;  // the game's touch lock
    }

    // The plank finger: slides towards the travel its last reaction asked for, no faster than
    // the hand moves; out of room at the screen's edge it lifts and goes back to press again
    // low in the field, at the same speed.
    void Slide(float dt, std::vector<FingerAction>& out) {
        const float maxStep = set_.fingerSpeed * dt;
        if (!down_) {
            if (std::abs(targetTravel_ - travel_) < 1e-3f) return;
            const float back = kPressY - y_;
            if (std::abs(back) > maxStep) {  // still on its way back, in the air
                y_ += back > 0 ? maxStep : -maxStep;
                return;
            }
            y_ = kPressY;
            down_ = true;
            out.push_back({FingerAction::Down, 0, {kFingerX, y_}});
            return;
        }
        const float want = targetTravel_ - travel_;
        if (std::abs(want) < 1e-3f) return;
        const float step = eng::Mathf::Clamp(want, -maxStep, maxStep);
        if (y_ + step > kTopY || y_ + step < kBottomY) {
            Lift(out);
            return;
        }
        y_ += step;
        travel_ += step;
        out.push_back({FingerAction::Move, 0, {kFingerX, y_}});
    }

    void Lift(std::vector<FingerAction>& out) {
        if (down_) out.push_back({FingerAction::Up, 0, {kFingerX, y_}});
        down_ = false;
    }

    static constexpr float kFingerX = 3.5f;  // right of the pivot, low in the field
    static constexpr float kPressY = -2, kTopY = 8, kBottomY = -12;
    static constexpr float kHold = 1.5f;  // degrees: close enough, the finger rests
    // The blind shed: near the plank's 25-degree stop, so that the low end dips well under
    // the wall and the heap's top rolls off rather than piles up in the corner.
    static constexpr float kBlindTilt = 24;
    // The fog's opacity from which no piece can be made out under it. The closed fog's veil
    // is 0.9 opaque with clouds over it and hides the field; at 0.8 a white veil leaves a
    // fifth of the contrast between a cat's dark outline and the pale field, too faint on a
    // phone to tell a cat, let alone its kind, so the eye loses the heap there; under a fog
    // that is still thinner it sees it fade.
    static constexpr float kFogHides = 0.8f;

    HumanSettings set_;
    AimDice dice_;
    PlannerPlayer brain_;
    std::vector<Look> seen_;  // looks not yet reacted to, oldest first
    double nextLook_ = 0, lastTime_ = 0, frameDt_ = 1.0 / 60;
    bool started_ = false;
    bool down_ = false;
    float y_ = kPressY, travel_ = 0, targetTravel_ = 0;
    bool aiming_ = false, leanedRight_ = true;
    float aimedAt_ = 0, aimMiss_ = 0;
    bool tapPending_ = false, tapDown_ = false;
    double tapTime_ = 0, toolReady_ = 0;
    eng::Vector2 tapTarget_{}, tapAt_{}, tapFrom_{0, -6};
};

}  // namespace

void PlankFinger::Towards(float want, float now, std::vector<FingerAction>& out) {
    const float e = want - now;
    if (!down_) {
        y_ = -2;
        out.push_back({FingerAction::Down, 0, {kX, y_}});
        down_ = true;
        return;
    }
    if (std::abs(e) < 1.5f) return;  // hold still: the plank stays where it is
    // The plank turns by finger angle x rotateSpeed (20) x frame time (1/60 s) per frame, so a
    // step of e degrees wants a finger angle of 3e; capped at the plank's own step limit.
    const float step = eng::Mathf::Clamp(e, -maxStep, maxStep);
    const float a = step * 3.0f;
    y_ += kX * std::tan(a * eng::kDeg2Rad);
    if (y_ > 8 || y_ < -12) {  // out of room: lift, press again low next frame
        Lift(out);
        return;
    }
    out.push_back({FingerAction::Move, 0, {kX, y_}});
}

void PlankFinger::Lift(std::vector<FingerAction>& out) {
    if (down_) out.push_back({FingerAction::Up, 0, {kX, y_}});
    down_ = false;
}

std::unique_ptr<Player> Player::Make(const std::string& name, const PlayerOptions& options) {
    if (name == "idle") return std::make_unique<IdlePlayer>();
    if (name == "tilt") return std::make_unique<TiltPlayer>();
    if (name == "planner") return std::make_unique<PlannerPlayer>();
    if (name == "human") return std::make_unique<HumanPlayer>(options.human, options.seed);
    return nullptr;
}

const std::vector<std::string>& Player::Names() {
    static const std::vector<std::string> names = {"idle", "tilt", "planner", "human"};
    return names;
}
