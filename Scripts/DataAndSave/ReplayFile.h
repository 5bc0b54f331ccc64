#pragma once
// ReplayFile: one attempt of a level, as it needs to be played again, and its bytes.
//
// A record plays the visit to Play that held the attempt from the visit's start, so that a
// retry or a revive meets the world as the earlier attempts of its visit left it. It is its
// start (the random generator's seed and draws so far, the wall clock, what the level setup
// reads from the game state), the length of each frame, the touches as the game saw them
// (frame, phase, finger, exact world point), the frames the video rewards came in, which of the
// visit's attempts it is and how it ended. Nothing in it depends on the screen. The bytes:
// "CATREPLAY" and the format version, then unsigned LEB128 numbers (signed ones zigzagged),
// floats as their four IEEE bytes, frame lengths run-length coded in ticks of 1/7200 s,
// touches and rewards with their frame as the step from the previous one's.
//
// A replay comes from outside (a file, a shared link), so Read checks everything: the magic,
// the version (another one is refused naming both), every number within its range, touches in
// frame order within the attempt, no bytes left over, no more than kMaxBytes. Engine-free, for
// the fuzzer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ReplayTouch {
    std::uint32_t frame = 0;  // frames since the attempt began (0: its first frame)
    std::uint8_t phase = 0;   // 0 down, 1 move, 2 up
    std::uint8_t finger = 0;  // 0..kMaxFinger
    float x = 0, y = 0;       // world units
    bool operator==(const ReplayTouch&) const = default;
};

struct ReplayRecord {
    static constexpr std::uint32_t kFormatVersion = 2;
    static constexpr std::size_t kMaxBytes = 4u << 20;              // about three hours of busy fingers
    static constexpr std::uint32_t kMaxFrames = 60u * 60 * 60 * 4;  // four hours at 60 frames a second
    static constexpr std::uint64_t kMaxDraws = 200'000'000;  // draws replayed at start: well under a second
    static constexpr std::uint8_t kMaxFinger = 31;
    static constexpr float kMaxCoordinate = 1000;  // world units, as a script's
    static constexpr std::uint32_t kTicksPerSecond = 7200;

    std::uint32_t version = kFormatVersion;
    // The start.
    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    std::int64_t clockUtc = 0;     // seconds since 1970
    std::int32_t clockOffset = 0;  // local minus UTC, seconds
    std::int32_t level = 1;
    bool endless = false;
    std::int32_t fail = 0;
    float interval = 1.8f;  // the drop interval
    // The frames: each frame's length in ticks; touches in frame order.
    std::vector<std::uint32_t> frameTicks;
    std::vector<ReplayTouch> touches;
    // The frames in which a rewarded video's reward reached the game (it comes from outside:
    // the player watched a video), in order.
    std::vector<std::uint32_t> rewards;
    // The attempt within its visit: the frame it began in and how many ends of attempts (a
    // fail before a revive is one) came before its own.
    std::uint32_t begins = 0;
    std::uint32_t priorEnds = 0;
    // The end.
    bool passed = false;
    std::int32_t food = 0;

    std::uint32_t frames() const { return static_cast<std::uint32_t>(frameTicks.size()); }
    bool operator==(const ReplayRecord&) const = default;
};

namespace replayfile {

std::string Write(const ReplayRecord& r);

struct ReadResult {
    std::optional<ReplayRecord> record;
    std::string error;  // one line, when there is no record
};
ReadResult Read(std::string_view bytes);

// "passed, food 120, frame 1432": the outcome as the runner prints it.
std::string Outcome(const ReplayRecord& r);

}  // namespace replayfile
