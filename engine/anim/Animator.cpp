/*
 * Turns elapsed time into a sprite name or a scale on the owning object. An Animator advances its
 * state's clock in LateUpdate, lets transitions move it on, then shows the frame of the state it
 * ends in; a ClipPlayer runs one clip and stops at its end unless the clip loops. Both pick frames
 * through FrameAt and hand them to ShowFrame. Parameters and triggers take effect at the next
 * LateUpdate, while Play shows its first frame at once.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"

namespace eng {

namespace {
// Every frame of every playing clip: the name is handed on, not copied, and written only where
// it changes.
void ShowFrame(GameObject& g, const std::string& frame) {
    if (frame.empty()) return;
    if (auto* sr = g.GetComponent<SpriteRenderer>(); sr && sr->sprite != frame) sr->sprite = frame;
    if (auto* im = g.GetComponent<UIImage>(); im && im->sprite != frame) im->sprite = frame;
}
// Returns a reference, so the empty result is a static that outlives the call. With 3 frames of
// 0.25 s, t = 0.8 gives index 3: a loop wraps to frame 0, a single run holds frame 2. A frameTime
// of zero stays on the first frame.
const std::string& FrameAt(const std::vector<std::string>& frames, float frameTime, float t, bool loop) {
    static const std::string kNone;
    if (frames.empty()) return kNone;
    size_t n = frames.size();
    size_t i = frameTime > 0 ? static_cast<size_t>(t / frameTime) : 0;
    i = loop ? i % n : (i >= n ? n - 1 : i);
    return frames[i];
}
}  // namespace

void Animator::SetBool(const std::string& n, bool v) { bools_[n] = v; }
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
void Animator::SetTrigger(const std::string& n) { triggers_[n] = true; }
void Animator::ResetTrigger(const std::string& n) { triggers_.erase(n); }

const AnimState* Animator::Find(const std::string& n) const {
    for (auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

void Animator::Play(const std::string& state) {
    if (!Find(state)) return;
    current_ = state;
    stateTime_ = 0;
    Apply();
}

// A state chosen by Play before Awake is kept; the default, or else the first state, fills in only
// when there is none.
void Animator::Awake() {
    if (current_.empty()) {
        current_ = defaultState.empty() && !states.empty() ? states.front().name : defaultState;
        stateTime_ = 0;
        Apply();
    }
}

void Animator::Evaluate() {
    // At most a few hops per frame, so that a cycle of transitions cannot hang the frame.
    for (int hop = 0; hop < 4; ++hop) {
        const AnimState* cur = Find(current_);
        bool moved = false;
        for (auto& tr : transitions) {
            if (tr.from != "*" && tr.from != current_) continue;
            // Without this, a "*" transition whose condition stays true would restart its own
            // target on every hop and hold it at its first frame.
            if (tr.to == current_ && tr.from == "*") continue;
            bool fire = false;
            switch (tr.when) {
                case AnimTransition::When::BoolTrue:
                    fire = GetBool(tr.parameter);
                    break;
                case AnimTransition::When::BoolFalse:
                    fire = !GetBool(tr.parameter);
                    break;
                case AnimTransition::When::Trigger:
                    fire = triggers_.count(tr.parameter) > 0;
                    // The trigger is used up here, so one SetTrigger cannot fire again on a later
                    // hop. One that no transition tests stays set until ResetTrigger.
                    if (fire) triggers_.erase(tr.parameter);
                    break;
                case AnimTransition::When::Finished:
                    fire = cur && !cur->loop && stateTime_ >= cur->length();
                    break;
            }
            if (fire && Find(tr.to)) {
                current_ = tr.to;
                stateTime_ = 0;
                moved = true;
                break;
            }
        }
        if (!moved) return;
    }
}

void Animator::LateUpdate() {
    stateTime_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Evaluate();
    Apply();
}

void Animator::Apply() {
    const AnimState* s = Find(current_);
    if (!s) return;
    ShowFrame(gameObject(), FrameAt(s->frames, s->frameTime, stateTime_, s->loop));
}

const SpriteClip* ClipPlayer::Current() const {
    for (auto& c : clips)
        if (c.name == clip_) return &c;
    return nullptr;
}

void ClipPlayer::Play(const std::string& clip) {
    clip_ = clip.empty() ? defaultClip : clip;
    time_ = 0;
    playing_ = true;
    // Scale keys are relative to the object's own scale, taken once so that replays do not
    // compound.
    if (!haveBaseScale_) {
        baseScale_ = transform().localScale();
        haveBaseScale_ = true;
    }
    Apply();
}

void ClipPlayer::OnEnable() {
    if (playAutomatically) Play();
}

void ClipPlayer::LateUpdate() {
    if (!playing_) return;
    time_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const SpriteClip* c = Current();
    if (c && !c->loop && time_ >= c->length()) {
        // Pinned to the end so that the Apply below still shows the last frame and the last scale
        // key.
        time_ = c->length();
        playing_ = false;
    }
    Apply();
}

void ClipPlayer::Apply() {
    const SpriteClip* c = Current();
    if (!c) return;
    ShowFrame(gameObject(), FrameAt(c->frames, c->frameTime, time_, c->loop));
    if (c->scaleKeys.empty() || c->frameTime <= 0) return;
    float t = time_ / c->frameTime;
    const float last = static_cast<float>(c->scaleKeys.size() - 1);
    // A looping clip wraps at its last key, so the last and first keys fall on the same moment.
    if (c->loop && last > 0) t = Mathf::Repeat(t, last);
    t = Mathf::Clamp(t, 0, last);
    const size_t i = static_cast<size_t>(t);
    const float k0 = c->scaleKeys[i];
    const float k1 = c->scaleKeys[std::min(i + 1, c->scaleKeys.size() - 1)];
    // With keys {0.3, 1.15, 1} and frameTime 0.1, time 0.05 gives t = 0.5 and a factor of 0.725.
    const float k = k0 + (k1 - k0) * (t - static_cast<float>(i));
    transform().SetLocalScale({baseScale_.x * k, baseScale_.y * k, baseScale_.z});
}

}  // namespace eng
