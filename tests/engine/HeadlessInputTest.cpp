// Input through the headless host, pinned by the smallest cases that once went wrong.
//
// Touches a test feeds the headless host between two frames belong to the next frame: that
// frame sees a new finger as Began, a move as Moved, a lift as Ended, and the primary
// pointer's press and release. (They used to be retired by the host before the frame ran, so
// a test could never make a drag: every touch read Stationary and a lift was never seen.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {

// Writes down what Update sees of the input each frame: "<count>:<phase of touch 0>[+down][+up]".
class InputSeen : public eng::Behaviour {
    ENGINE_COMPONENT(InputSeen)
public:
    std::vector<std::string>* seen = nullptr;
    void Update() override {
        static const char* kPhase[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        const int n = eng::Input::touchCount();
        std::string s = std::to_string(n);
        if (n > 0) s += std::string(":") + kPhase[static_cast<int>(eng::Input::GetTouch(0).phase)];
        if (eng::Input::GetMouseButtonDown(0)) s += "+down";
        if (eng::Input::GetMouseButtonUp(0)) s += "+up";
        seen->push_back(s);
    }
};

struct InputScene {
    std::vector<std::string> seen;
    eng::HeadlessHost host;
    InputScene() {
        eng::SceneManager::Register("HeadlessInputScene", [this](eng::World& w) {
            auto& cam = w.CreateGameObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<eng::Camera>();
            w.CreateGameObject("Probe").AddComponent<InputSeen>().seen = &seen;
        });
        host.LoadScene("HeadlessInputScene");
        host.Step();
        seen.clear();
    }
};

}  // namespace

TEST(HeadlessInput, TouchesFedBetweenFramesReachTheNextFrameWithTheirPhase) {
    InputScene s;
    s.host.TouchDownWorld(0, {1, -1});
    s.host.Step();
    s.host.Step();
    s.host.TouchMoveWorld(0, {1, -2});
    s.host.Step();
    s.host.TouchUpWorld(0, {1, -2});
    s.host.Step();
    s.host.Step();
    EXPECT_EQ(s.seen,
              (std::vector<std::string>{"1:Began+down", "1:Stationary", "1:Moved", "1:Ended+up", "0"}));
}

TEST(HeadlessInput, ATapIsSeenDownInOneFrameAndUpInTheNext) {
    InputScene s;
    ASSERT_TRUE(s.host.Tap("Probe"));
    s.host.RunFrames(3);
    EXPECT_EQ(s.seen, (std::vector<std::string>{"1:Began+down", "1:Ended+up", "0"}));
}

TEST(HeadlessInput, ScriptedTouchesKeepTheirFrames) {
    InputScene s;
    const double t0 = s.host.hostTime(), f = s.host.frameLength();
    auto touch = [](double t, const char* phase, float y) {
        eng::ScriptAction a;
        a.t = t;
        a.kind = "touch";
        a.data = {{"touch", phase}, {"id", 0}, {"x", 1.0}, {"y", y}};
        return a;
    };
    s.host.Schedule({touch(t0, "down", -1), touch(t0 + f, "move", -2), touch(t0 + 2 * f, "up", -2)});
    s.host.RunFrames(4);
    EXPECT_EQ(s.seen, (std::vector<std::string>{"1:Began+down", "1:Moved", "1:Ended+up", "0"}));
}
