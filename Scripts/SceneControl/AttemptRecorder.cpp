/*
 * Gathers a visit into one growing ReplayRecord: Begin opens it, NoteFrame and NoteReward append
 * to it, and Finish stamps the result on a copy so that the original can go on. Before the first
 * Begin the noting calls do nothing. Playback state is static and shared by all recorders:
 * PlayFrom leaves a pending record, the next visit's first Begin turns it into Played, and Finish
 * or the destructor clears that.
 */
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
// The record being played, from its visit's first attempt until its own attempt ends.
struct Playing {
    bool on = false;
    std::vector<std::uint32_t> rewards;
    // Index of the first reward not yet raised.
    std::size_t next = 0;
    unsigned long long startFrame = 0;
    // How many attempt ends came before the recorded one; Finish uses it to recognise the right
    // end.
    std::uint32_t priorEnds = 0;
};
Playing& Played() {
    static Playing p;
    return p;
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

bool AttemptRecorder::Replaying() {
    return Played().on;
}
// Reward frames count from startFrame. With startFrame 1000 and rewards {120, 120}, frame 1120
// answers true twice, then false. The match is exact, so the call must be made in every frame.
bool AttemptRecorder::ReplayedRewardDue() {
    Playing& p = Played();
    if (!p.on || p.next >= p.rewards.size() || eng::Time::frameCount() - p.startFrame != p.rewards[p.next])
        return false;
    ++p.next;
    return true;
}

AttemptRecorder::~AttemptRecorder() {
    // Just the recorder whose visit started the playback may clear the shared state.
    if (playing_) Played() = {};
}

// Capped at kMaxFrames before the cast to 32 bits.
std::uint32_t AttemptRecorder::FrameIndex() const {
    return static_cast<std::uint32_t>(
        std::min<unsigned long long>(eng::Time::frameCount() - startFrame_, ReplayRecord::kMaxFrames));
}

void AttemptRecorder::Begin(const Start& s) {
    inAttempt_ = true;
    if (record_) {  // a later attempt of the visit: the record goes on
        begins_ = FrameIndex();
        return;
    }
    startFrame_ = eng::Time::frameCount();
    begins_ = 0;
    ends_ = 0;
    if (PendingRecord()) {
        // Restored before CurrentState is read below, so the new record starts from the same seed
        // and draw count as the one played.
        eng::Random::Restore({PendingRecord()->seed, PendingRecord()->draws});
        Played() = {true, PendingRecord()->rewards, 0, startFrame_, PendingRecord()->priorEnds};
        playing_ = true;
        // Played has copied what it needs; clearing the pending record makes it serve one visit
        // only.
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
    // Stored as whole ticks, at least 1 and at most one second's worth, so even a zero-length
    // frame counts.
    r.frameTicks.push_back(
        static_cast<std::uint32_t>(std::clamp(ticks, 1.0, double{ReplayRecord::kTicksPerSecond})));
    const std::uint32_t frame = r.frames() - 1;
    const eng::Camera* cam = eng::Camera::main();
    // Without a camera the frame's length is still kept, but its touches can't be turned into
    // world points.
    if (!cam) return;
    for (const eng::Touch& t : eng::Input::RawTouches()) {
        if (t.phase == eng::TouchPhase::Stationary || t.fingerId < 0 || t.fingerId > ReplayRecord::kMaxFinger)
            continue;
        const eng::Vector3 w = cam->TouchToWorldPoint(t);
        // Written as a negated "within range" test so that NaN is rejected too.
        if (!(std::fabs(w.x) <= ReplayRecord::kMaxCoordinate &&
              std::fabs(w.y) <= ReplayRecord::kMaxCoordinate))
            continue;
        // Stationary was skipped above, so 2 stands for every remaining phase, such as an ended
        // touch.
        const std::uint8_t phase = t.phase == eng::TouchPhase::Began   ? 0
                                   : t.phase == eng::TouchPhase::Moved ? 1
                                                                       : 2;
        r.touches.push_back({frame, phase, static_cast<std::uint8_t>(t.fingerId), w.x, w.y});
    }
}

// begins_ stays as it was, so the revived attempt still counts from its original start.
void AttemptRecorder::Continue() {
    if (record_) inAttempt_ = true;
}

void AttemptRecorder::NoteReward() {
    if (!record_ || FrameIndex() >= ReplayRecord::kMaxFrames) return;
    record_->rewards.push_back(FrameIndex());
}

void AttemptRecorder::Finish(bool passed, std::int32_t food) {
    // A second end without a Begin or Continue between is ignored.
    if (!record_ || !inAttempt_) return;
    NoteFrame();
    inAttempt_ = false;
    ReplayRecord done = *record_;
    done.passed = passed;
    done.food = food;
    // begins_ counts engine frames and may pass the noted ones: with begins_ 500 and 400 noted
    // frames, 399 is stored.
    done.begins = std::min(begins_, done.frames() - 1);
    // The first end of the visit stores 0, the next 1.
    done.priorEnds = ends_++;
    // A reward can arrive in the frame before it is noted: it belongs to the noted frames.
    while (!done.rewards.empty() && done.rewards.back() >= done.frames()) done.rewards.pop_back();
    replaystore::Keep(done);
    lastBytes_ = replayfile::Write(done);
    // While a record plays, the hook hears only the end of the attempt recorded.
    Playing& p = Played();
    if (p.on) {
        // If the record was made after one revive, its priorEnds is 1: the first end (0) returns
        // here, the second goes on to the hook.
        if (done.priorEnds != p.priorEnds) return;
        // Cleared before the hook runs, so Replaying() is already false there.
        p = {};
        playing_ = false;
    }
    if (FinishedHook()) FinishedHook()(done);
}

void AttemptRecorder::ShareLast() const {
    if (!lastBytes_.empty()) eng::Share::Offer(lastBytes_);
}
