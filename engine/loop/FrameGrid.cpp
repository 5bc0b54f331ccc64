#include "engine/loop/FrameGrid.h"

#include <utility>

namespace eng {

FrameGrid::FrameGrid(std::vector<double> lengths, double after, double speed)
    : lengths_(std::move(lengths)), after_(after > 0 ? after : 1.0 / 60), speed_(speed > 0 ? speed : 1) {}

int FrameGrid::Due(double now, int most) {
    if (!started_) {
        started_ = true;
        start_ = now;
    }
    // Far behind: play on from now rather than rush a backlog through undrawn.
    if (now - NextAt() > kMaxLag) start_ = now - gridTime_ / speed_;
    int n = 0;
    double t = gridTime_;
    // A frame is due when its start on the recorded clock has come, with a nanosecond of
    // slack so that a frame exactly on time is not left for the next screen frame.
    while (n < most && start_ + t / speed_ <= now + 1e-9) {
        t += LengthOf(taken_ + static_cast<std::size_t>(n));
        ++n;
    }
    return n;
}

double FrameGrid::Take() {
    const double dt = LengthOf(taken_);
    ++taken_;
    gridTime_ += dt;
    return dt;
}

double FrameGrid::NextAt() const {
    return start_ + gridTime_ / speed_;
}

}  // namespace eng
