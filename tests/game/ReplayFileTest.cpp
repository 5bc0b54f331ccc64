// Replay records: what is written reads back the same, the store keeps what it promises, and
// no damaged, cut, overlong or hostile record gets through, each refused with its own line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Scripts/DataAndSave/ReplayFile.h"
#include "Scripts/DataAndSave/ReplayStore.h"
#include "engine/platform/Application.h"

namespace {

// A legal record of 900 frames, numbered 0 to 899, that the tests below bend one field at a time.
// Its last touch sits on frame 899, so moving it by one is already too late.
ReplayRecord Sample() {
    ReplayRecord r;
    r.seed = 0xfeedfacecafebeefULL;
    r.draws = 1234;
    r.clockUtc = 1767268800;
    r.clockOffset = 8 * 3600;
    r.level = 30;
    r.fail = 4;
    r.interval = 1.2f;
    r.frameTicks = std::vector<std::uint32_t>(900, 120);
    // One uneven frame splits the steady run in three: ten of 120, one of 241, then 889 of 120.
    r.frameTicks[10] = 241;
    r.touches = {{3, 0, 0, 3.5f, -2.0f},
                 {4, 1, 0, 3.5f, -1.88f},
                 {9, 2, 0, 3.5f, -1.2f},
                 {9, 0, 9, -0.1f, 0.3f},
                 {899, 2, 9, -0.1f, 0.3f}};
    // The third attempt of its visit, after a fail and a revive (the video's reward in 500).
    r.rewards = {500, 500, 640};
    r.begins = 420;
    r.priorEnds = 2;
    r.passed = true;
    r.food = 12610;
    return r;
}

// Takes the bytes by value, so the caller's good record stays as it was; the position must lie
// inside the string.
std::string With(std::string bytes, std::size_t at, char c) {
    bytes[at] = c;
    return bytes;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    for (bool endless : {false, true}) {
        ReplayRecord r = Sample();
        r.endless = endless;
        const std::string bytes = replayfile::Write(r);
        const auto back = replayfile::Read(bytes);
        ASSERT_TRUE(back.record) << back.error;
        EXPECT_EQ(*back.record, r);
        EXPECT_EQ(replayfile::Outcome(*back.record), "passed, food 12610, frame 899");
    }
    // A steady frame rate costs a few bytes, however long the attempt.
    ReplayRecord idle = Sample();
    // Touches would add bytes of their own. Without them, 3600 equal frames fit under 60 bytes
    // only if a run is stored as a count; even one byte a frame would take 3600.
    idle.touches.clear();
    idle.frameTicks.assign(3600, 120);
    EXPECT_LT(replayfile::Write(idle).size(), 60u);
}

TEST(ReplayFileTest, DamagedRecordsAreRefusedWithTheirReason) {
    const std::string good = replayfile::Write(Sample());
    ReplayRecord far = Sample();
    far.touches[1].x = 1e6f;
    ReplayRecord nan = Sample();
    // NaN compares false with everything, so a check for "below the minimum or above the maximum"
    // alone would let it pass.
    nan.touches[0].y = std::nanf("");
    ReplayRecord late = Sample();
    // Frame 900 is the first one that does not exist; the late reward and the late beginning below
    // use the same number.
    late.touches.back().frame = 900;
    ReplayRecord draws = Sample();
    draws.draws = ReplayRecord::kMaxDraws + 1;
    ReplayRecord level = Sample();
    level.level = 0;
    ReplayRecord interval = Sample();
    interval.interval = -1;
    ReplayRecord noFrames = Sample();
    noFrames.frameTicks.clear();
    // With no frames every touch would be too late as well, so they go. The sample's rewards stay,
    // which means the missing frames have to be reported before the rewards are checked.
    noFrames.touches.clear();
    ReplayRecord v3 = Sample();
    v3.version = 3;
    ReplayRecord lateReward = Sample();
    lateReward.rewards.back() = 900;
    ReplayRecord lateBegin = Sample();
    lateBegin.begins = 900;
    ReplayRecord ends = Sample();
    ends.priorEnds = 901;
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "it is not a replay"},
        {"another file", "{\"level\": 3}", "it is not a replay"},
        {"another version", replayfile::Write(v3),
         "it has replay format version 3, this build plays version 2"},
        {"cut after the magic", good.substr(0, 9), "it ends inside the format version"},
        {"cut in the touches", good.substr(0, good.size() - 12), "it ends inside"},
        {"a byte past the end", good + "x", "it has 1 bytes past its end"},
        {"too long", std::string(ReplayRecord::kMaxBytes + 1, 'C'), "it is longer than"},
        {"touch far away", replayfile::Write(far), "a touch lies outside the world"},
        {"touch not a number", replayfile::Write(nan), "a touch lies outside the world"},
        {"touch after the end", replayfile::Write(late), "a touch lies after the last frame"},
        {"draws beyond reach", replayfile::Write(draws), "the draw count is out of range"},
        {"level 0", replayfile::Write(level), "the level 0 is out of range"},
        {"negative interval", replayfile::Write(interval), "the drop interval is out of range"},
        {"no frames", replayfile::Write(noFrames), "it has no frames"},
        {"reward after the end", replayfile::Write(lateReward), "a reward lies after the last frame"},
        {"attempt after the end", replayfile::Write(lateBegin), "the attempt begins after the last frame"},
        {"more ends than frames", replayfile::Write(ends), "the count of earlier ends is out of range"},
        {"version too large", std::string("CATREPLAY") + std::string(10, '\xff') + "\x01",
         "the format version is too large"},
    };
    // The expected text need only occur somewhere in the error. The overlong case also lacks the
    // magic, so it gets its message only if the length is checked first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = replayfile::Read(c.bytes);
        EXPECT_FALSE(r.record);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    // Every cut of a good record, and every byte of it changed, gives a record or a reason.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Runs from the empty string to one byte short of the whole; even that last byte is
        // required.
        const auto cut = replayfile::Read(good.substr(0, n));
        EXPECT_FALSE(cut.record);
        EXPECT_FALSE(cut.error.empty());
        for (char c : {'\x00', '\x7f', '\xff'}) {
            const auto r = replayfile::Read(With(good, n, c));
            // A changed byte may still spell a legal record, so either result is fine; a refusal
            // without a reason is not.
            EXPECT_TRUE(r.record || !r.error.empty());
        }
    }
}

