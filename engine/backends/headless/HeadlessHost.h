#pragma once
// HeadlessHost: runs the real frame loop on a simulated clock with scripted input and draws
// nothing. Tests and the runner play whole scenes with it, fast and the same way every time
// for the same seed. Frames last 1 / Application::targetFrameRate() seconds of host time.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/backends/headless/ScriptPlayer.h"
#include "engine/core/Math.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Screen.h"

namespace eng {

class HeadlessHost {
public:
    struct Options {
        uint64_t seed = 1;
        int screenWidth = 630;  // the design's shape (1260 x 2844), at half its size
        int screenHeight = 1422;
        SafeInsets safeArea{};  // what a notch or a home indicator covers, in pixels
        // The wall clock of the run: pinned, advancing with host time, so runs repeat.
        int64_t clockUtc = 1767268800;  // 2026-01-01 12:00:00 UTC
        int clockOffset = 0;            // local time minus UTC, seconds
        // Every this many frames a "pieces" trace line (0: none; see ScriptPlayer::TracePieces).
        int tracePieces = 0;
    };
    HeadlessHost();
    explicit HeadlessHost(const Options& o);
    ~HeadlessHost();

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    double hostTime() const { return hostTime_; }
    double frameLength() const;

    void LoadScene(const std::string& name);  // builds it now, as the first scene
    void Step();                              // one frame
    void RunFrames(int n);
    void RunSeconds(double seconds);
    // Runs until pred() holds (checked after each frame) or maxSeconds passed; true if it held.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);
    void Quit();  // OnApplicationQuit and teardown

    // Scripted input, at once (for tests) or at host times (the runner's script). Input fed
    // between two Steps is what the next frame sees, with its phase (Began, Moved, Ended).
    void TouchDownWorld(int id, Vector2 world);
    void TouchMoveWorld(int id, Vector2 world);
    void TouchUpWorld(int id, Vector2 world);
    void TouchDownScreen(int id, Vector2 screen);
    void TouchMoveScreen(int id, Vector2 screen);
    void TouchUpScreen(int id, Vector2 screen);
    // A one-frame touch on the centre of the named object's UI rectangle or collider.
    bool Tap(const std::string& objectName);
    void PressBack();
    GameObject* Spawn(const std::string& templateName, Vector2 at);
    void Schedule(std::vector<ScriptAction> actions);
    // The lengths of the next frames, in seconds, when they are not all one frame (a replay of
    // frames a real clock timed); the frames after them last frameLength().
    void SetFrameLengths(std::vector<double> lengths) {
        frameLengths_ = std::move(lengths);
        steps_ = 0;
    }

    // What the game registers with ScriptHooks (spawn parent, action kinds) the player reads.
    static std::vector<std::string> ExtraActionKinds() { return ScriptPlayer::ExtraActionKinds(); }

    Vector2 WorldToScreen(Vector2 w) const { return ScriptPlayer::WorldToScreen(w); }

private:
    std::unique_ptr<Engine> engine_;
    Options opt_;
    double hostTime_ = 0;
    std::vector<double> frameLengths_;
    std::size_t steps_ = 0;
    ScriptPlayer script_;
};

}  // namespace eng
