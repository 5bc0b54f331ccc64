#pragma once
// ResultPanel: the sheet that ends an attempt (the level controller's `semi`). It shows one of
// three faces: a pass (heading, the level's reward picture with its clip, what the pass
// unlocked), a failure in the normal mode (the failure picture and a word of encouragement) or
// the end of an endless run (the run's score and the best). The controller decides what is
// said and when the buttons come; the panel only knows its parts.
//
// The parts are the panel's six children, in this order in the scene data: the pass heading,
// the reward picture (a sprite renderer and a clip player), the text, the pass buttons, the
// failure buttons and the endless score. The controller attaches the panel to `semi` when the
// scene data has not, and BindChildren names any part not set by the scene data from that order.
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ResultPanel : public eng::Behaviour {
    ENGINE_COMPONENT(ResultPanel)
public:
    eng::Ref<eng::GameObject> passHead;      // "过关啦！": shown after a pass, hidden otherwise
    eng::Ref<eng::GameObject> picture;       // the reward picture
    eng::Ref<eng::GameObject> notice;        // a text label: what the pass unlocked, or encouragement
    eng::Ref<eng::GameObject> passButtons;   // the next-level button
    eng::Ref<eng::GameObject> failButtons;   // replay and revive
    eng::Ref<eng::GameObject> endlessScore;  // a text label: the run's score and the best
    void ForEachRef(eng::RefVisitor& v) override { v(passHead, picture, notice, passButtons, failButtons, endlessScore); }

    void BindChildren();

    // The sheet shows, its parts as they were left.
    void Open();
    bool IsOpen() const;
    // A pass: the heading, the reward picture (its sprite and clip where given), the notice.
    void ShowPass(const std::optional<std::string>& sprite, const eng::SpriteClip* clip,
                  const std::string& text);
    // A failure in the normal mode: no heading; the failure picture, the encouragement.
    void ShowFailure(const eng::SpriteClip* clip, const std::optional<std::string>& sprite,
                     const std::string& text);
    // The end of an endless run: neither heading nor notice; the score text.
    void ShowEndlessScore(const std::string& text);
    // Hidden for the next attempt: the sheet, the picture and both button groups.
    void Close();

private:
    static void SetActive(const eng::Ref<eng::GameObject>& g, bool on);
    static void SetText(const eng::Ref<eng::GameObject>& g, const std::string& text);
};
