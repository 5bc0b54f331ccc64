// A simple scripted player on the real Play scene: it tilts the plank so that the cat in the
// air lands towards a resting cat of its own kind, levels it otherwise, and tips the heap's
// top off when it reaches up towards the fail zone. Level 1 must be passable by tilting.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Math.h"
#include "scenes/Play.h"
#include "tests/scenarios/PlayFixture.h"

namespace play_test {
namespace {

class TiltingPlayer {
public:
    explicit TiltingPlayer(eng::HeadlessHost& h) : host_(h) {}

    // Feeds this frame's finger; call before each Step.
    void Act(LevelControl& lc) {
        eng::GameObject* plank = lc.down.Get();
        eng::GameObject* kp = lc.kittyParent.Get();
        if (!plank || !kp || !lc.isPlaying) return Lift();
        float z = plank->transform().eulerZ();
        if (z > 180) z -= 360;
        const float want = Want(kp->transform());
        const float e = want - z;
        if (!down_) {
            y_ = -2;
            host_.TouchDownWorld(0, {kX, y_});
            down_ = true;
            return;
        }
        if (std::abs(e) < 1.5f) return;  // hold still: the plank stays where it is
        // Step per frame = finger angle x rotateSpeed x frame time; aim for the error, capped.
        const float step = eng::Mathf::Clamp(e, -4, 4);
        const float a = step * 3.0f;  // degrees of finger angle for that step at 60 fps
        const float dy = kX * std::tan(a * eng::kDeg2Rad);
        y_ += dy;
        if (y_ > 8 || y_ < -12) {  // out of room: lift, press again low next frame
            Lift();
            return;
        }
        host_.TouchMoveWorld(0, {kX, y_});
    }

private:
    static constexpr float kX = 3.5f;

    void Lift() {
        if (down_) host_.TouchUpWorld(0, {kX, y_});
        down_ = false;
    }

    float Want(eng::Transform& pieces) {
        eng::GameObject* air = nullptr;
        for (int k = 0; k < pieces.childCount(); ++k) {
            eng::GameObject& p = pieces.GetChild(k)->gameObject();
            const eng::Vector3 at = p.transform().position();
            // The heap reaches towards the fail zone: tip that side off.
            if (at.y > game::kFailZoneBottom - 1.3f && at.y < game::kFailZoneTop && std::abs(at.x) < 6 &&
                p.GetComponent<eng::Rigidbody2D>() && std::abs(p.GetComponent<eng::Rigidbody2D>()->velocity().y) < 1)
                return at.x > 0 ? -22.0f : 22.0f;
            if (at.y > 2.2f && (!air || at.y < air->transform().position().y)) air = &p;
        }
        if (!air) return 0;
        const eng::Vector3 f = air->transform().position();
        float best = 1e9f, mateX = 0;
        for (int k = 0; k < pieces.childCount(); ++k) {
            eng::GameObject& p = pieces.GetChild(k)->gameObject();
            const eng::Vector3 at = p.transform().position();
            if (&p == air || p.name() != air->name() || at.y > 2.2f || at.y < -1) continue;
            if (std::abs(at.x - f.x) < best) best = std::abs(at.x - f.x), mateX = at.x;
        }
        if (best > 4) return 0;
        return eng::Mathf::Clamp((f.x - mateX) * 2.0f, -6, 6);
    }

    eng::HeadlessHost& host_;
    bool down_ = false;
    float y_ = -2;
};

class PlayBot : public PlayScene {
protected:
    double lastSeconds = 0;
    bool Run(uint64_t seed, bool tilt, double seconds, int level = 1) {
        Start([level](GameData& d) { d.level = level; }, seed);
        TiltingPlayer bot(*host);
        bool passed = false, failed = false;
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames && !passed && !failed; ++f) {
            if (tilt) bot.Act(*lc);
            host->Step();
            passed = Events("pass") > 0;
            failed = Events("fail") > 0;
        }
        lastSeconds = host->hostTime();
        if (std::getenv("CATS_BOT_LOG"))
            std::printf("seed %llu tilt %d: %s after %.1f s, %d matches\n", static_cast<unsigned long long>(seed), tilt,
                        passed ? "pass" : failed ? "fail" : "timeout", host->hostTime(), Events("Cancel"));
        host->Quit();
        host.reset();
        traces.clear();
        return passed;
    }
};

TEST_F(PlayBot, TiltingPassesLevelOneInMostSeeds) {
    int tilted = 0, idle = 0;
    double tiltedTime = 0, idleTime = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        tilted += Run(seed, true, 240);
        tiltedTime += lastSeconds;
        idle += Run(seed, false, 240);
        idleTime += lastSeconds;
    }
    std::printf("level 1 passed in %d of 20 seeds by the tilting player (%.0f s on average), %d of 20 untouched (%.0f s)\n",
                tilted, tiltedTime / 20, idle, idleTime / 20);
    EXPECT_GE(tilted, 14);
}

TEST_F(PlayBot, TheSameSeedAndScriptPlayTheSameRun) {
    auto run = [&] {
        Start({}, 7);
        TiltingPlayer bot(*host);
        for (int f = 0; f < 60 * 40; ++f) {
            bot.Act(*lc);
            host->Step();
        }
        std::string all;
        bool started = false;  // from this run's scene on; a host torn down earlier may still report
        for (auto& t : traces) {
            started = started || t["ev"] == "scene";
            if (started) all += t.dump() + "\n";
        }
        host->Quit();
        host.reset();
        traces.clear();
        return all;
    };
    const std::string a = run();
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, run());
}

}  // namespace
}  // namespace play_test
