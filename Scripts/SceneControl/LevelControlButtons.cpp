// LevelControl: touch handling, the touch lock and the scene's buttons (back, pause, drop
// speed and the result panel's next, replay and revive).
#include <vector>

#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/EventHandler.h"
#include "Scripts/SceneControl/DropSpeed.h"
#include "Scripts/SceneControl/LevelControl.h"
#include "Scripts/SceneControl/ResultPanel.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

// Turns touches into button presses and tool touches. Each frame Update reads the fingers unless
// canTouch is off; HandleTouchAt finds the colliders under a finger and sends a lone finger's
// button to HandleButton and the children of toolParent to TouchTool. Pausing, changing speed,
// starting an attempt and asking for a revive take the lock, which keeps Update from reading
// touches until CanTouch lifts it.
void LevelControl::Lock() {
    canTouch = false;
    StartCoroutine(CanTouch(), "CanTouch");
}

eng::Routine LevelControl::CanTouch() {
    // Real time, because the pause button sets the time scale to 0: a wait in game time would not
    // end then, and the touch that resumes play would not be read.
    co_await eng::WaitForSecondsRealtime{0.2f};
    canTouch = true;
}

// An interval of 2.5 gives index 1 and the label 中速. With 2.0 and a scene label of 快速 the index is
// 0, so the next press goes to 2.5.
void LevelControl::LabelSpeedButton() {
    auto* c = interval.Get();
    auto* label = c ? c->gameObject().GetComponent<eng::TextLabel>() : nullptr;
    speed_ = DropSpeed::Of(intervalTime);
    if (!label) return;
    if (speed_)
        label->text = DropSpeed::kSpeeds[*speed_].label;
    else
        // An interval that is none of the three leaves the label as the scene drew it, and
        // the button steps on from the speed that label names.
        speed_ = DropSpeed::Labelled(label->text);
}

// Starts level as it stands, so a move to another level must be made before this call.
void LevelControl::StartNextAttempt(bool refood) {
    Lock();
    if (ResultPanel* panel = Panel()) panel->Close();
    BeginNewLevel(level, refood);
}

void LevelControl::Update() {
    // Ahead of the lock check, so that frames with touches locked are noted as well.
    attempt_.NoteFrame();
    if (!canTouch) return;
    const int n = eng::Input::touchCount();
    if (n == 1) {
        HandleTouchAt(eng::Input::GetTouch(0), true);
    } else if (n > 1) {
        // Several fingers work the tools only; touches read once, before any handling.
        std::vector<eng::Touch> at;
        for (int k = 0; k < n; ++k) at.push_back(eng::Input::GetTouch(k));
        for (const auto& t : at) HandleTouchAt(t, false);
    }
}

void LevelControl::HandleTouchAt(const eng::Touch& touch, bool single) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || !eng::PhysicsWorld::HasCurrent()) return;
    const eng::Vector3 w = cam->TouchToWorldPoint(touch);
    const auto hits = eng::Physics2D::OverlapPointAll(eng::Vector2{w.x, w.y});
    for (const auto& h : hits) {
        eng::Collider2D* c = h.Get();
        // Handling an earlier hit may have destroyed this one, so each is looked up just before
        // use.
        if (!c) continue;
        if (single && (c == back.Get() || c == stop.Get() || c == interval.Get() || c == haode.Get() ||
                       c == replay.Get() || c == reborn.Get() || c == share.Get())) {
            HandleButton(*c);
            continue;
        }
        eng::Transform* parent = c->gameObject().transform().parent();
        eng::GameObject* tp = toolParent.Get();
        if (tp && parent == &tp->transform()) TouchTool(c->gameObject());
    }
}

void LevelControl::HandleButton(eng::Collider2D& c) {
    if (&c == back.Get()) {
        // Leaving while paused would otherwise carry the stopped time into the next scene.
        eng::Time::SetTimeScale(1);
        // A scene load still under way only needs its activation released; otherwise Start is
        // loaded here.
        if (async && !async->isDone())
            async->allowSceneActivation = true;
        else
            eng::SceneManager::LoadScene("Start");
        return;
    }
    if (&c == stop.Get()) {
        Lock();
        auto* label = c.gameObject().GetComponent<eng::TextLabel>();
        if (eng::Time::timeScale() == 1) {
            eng::Time::SetTimeScale(0);
            if (label) label->text = "继续";
        } else {
            eng::Time::SetTimeScale(1);
            if (label) label->text = "暂停";
        }
        return;
    }
    if (&c == interval.Get()) {
        Lock();
        auto* label = c.gameObject().GetComponent<eng::TextLabel>();
        if (!label || !speed_) return;
        // Wraps around: from index 2, (2 + 1) % 3 gives 0, which is 1.8 seconds.
        speed_ = DropSpeed::Next(*speed_);
        const DropSpeed& next = DropSpeed::kSpeeds[*speed_];
        intervalTime = next.seconds;
        // Stored before the save; Start reads the interval back from here.
        if (auto* gm = gameManager.Get()) gm->interval = next.seconds;
        SaveGame();
        label->text = next.label;
        return;
    }
    if (&c == share.Get()) {
        attempt_.ShareLast();
        return;
    }
    if (&c == haode.Get() || &c == replay.Get()) {
        modeFrontFood = 0;
        StartNextAttempt(false);
        return;
    }
    if (&c == reborn.Get()) {
        // Set before the request goes out, so that even an answer raised during the call finds it.
        rebornAsked = true;
        EventHandler::CallPlayAdn(2);
        Lock();
    }
}

// Showing waits in real time and also lifts the touch lock; hiding waits in game time, so a pause
// prolongs it. The object is looked up after the wait because it may be gone by then.
eng::Routine LevelControl::SetActiveTrueOrFalse(eng::Ref<eng::GameObject> g, bool b, float f) {
    if (b) {
        co_await eng::WaitForSecondsRealtime{f};
        canTouch = true;
        if (eng::GameObject* o = g.Get()) o->SetActive(true);
    } else {
        co_await eng::WaitForSeconds{f};
        if (eng::GameObject* o = g.Get()) o->SetActive(false);
    }
}
