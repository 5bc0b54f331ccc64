// A recorded run against a screen of another rate: the frames run are the recorded ones, in
// order and unchanged, whatever the screen, the speed or a stall; and the run keeps the
// recorded pace, so a minute of recording takes a minute to watch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/loop/FrameGrid.h"

namespace {

struct Watched {
    std::vector<double> run;     // the lengths of the frames run, in order
    std::vector<int> perScreen;  // frames run in each screen frame
};

// A screen of `period` seconds a frame for `seconds`, with an optional stall of `stall` seconds
// after its first second; each screen frame runs what is due, as the window does.
Watched Watch(const std::vector<double>& recorded, double period, double seconds, double speed = 1,
              double stall = 0) {
    eng::FrameGrid grid(recorded, 1.0 / 60, speed);
    Watched w;
    double now = 1000;  // any origin
    bool stalled = false;
    for (double end = now + seconds; now < end; now += period) {
        if (!stalled && stall > 0 && now >= 1001) {
            now += stall;
            stalled = true;
        }
        const int due = grid.Due(now, 32);
        for (int k = 0; k < due; ++k) w.run.push_back(grid.Take());
        w.perScreen.push_back(due);
    }
    return w;
}

double Sum(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s;
}

}  // namespace

TEST(FrameGrid, RunsTheRecordedFramesAtTheRecordedPaceOnAnyScreen) {
    std::vector<double> at60(600, 1.0 / 60), at120(1200, 1.0 / 120), jitter;
    for (int i = 0; i < 300; ++i) jitter.push_back((i % 3 == 0 ? 144.0 : i % 3 == 1 ? 96.0 : 120.0) / 7200);
    jitter[100] = 0.25;  // a stall the recording lived through
    struct Case {
        const char* what;
        const std::vector<double>* recorded;
        double screenPeriod, speed;
    };
    for (Case c :
         {Case{"60 Hz on 60 Hz", &at60, 1.0 / 60, 1}, Case{"120 Hz on 60 Hz", &at120, 1.0 / 60, 1},
          Case{"60 Hz on 144 Hz", &at60, 1.0 / 144, 1}, Case{"jitter on 60 Hz", &jitter, 1.0 / 60, 1},
          Case{"60 Hz at twice the speed", &at60, 1.0 / 60, 2},
          Case{"60 Hz at a quarter speed", &at60, 1.0 / 60, 0.25}}) {
        const double seconds = 4;
        const Watched w = Watch(*c.recorded, c.screenPeriod, seconds, c.speed);
        // The frames run are the recording's own, from its first on.
        ASSERT_LE(w.run.size(), c.recorded->size()) << c.what;
        for (std::size_t i = 0; i < w.run.size(); ++i)
            ASSERT_EQ(w.run[i], (*c.recorded)[i]) << c.what << " " << i;
        // Four seconds of screen show four seconds of recording (times the speed), give or
        // take a frame of either.
        EXPECT_NEAR(Sum(w.run), std::min(seconds * c.speed, Sum(*c.recorded)), 0.26) << c.what;
    }
}

TEST(FrameGrid, ShorterFramesRunSeveralToAScreenFrameLongerOnesNone) {
    const Watched fast = Watch(std::vector<double>(240, 1.0 / 120), 1.0 / 60, 1);
    for (std::size_t i = 1; i < fast.perScreen.size(); ++i) EXPECT_EQ(fast.perScreen[i], 2) << i;
    const Watched slow = Watch(std::vector<double>(60, 1.0 / 30), 1.0 / 60, 1);
    int empty = 0;
    for (int n : slow.perScreen) empty += n == 0;
    EXPECT_NEAR(empty, 30, 1);
}

TEST(FrameGrid, AStallPlaysOnFromNowWithoutLosingAFrame) {
    const std::vector<double> recorded(600, 1.0 / 60);
    const Watched w = Watch(recorded, 1.0 / 60, 5, 1, 2.0);  // two of five seconds lost after the first
    for (std::size_t i = 0; i < w.run.size(); ++i) ASSERT_EQ(w.run[i], recorded[i]) << i;
    // No backlog rushed through: every screen frame after the stall runs at most one frame.
    int most = 0;
    for (int n : w.perScreen) most = std::max(most, n);
    EXPECT_LE(most, 1);
    // The five seconds of screen show the three the stall did not take, not five.
    EXPECT_NEAR(Sum(w.run), 3.0, 0.05);
}

TEST(FrameGrid, AfterTheRecordingFramesLastTheGivenLength) {
    eng::FrameGrid grid({0.01, 0.02}, 1.0 / 50);
    std::vector<double> run;
    for (double now = 0; now < 1; now += 0.001)
        for (int due = grid.Due(now, 32); due > 0; --due) run.push_back(grid.Take());
    ASSERT_GE(run.size(), 4u);
    EXPECT_EQ(run[0], 0.01);
    EXPECT_EQ(run[1], 0.02);
    for (std::size_t i = 2; i < run.size(); ++i) EXPECT_EQ(run[i], 1.0 / 50) << i;
}
