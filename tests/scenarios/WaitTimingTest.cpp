// The Play scene's timed routines end in the frame their time is due, not frames later: the
// black hole's cycle and the fail check, measured frame by frame on the headless host.
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "scenes/Play.h"
#include "tests/scenarios/PlayFixture.h"

namespace play_test {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kClockNoise = 1e-6;  // the simulated clock adds up 1/60 s in doubles

class WaitTiming : public PlayScene {};

TEST_F(WaitTiming, TheBlackHoleCycleLastsTwentyEightSecondsPlusAtMostAFrame) {
    Start([](GameData& d) { d.level = 49; });
    lc->StopCoroutine(std::string("BuildKitty"));  // no drops: nothing but the hole moves
    const double start = eng::Time::timeAsDouble();
    std::vector<double> shown, gone;
    bool was = false;
    while (eng::Time::timeAsDouble() - start < 25 + 3 * 28 + 1) {
        host->Step();
        const bool is = static_cast<bool>(lc->hole);
        if (is && !was) shown.push_back(eng::Time::timeAsDouble() - start);
        if (!is && was) gone.push_back(eng::Time::timeAsDouble() - start);
        was = is;
    }
    ASSERT_EQ(shown.size(), 4u);
    ASSERT_GE(gone.size(), 3u);
    EXPECT_NEAR(shown[0], 25.0, kClockNoise);
    for (size_t i = 1; i < shown.size(); ++i) {
        const double cycle = shown[i] - shown[i - 1];
        std::printf("black hole cycle %zu: %.4f s\n", i, cycle);
        EXPECT_GE(cycle, 28.0 - kClockNoise) << "cycle " << i;
        EXPECT_LE(cycle, 28.0 + kFrame + kClockNoise) << "cycle " << i;
        // The next hole comes 25 s after the last one went.
        EXPECT_NEAR(shown[i] - gone[i - 1], 25.0, kClockNoise) << "cycle " << i;
    }
}

// A probe on the piece sees the frame in which it entered the fail zone. It writes to a
// record the test holds, since the failure clears the piece, probe and all.
class EnterProbe : public eng::Behaviour {
    ENGINE_COMPONENT(EnterProbe)
public:
    std::shared_ptr<double> enteredAt = std::make_shared<double>(-1);
    void OnTriggerEnter2D(eng::Collider2D&) override {
        if (*enteredAt < 0) *enteredAt = eng::Time::timeAsDouble();
    }
};

TEST_F(WaitTiming, TheFailCheckWarnsAtHalfASecondAndFailsAtOnePointSevenPlusAtMostAFrame) {
    // Pieces placed at different frames of the physics steps' 50 Hz rhythm.
    for (int delay = 0; delay < 6; ++delay) {
        SCOPED_TRACE("placed after " + std::to_string(delay) + " frames");
        StartAt(1);
        lc->StopCoroutine(std::string("BuildKitty"));
        host->RunFrames(delay);
        eng::GameObject& piece = Held("cat00_black", {-2, (game::kFailZoneBottom + game::kFailZoneTop) / 2});
        const std::shared_ptr<double> entered = piece.AddComponent<EnterProbe>().enteredAt;
        eng::GameObject* sign = &lc->transform().GetChild(0)->gameObject();
        // Placed between two frames, the piece is first in play in the next one.
        const double placed = eng::Time::timeAsDouble() + kFrame;
        double warned = -1, failed = -1;
        while (failed < 0 && eng::Time::timeAsDouble() - placed < 3) {
            host->Step();
            const double now = eng::Time::timeAsDouble();
            if (warned < 0 && sign->activeSelf()) warned = now;
            if (!lc->isPlaying) failed = now;
        }
        ASSERT_GE(*entered, placed - kClockNoise);
        ASSERT_GT(failed, 0);
        std::printf(
            "fail check: entered %.4f s after the piece was first in play, warned %.4f s and failed %.4f s "
            "after\n",
            *entered - placed, warned - placed, failed - placed);
        EXPECT_LE(*entered - placed, kFrame + kClockNoise);  // physics steps at 50 Hz
        EXPECT_NEAR(warned - *entered, 0.5, kClockNoise);
        EXPECT_NEAR(failed - *entered, 1.7, kClockNoise);
        EXPECT_GE(failed - placed, 1.7 - kClockNoise);
        EXPECT_LE(failed - placed, 1.7 + kFrame + kClockNoise);
        host->Quit();
        host.reset();
    }
}

}  // namespace
}  // namespace play_test
