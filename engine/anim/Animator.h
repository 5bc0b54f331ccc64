#pragma once
// Animator: a small state machine over sprite frames, driven by boolean parameters and
// triggers. The current state of layer 0 can be asked by name. Each state shows its frames
// on the object's SpriteRenderer or UIImage.
#include <map>
#include <string>
#include <vector>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct AnimState {
    std::string name;
    std::vector<std::string> frames;  // sprite paths; empty leaves the sprite alone
    float frameTime = 0.1f;
    bool loop = true;
    float length() const { return frameTime * static_cast<float>(frames.empty() ? 1 : frames.size()); }
};

struct AnimTransition {
    std::string from;  // "*" from any state
    std::string to;
    enum class When { BoolTrue, BoolFalse, Trigger, Finished } when = When::Trigger;
    std::string parameter;
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;
    bool unscaledTime = false;

    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    const std::string& currentStateName() const { return current_; }
    // The name test of the current state of a layer (only layer 0 exists).
    bool IsInState(const std::string& name, int layer = 0) const { return layer == 0 && current_ == name; }
    float stateTime() const { return stateTime_; }
    void Play(const std::string& state);

    void Awake() override;
    void LateUpdate() override;

private:
    const AnimState* Find(const std::string& n) const;
    void Evaluate();
    void Apply();
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::string current_;
    float stateTime_ = 0;
};

// ClipPlayer: plays one clip, the given one or the default, once or looping. A clip shows sprite
// frames, or moves its object's scale through keys (relative to the scale it had when the clip
// started), or both; frames and keys are spaced frameTime apart and scale keys are blended.
struct SpriteClip {
    std::string name;
    std::vector<std::string> frames;
    float frameTime = 0.1f;
    bool loop = false;
    std::vector<float> scaleKeys;  // e.g. {0.3, 1.15, 1}: a pop
    float length() const {
        size_t steps = std::max(frames.size(), scaleKeys.empty() ? size_t{0} : scaleKeys.size() - 1);
        return frameTime * static_cast<float>(steps);
    }
};

class ClipPlayer : public Component {
    ENGINE_COMPONENT(ClipPlayer)
public:
    std::vector<SpriteClip> clips;
    std::string defaultClip;
    bool playAutomatically = true;
    bool unscaledTime = false;

    void Play(const std::string& clip = {});
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    const std::string& currentClip() const { return clip_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply();
    const SpriteClip* Current() const;
    std::string clip_;
    float time_ = 0;
    bool playing_ = false;
    bool haveBaseScale_ = false;
    Vector3 baseScale_{1, 1, 1};
};

}  // namespace eng