TEST(ReplayFileTest, HostileCountsAskForNothingBig) {
    // A header that announces 2^60 frame runs or touches in a handful of bytes.
    for (const char* count : {"\xff\xff\xff\xff\xff\xff\xff\xff\x0f", "\x80\x80\x80\x80\x01"}) {
        // magic, version 2, seed 1, no draws, clock 0, offset 0, level 1, normal, fail 0
        std::string hostile = std::string("CATREPLAY\x02\x01\x00\x00\x00\x02\x00\x00", 17) +
                              std::string("\x9a\x99\x99\x3f", 4) + count;
        // The header holds zero bytes, hence its explicit length of 17; a plain literal would end
        // at the first of them. Nothing follows the count, so the reader must run out of bytes in
        // the frames, with all before it accepted.
        const auto r = replayfile::Read(hostile);
        EXPECT_FALSE(r.record);
        EXPECT_NE(r.error.find("it ends inside the frames"), std::string::npos) << r.error;
    }
}

TEST(ReplayFileTest, TheStoreKeepsTheLastTwentyAndTheBestEndlessRun) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("replay-store-" + std::to_string(::getpid()));
    // A process number can come round again, and a failed ASSERT returns before the clean-up at
    // the end, so an old folder may still be here.
    fs::remove_all(dir);
    eng::Application::SetPersistentDataPath(dir.string());
    ReplayRecord r = Sample();
    r.endless = true;
    // The best run stands in the middle, so keeping simply the first or the last one would fail.
    for (int food : {300, 900, 500}) {
        r.food = food;
        replaystore::Keep(r);
    }
    r.endless = false;
    std::string last;
    // The three endless runs took numbers too: 25 records, 0 to 24. The newest twenty are 5 to 24,
    // which makes 4 the last one dropped.
    for (int k = 0; k < 22; ++k) last = replaystore::Keep(r);
    int attempts = 0;
    // Counts by the name's beginning, so the best endless run in the same folder is left out.
    for (const auto& e : fs::directory_iterator(dir / "Replays"))
        attempts += e.path().filename().string().rfind("attempt-", 0) == 0;
    EXPECT_EQ(attempts, replaystore::kKept);
    EXPECT_EQ(fs::path(last).filename(), "attempt-00000024.replay");
    EXPECT_FALSE(fs::exists(dir / "Replays/attempt-00000004.replay"));
    std::ifstream best(dir / "Replays/best-endless.replay", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(best)), {});
    ASSERT_TRUE(replayfile::Read(bytes).record);
    EXPECT_EQ(replayfile::Read(bytes).record->food, 900);
    EXPECT_FALSE(fs::exists(dir / "Save"));  // the save is none of its business
    fs::remove_all(dir);
}

}  // namespace
