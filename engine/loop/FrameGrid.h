#pragma once
// FrameGrid: the frames of a recorded run, played against a real clock. The simulation must
// step on the recorded frame lengths exactly (Box2D's steps, the routines' waits and the
// script's touches all fall where the recording had them), while the screen shows frames at
// its own rate. So a frame runs once real time, times the speed, reaches its start on the
// recorded clock: several frames in one screen frame when the recorded ones are shorter than
// the screen's (a 120 Hz phone's run on a 60 Hz desktop), none while a long one (a stall the
// recording lived through) is still playing.
//
// When the host falls behind by more than kMaxLag (a slow machine, a window being dragged,
// a high speed), the clock starts again from now: the run plays on more slowly, and no frame
// is ever dropped, merged or changed in length. After the recorded frames, frames last
// `after` seconds, as a headless host's do.
#include <cstddef>
#include <vector>

namespace eng {

class FrameGrid {
public:
    static constexpr double kMaxLag = 0.25;  // seconds of real time

    FrameGrid(std::vector<double> lengths, double after, double speed = 1);

    // How many frames are due at real time `now` (seconds, any origin), at most `most`. The
    // first call starts the clock: its first frame is due at once.
    int Due(double now, int most);
    // The next frame's length, which counts it as run.
    double Take();
    // Real time at which the next frame falls due (after a Due call).
    double NextAt() const;
    std::size_t taken() const { return taken_; }

private:
    double LengthOf(std::size_t i) const { return i < lengths_.size() ? lengths_[i] : after_; }

    std::vector<double> lengths_;
    double after_;
    double speed_;
    bool started_ = false;
    double start_ = 0;     // real time of the recorded clock's zero
    double gridTime_ = 0;  // recorded time of the next frame's start
    std::size_t taken_ = 0;
};

}  // namespace eng
