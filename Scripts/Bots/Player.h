#pragma once
// Player: a scripted player of the Play scene. Each frame it looks at the field (FieldView)
// and answers with finger actions in world coordinates, as a finger on the phone would: down,
// move, up. It reads nothing a person could not see and touches nothing a person could not
// touch. The balance tool and the tests drive these players on the headless host.
//
//   idle     never touches the screen: the plank only rocks by itself
//   tilt     tilts the plank so that the falling cat lands towards a resting cat of its own
//            kind, levels it otherwise, and tips the heap's top off when it nears the zone
//   planner  looks every third frame: picks the tilt that brings the falling piece to the
//            best mate (a resting pair first) and keeps rolling it there after it lands,
//            raises an end that a cat nears so the heap stays whole and low, spills what
//            cannot match, and uses the tools when they are offered
//   human    plays like a person: the planner's judgement, but it looks at the screen only a
//            few times a second, acts on each look a reaction time later, slides its finger
//            no faster than a hand does and misses its aim by a little, both on the plank and
//            on the tools; what is off the screen or under the fog it cannot see
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Bots/FieldView.h"
#include "engine/core/Math.h"

struct FingerAction {
    enum Kind { Down, Move, Up } kind;
    int finger = 0;
    eng::Vector2 world;
};

// How the human player's eye and hand work. The defaults are an ordinary player's: four looks
// a second, a quarter of a second from seeing to moving, a steady slide of the finger about a
// field's width a second, and a touch that lands within a finger's width of its aim.
struct HumanSettings {
    double looksPerSecond = 4;
    double delaySeconds = 0.25;
    float fingerSpeed = 12;  // world units a second (the field is 12.4 wide)
    float aimError = 0.3f;   // world units, the spread of where a touch lands around its aim
};

struct PlayerOptions {
    HumanSettings human;
    // Seeds the human's own aim errors, apart from the game's random sequence, which the
    // player must not draw from: a sweep stays repeatable and the drops stay the game's.
    uint64_t seed = 1;
};

class Player {
public:
    virtual ~Player() = default;
    virtual const char* Name() const = 0;
    // Called once a frame, before the frame runs, with what the screen shows now.
    virtual void Act(const FieldView& view, std::vector<FingerAction>& out) = 0;

    // "idle", "tilt", "planner" or "human"; nullptr for any other name.
    static std::unique_ptr<Player> Make(const std::string& name, const PlayerOptions& options = {});
    static const std::vector<std::string>& Names();
};

// The finger that works the plank: it presses low on the right of the pivot and slides up or
// down so that the plank turns towards a wanted angle, a capped step per frame, and presses
// again when it runs out of screen.
class PlankFinger {
public:
    // Steers towards want degrees (counter-clockwise positive), at most maxStep degrees a frame.
    void Towards(float want, float now, std::vector<FingerAction>& out);
    float maxStep = 4;  // the plank's own limit with few pieces on it
    void Lift(std::vector<FingerAction>& out);
    bool down() const { return down_; }

private:
    static constexpr float kX = 3.5f;
    bool down_ = false;
    float y_ = -2;
};
