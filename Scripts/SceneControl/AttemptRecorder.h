#pragma once
// AttemptRecorder: writes down every attempt of a level as it is played (ReplayFile), and keeps
// it in the data folder when it ends (ReplayStore). The level controller owns one (one for each
// visit to Play) and tells it when an attempt begins, ends or is revived, and when a video's
// reward arrives; from the visit's first attempt on, every frame, it notes the frame's length
// and the touches the frame saw, as world points. A record holds the visit up to its attempt's
// end: a retry or a revive plays in a world (physics included) that its visit's earlier
// attempts shaped, and only the visit played again from its start rebuilds that world.
//
// Playing one back is the same road the other way: PlayFrom makes the visit's first attempt
// begin from the record's start (the random sequence's place, the level state), a host feeds
// the record's frames and touches, the recorder raises the record's rewards in their frames
// (and keeps back any other); the finished hook hears how the recorded attempt ended.
#include <functional>
#include <optional>

#include "Scripts/DataAndSave/ReplayFile.h"

class AttemptRecorder {
public:
    struct Start {
        std::int32_t level = 1;
        bool endless = false;
        std::int32_t fail = 0;
        float interval = 1.8f;
    };
    // The level state of a record to be played back, once, by the next attempt (else none).
    static const ReplayRecord* Pending();
    static void PlayFrom(const ReplayRecord& r);
    static void SetFinishedHook(std::function<void(const ReplayRecord&)> hook);
    // While a record plays: rewards come from it, not from the ad platform.
    static bool Replaying();
    // Once in every frame, where the platform's callbacks are delivered: whether the record
    // has a reward for this frame.
    static bool ReplayedRewardDue();

    AttemptRecorder() = default;
    ~AttemptRecorder();  // a visit left while its record plays ends the playing

    // At an attempt's start, before its setup draws anything.
    void Begin(const Start& s);
    // Once in every frame of the attempt (a second call in one frame does nothing).
    void NoteFrame();
    // At its end: notes the frame it ended in, keeps it, tells the hook.
    void Finish(bool passed, std::int32_t food);
    // A revive: the attempt that ended goes on, to end again.
    void Continue();
    // A rewarded video's reward reached the game in this frame.
    void NoteReward();
    bool recording() const { return inAttempt_; }
    // Offers the last finished attempt to the platform's sharing (eng::Share), if any.
    void ShareLast() const;

private:
    std::uint32_t FrameIndex() const;  // this frame, counted from the visit's first

    std::optional<ReplayRecord> record_;  // the visit so far
    bool inAttempt_ = false;
    std::uint32_t begins_ = 0;
    std::uint32_t ends_ = 0;
    unsigned long long startFrame_ = 0;
    bool playing_ = false;   // this visit plays a record
    std::string lastBytes_;  // the last finished attempt, written
    unsigned long long lastFrame_ = 0;
};
