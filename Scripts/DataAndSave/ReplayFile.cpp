/*
 * Turns a ReplayRecord into a compact byte string and back. Write appends the fields in one fixed
 * order, and Read takes them in that same order through a Reader, so the two must change together.
 * Read carries one flag, ok, through the whole parse: once a check fails, later steps are skipped
 * and the first message comes back instead of a record. Write checks no ranges, so a record that
 * breaks Read's rules is still encoded but will not load.
 */
#include "Scripts/DataAndSave/ReplayFile.h"

#include <cmath>
#include <cstring>

#include "Scripts/DataAndSave/GameDataRanges.h"

namespace replayfile {

namespace {
constexpr std::string_view kMagic = "CATREPLAY";

// Seven bits go into each byte, lowest first, with the high bit set on every byte but the last:
// 300 becomes AC 02. Zero still takes one byte.
void PutU(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
void PutS(std::string& out, std::int64_t v) {
    // v >> 63 is all ones for a negative v, which folds the sign into the lowest bit and keeps
    // small negatives short: -1 becomes 1, 1 becomes 2, -3600 becomes 7199 (two bytes).
    PutU(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}
void PutF(std::string& out, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    // Shifting fixes the order as lowest byte first whatever the machine's own order is: 1.0f goes
    // out as 00 00 80 3F.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

// Reads from the front of the bytes; the first fault sticks and every later read fails.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool U(std::uint64_t& v, const char* what) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= b_.size()) return Fail(std::string("it ends inside ") + what);
            const auto c = static_cast<std::uint8_t>(b_[at_++]);
            // The tenth byte has room for bit 63 alone, so anything above 1 would lose bits in the
            // shift below.
            if (shift == 63 && c > 1) return Fail(std::string(what) + " is too large");
            v |= static_cast<std::uint64_t>(c & 0x7f) << shift;
            if (!(c & 0x80)) return true;
        }
        return Fail(std::string(what) + " is too large");
    }
    bool S(std::int64_t& v, const char* what) {
        std::uint64_t u;
        if (!U(u, what)) return false;
        // Undoes PutS: the lowest bit becomes a mask of all zeros or all ones, so 7199 gives 3599
        // ^ -1 = -3600.
        v = static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
        return true;
    }
    bool F(float& f, const char* what) {
        // at_ never passes the end, so this unsigned subtraction cannot wrap.
        if (b_.size() - at_ < 4) return Fail(std::string("it ends inside ") + what);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b_[at_++])) << (8 * i);
        std::memcpy(&f, &u, 4);
        return true;
    }
    // Returns false so that a check can report and fail in one expression. Only the first message
    // is kept, so a precise one such as "it ends inside the mode" survives the broader one its
    // caller adds.
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    std::size_t left() const { return b_.size() - at_; }
    const std::string& error() const { return error_; }

private:
    std::string_view b_;
    std::size_t at_ = 0;
    std::string error_;
};

bool InRange(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v >= lo && v <= hi;
}
}  // namespace

std::string Write(const ReplayRecord& r) {
    std::string out(kMagic);
    PutU(out, r.version);
    PutU(out, r.seed);
    PutU(out, r.draws);
    PutS(out, r.clockUtc);
    PutS(out, r.clockOffset);
    PutS(out, r.level);
    PutU(out, r.endless ? 1 : 0);
    PutS(out, r.fail);
    PutF(out, r.interval);
    // Frame lengths as runs: a steady 60 frames a second is one pair for the whole attempt.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // (ticks, count)
    for (std::uint32_t t : r.frameTicks) {
        if (!runs.empty() && runs.back().first == t)
            ++runs.back().second;
        else
            runs.push_back({t, 1});
    }
    PutU(out, runs.size());
    for (auto [t, n] : runs) {
        PutU(out, t);
        PutU(out, n);
    }
    PutU(out, r.touches.size());
    std::uint32_t last = 0;
    for (const ReplayTouch& t : r.touches) {
        // Frames must not decrease, or the unsigned difference wraps to a huge step that Read
        // refuses. Touches in frames 5, 5 and 9 are stored as 5, 0, 4.
        PutU(out, t.frame - last);
        last = t.frame;
        // The phase sits above the five finger bits: phase 2 with finger 3 gives 67. A finger
        // above 31 would spill into the phase.
        out.push_back(static_cast<char>((t.phase << 5) | t.finger));
        PutF(out, t.x);
        PutF(out, t.y);
    }
    PutU(out, r.rewards.size());
    // Rewards form their own chain of steps from zero; Read resets its frame at the same point.
    last = 0;
    for (std::uint32_t f : r.rewards) {
        PutU(out, f - last);
        last = f;
    }
    PutU(out, r.begins);
    PutU(out, r.priorEnds);
    PutU(out, r.passed ? 1 : 0);
    PutS(out, r.food);
    return out;
}

