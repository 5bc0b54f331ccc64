#include "Scripts/SceneControl/AttemptRecorder.h"

#include <algorithm>
#include <cmath>

#include "Scripts/DataAndSave/ReplayStore.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/platform/Share.h"
#include "engine/render/Camera.h"

namespace {
std::optional<ReplayRecord>& PendingRecord() {
    static std::optional<ReplayRecord> r;
    return r;
}
std::function<void(const ReplayRecord&)>& FinishedHook() {
    static std::function<void(const ReplayRecord&)> h;
    return h;
}
}  // namespace

const ReplayRecord* AttemptRecorder::Pending() {
    return PendingRecord() ? &*PendingRecord() : nullptr;
}
void AttemptRecorder::PlayFrom(const ReplayRecord& r) {
    PendingRecord() = r;
}
void AttemptRecorder::SetFinishedHook(std::function<void(const ReplayRecord&)> hook) {
    FinishedHook() = std::move(hook);
}

void AttemptRecorder::Begin(const Start& s) {
    if (PendingRecord()) {
        eng::Random::Restore({PendingRecord()->seed, PendingRecord()->draws});
        PendingRecord().reset();
    }
    ReplayRecord r;
    const eng::Random::State rs = eng::Random::CurrentState();
    r.seed = rs.seed;
    r.draws = rs.draws;
    r.clockUtc = eng::Clock::UtcNowSeconds();
    r.clockOffset = eng::Clock::LocalOffsetSeconds();
    r.level = s.level;
    r.endless = s.endless;
    r.fail = s.fail;
    r.interval = s.interval;
    record_ = std::move(r);
    lastFrame_ = 0;
}

void AttemptRecorder::NoteFrame() {
    if (!record_ || eng::Time::frameCount() == lastFrame_) return;
    lastFrame_ = eng::Time::frameCount();
    ReplayRecord& r = *record_;
    if (r.frames() >= ReplayRecord::kMaxFrames) return;  // four hours: the rest goes unrecorded
    const double ticks =
        std::floor(eng::Time::unscaledDeltaTimeAsDouble() * ReplayRecord::kTicksPerSecond + 0.5);
    r.frameTicks.push_back(
        static_cast<std::uint32_t>(std::clamp(ticks, 1.0, double{ReplayRecord::kTicksPerSecond})));
    const std::uint32_t frame = r.frames() - 1;
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    for (const eng::Touch& t : eng::Input::RawTouches()) {
        if (t.phase == eng::TouchPhase::Stationary || t.fingerId < 0 || t.fingerId > ReplayRecord::kMaxFinger)
            continue;
        const eng::Vector3 w = cam->TouchToWorldPoint(t);
        if (!(std::fabs(w.x) <= ReplayRecord::kMaxCoordinate &&
              std::fabs(w.y) <= ReplayRecord::kMaxCoordinate))
            continue;
        const std::uint8_t phase = t.phase == eng::TouchPhase::Began   ? 0
                                   : t.phase == eng::TouchPhase::Moved ? 1
                                                                       : 2;
        r.touches.push_back({frame, phase, static_cast<std::uint8_t>(t.fingerId), w.x, w.y});
    }
}

void AttemptRecorder::Finish(bool passed, std::int32_t food) {
    if (!record_) return;
    NoteFrame();
    record_->passed = passed;
    record_->food = food;
    replaystore::Keep(*record_);
    lastBytes_ = replayfile::Write(*record_);
    const ReplayRecord done = std::move(*record_);
    record_.reset();
    if (FinishedHook()) FinishedHook()(done);
}

void AttemptRecorder::ShareLast() const {
    if (!lastBytes_.empty()) eng::Share::Offer(lastBytes_);
}
