// A small, fixed sweep that keeps the levels honest between full runs of the balance tool:
// doing nothing must not pass level 2, and the tilting player must pass each level at least as
// often as doing nothing. It counts passes on the simulated clock, never wall time; the full
// sweep (every level, twenty seeds, ten minutes an attempt) is catseesaw-balance's job.
#include <string>

#include "tools/Trial.h"
#include "tests/scenarios/PlayFixture.h"

namespace play_test {
namespace {

class BalanceSweep : public PlayScene {
protected:
    int Passes(int level, const std::string& player) {
        int n = 0;
        for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
            const fs::path dir = root / (player + std::to_string(level) + "_" + std::to_string(seed));
            fs::create_directories(dir);
            const TrialResult r = RunTrial(dir.string(), level, seed, player, {kCap, 1, {}});
            EXPECT_EQ(r.attempts.size(), 1u);
            n += r.passed();
        }
        return n;
    }
    static constexpr uint64_t kSeeds = 3;
    static constexpr double kCap = 180;
};

TEST_F(BalanceSweep, DoingNothingFailsLevelTwoAndTiltingDoesNoWorse) {
    for (int level : {1, 2}) {
        const int idle = Passes(level, "idle");
        const int tilt = Passes(level, "tilt");
        std::printf("level %d: idle passes %d of %llu, tilt %d\n", level, idle,
                    static_cast<unsigned long long>(kSeeds), tilt);
        EXPECT_GE(tilt, idle) << "level " << level;
        if (level >= 2) {
            EXPECT_EQ(idle, 0) << "level " << level << " passes without a touch";
        }
    }
}

}  // namespace
}  // namespace play_test
