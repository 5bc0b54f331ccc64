#pragma once
// AttemptRecorder: writes down every attempt of a level as it is played (ReplayFile), and keeps
// it in the data folder when it ends (ReplayStore). The level controller owns one and tells it
// when an attempt begins and ends; every frame between, it notes the frame's length and the
// touches the frame saw, as world points.
//
// Playing one back is the same road the other way: PlayFrom makes the next attempt begin from
// the record's start (the random sequence's place, the level state), and a host feeds the
// record's frames and touches; the finished hook hears how the new attempt ended.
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

    // At an attempt's start, before its setup draws anything.
    void Begin(const Start& s);
    // Once in every frame of the attempt (a second call in one frame does nothing).
    void NoteFrame();
    // At its end: notes the frame it ended in, keeps it, tells the hook.
    void Finish(bool passed, std::int32_t food);
    bool recording() const { return record_.has_value(); }
    // Offers the last finished attempt to the platform's sharing (eng::Share), if any.
    void ShareLast() const;

private:
    std::optional<ReplayRecord> record_;
    std::string lastBytes_;  // the last finished attempt, written
    unsigned long long lastFrame_ = 0;
};