ReadResult Read(std::string_view bytes) {
    ReadResult res;
    if (bytes.size() > ReplayRecord::kMaxBytes) {
        res.error = "it is longer than " + std::to_string(ReplayRecord::kMaxBytes) + " bytes";
        return res;
    }
    // substr shortens itself to the input, so bytes shorter than the magic compare unequal here
    // and the substr below starts within bounds.
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        res.error = "it is not a replay";
        return res;
    }
    Reader in(bytes.substr(kMagic.size()));
    ReplayRecord r;
    std::uint64_t u = 0;
    std::int64_t s = 0;
    if (!in.U(u, "the format version")) return {std::nullopt, in.error()};
    if (u != ReplayRecord::kFormatVersion) {
        res.error = "it has replay format version " + std::to_string(u) + ", this build plays version " +
                    std::to_string(ReplayRecord::kFormatVersion);
        return res;
    }
    r.version = static_cast<std::uint32_t>(u);
    // Reads into 64 bits and checks the range before narrowing; the other way round, 4294967297
    // would arrive in a 32-bit field as 1 and pass.
    auto signedIn = [&](const char* what, std::int64_t lo, std::int64_t hi, auto& field) {
        if (!in.S(s, what)) return false;
        if (!InRange(s, lo, hi))
            return in.Fail(std::string(what) + " " + std::to_string(s) + " is out of range");
        field = static_cast<std::remove_reference_t<decltype(field)>>(s);
        return true;
    };
    bool ok = in.U(r.seed, "the seed") && in.U(r.draws, "the draw count");
    if (ok && r.draws > ReplayRecord::kMaxDraws) ok = in.Fail("the draw count is out of range");
    ok = ok && signedIn("the clock", 0, 253402300799LL, r.clockUtc) &&  // up to the year 9999
         signedIn("the clock offset", -14 * 3600, 14 * 3600, r.clockOffset) &&
         signedIn("the level", gamedata::kLevel.lo, gamedata::kLevel.hi, r.level);
    if (ok && (!in.U(u, "the mode") || u > 1)) ok = in.Fail("the mode is neither normal nor endless");
    // After a failure u may be left over from an earlier field; that does no harm, because the
    // record is dropped at the end.
    r.endless = u == 1;
    ok = ok && signedIn("the failure counter", gamedata::kFail.lo, gamedata::kFail.hi, r.fail) &&
         in.F(r.interval, "the drop interval");
    if (ok && !(std::isfinite(r.interval) && r.interval > 0 && r.interval <= 100))
        ok = in.Fail("the drop interval is out of range");

    std::uint64_t runs = 0;
    ok = ok && in.U(runs, "the frame count");
    // A run takes at least two bytes, so ten remaining bytes hold at most five runs. Dividing what
    // is left avoids the overflow that doubling the count could cause.
    if (ok && runs > in.left() / 2) ok = in.Fail("it ends inside the frames");
    for (std::uint64_t k = 0; ok && k < runs; ++k) {
        std::uint64_t ticks = 0, n = 0;
        ok = in.U(ticks, "a frame length") && in.U(n, "a frame count");
        if (ok && (ticks == 0 || ticks > ReplayRecord::kTicksPerSecond))
            ok = in.Fail("a frame length is out of range");
        // Compares with the room still left, since adding a huge n to the size could wrap. This
        // has to come before the insert, where a few bytes could otherwise ask for an enormous
        // allocation.
        if (ok && (n == 0 || n > ReplayRecord::kMaxFrames - r.frameTicks.size()))
            ok = in.Fail("it has more than " + std::to_string(ReplayRecord::kMaxFrames) + " frames");
        if (ok) r.frameTicks.insert(r.frameTicks.end(), n, static_cast<std::uint32_t>(ticks));
    }
    if (ok && r.frameTicks.empty()) ok = in.Fail("it has no frames");

    std::uint64_t touches = 0;
    ok = ok && in.U(touches, "the touch count");
    // A touch takes at least ten bytes: one for the step, one for phase and finger, eight for the
    // two floats. This also bounds the reserve below.
    if (ok && touches > in.left() / 10) ok = in.Fail("it ends inside the touches");
    if (ok) r.touches.reserve(touches);
    std::uint64_t frame = 0;
    for (std::uint64_t k = 0; ok && k < touches; ++k) {
        std::uint64_t step = 0;
        ReplayTouch t;
        ok = in.U(step, "a touch");
        frame += ok ? step : 0;
        // The step is tested by itself because the sum may have wrapped: from frame 5, a step of
        // 2^64 - 2 lands on 3, which the second test alone would accept.
        if (ok && (step > r.frames() || frame >= r.frames()))
            ok = in.Fail("a touch lies after the last frame");
        if (!ok) break;
        std::uint64_t kind = 0;  // phase and finger in one byte
        // Write stores this as a plain byte, yet U reads it correctly because the largest valid
        // value, 2 * 32 + 31 = 95, has no continuation bit.
        ok = in.U(kind, "a touch's finger");
        if (ok && (kind >> 5) > 2) ok = in.Fail("a touch has an unknown phase");
        if (ok && (kind & 31) > ReplayRecord::kMaxFinger) ok = in.Fail("a touch has an unknown finger");
        ok = ok && in.F(t.x, "a touch") && in.F(t.y, "a touch");
        if (ok &&
            !(std::isfinite(t.x) && std::isfinite(t.y) && std::fabs(t.x) <= ReplayRecord::kMaxCoordinate &&
              std::fabs(t.y) <= ReplayRecord::kMaxCoordinate))
            ok = in.Fail("a touch lies outside the world");
        t.frame = static_cast<std::uint32_t>(frame);
        t.phase = static_cast<std::uint8_t>(kind >> 5);
        t.finger = static_cast<std::uint8_t>(kind & 31);
        if (ok) r.touches.push_back(t);
    }
    std::uint64_t rewards = 0;
    ok = ok && in.U(rewards, "the reward count");
    // A reward takes at least one byte. Steps of zero are allowed, so two rewards may share a
    // frame.
    if (ok && rewards > in.left()) ok = in.Fail("it ends inside the rewards");
    frame = 0;
    for (std::uint64_t k = 0; ok && k < rewards; ++k) {
        std::uint64_t step = 0;
        ok = in.U(step, "a reward");
        frame += ok ? step : 0;
        if (ok && (step > r.frames() || frame >= r.frames()))
            ok = in.Fail("a reward lies after the last frame");
        if (ok) r.rewards.push_back(static_cast<std::uint32_t>(frame));
    }
    ok = ok && in.U(u, "the attempt's first frame");
    if (ok && u >= r.frames()) ok = in.Fail("the attempt begins after the last frame");
    r.begins = static_cast<std::uint32_t>(u);
    ok = ok && in.U(u, "the count of earlier ends");
    if (ok && u > r.frames()) ok = in.Fail("the count of earlier ends is out of range");
    r.priorEnds = static_cast<std::uint32_t>(u);
    if (ok && (!in.U(u, "the outcome") || u > 1)) ok = in.Fail("the outcome is neither passed nor failed");
    r.passed = u == 1;
    ok = ok && signedIn("the food", 0, gamedata::kInt32Max, r.food);
    if (ok && in.left() != 0) ok = in.Fail("it has " + std::to_string(in.left()) + " bytes past its end");
    if (!ok) return {std::nullopt, in.error()};
    res.record = std::move(r);
    return res;
}

std::string Outcome(const ReplayRecord& r) {
    // Needs at least one frame, which Read ensures: the count is unsigned, and 1433 frames print
    // as "frame 1432".
    return std::string(r.passed ? "passed" : "failed") + ", food " + std::to_string(r.food) + ", frame " +
           std::to_string(r.frames() - 1);
}

}  // namespace replayfile
