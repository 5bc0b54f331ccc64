// LevelControl: touch handling, the touch lock, the tools' dispatch and the catnip shuffle.
#include <vector>

#include "DataAndSave/GameManager.h"
#include "EventHandler.h"
#include "MusicAndSound/SoundManager.h"
#include "PlayPart/RandomlyFly.h"
#include "SceneControl/LevelControl.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

// Handles all touch input of the level scene, from the raw finger position to the action of a
// button or tool. Update reads the touches while canTouch is set, HandleTouchAt finds the
// colliders under each, and HandleButton or TouchTool acts on them. Lock and CanTouch form a
// 0.2-second gate that keeps one press from firing on successive frames. Tools are told apart by
// their full object names, and their longer effects run on in the DealTool and ChangeAllCats
// coroutines.
void LevelControl::Lock() {
    canTouch = false;
    StartCoroutine(CanTouch(), "CanTouch");
}

// Must not depend on the time scale: the stop button locks touch and then sets the scale to 0, and
// the next press has to get through to resume play.
eng::Routine LevelControl::CanTouch() {
    co_await eng::WaitForSecondsRealtime{0.2f};
    canTouch = true;
}

void LevelControl::Update() {
    if (!canTouch) return;
    const int n = eng::Input::touchCount();
    if (n == 1) {
        HandleTouchAt(eng::Input::GetTouch(0).position, true);
    } else if (n > 1) {
        // Several fingers work the tools only; touches read once, before any handling.
        std::vector<eng::Vector2> at;
        for (int k = 0; k < n; ++k) at.push_back(eng::Input::GetTouch(k).position);
        // canTouch is tested only at the top of Update, so a tool that locks touch here does not
        // hold back the remaining fingers of the same frame.
        for (auto p : at) HandleTouchAt(p, false);
    }
}

// Does nothing without a main camera or a physics world. One point can hit several overlapping
// colliders, and each hit is handled in turn.
void LevelControl::HandleTouchAt(eng::Vector2 screen, bool single) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || !eng::PhysicsWorld::HasCurrent()) return;
    const eng::Vector3 w = cam->ScreenToWorldPoint(eng::Vector3{screen.x, screen.y, 0});
    const auto hits = eng::Physics2D::OverlapPointAll(eng::Vector2{w.x, w.y});
    for (const auto& h : hits) {
        eng::Collider2D* c = h.Get();
        if (!c) continue;
        // Buttons respond to a lone finger only; with several fingers down a hit goes straight to
        // the tool test below.
        if (single && (c == back.Get() || c == stop.Get() || c == interval.Get() || c == haode.Get() ||
                       c == replay.Get() || c == reborn.Get())) {
            HandleButton(*c);
            continue;
        }
        eng::Transform* parent = c->gameObject().transform().parent();
        eng::GameObject* tp = toolParent.Get();
        // Being a direct child of toolParent is what marks an object as a tool; its name matters
        // only later, in TouchTool.
        if (tp && parent == &tp->transform()) TouchTool(c->gameObject());
    }
}

void LevelControl::HandleButton(eng::Collider2D& c) {
    if (&c == back.Get()) {
        // The time scale is global, so leaving while paused would otherwise freeze the scene that
        // follows.
        eng::Time::SetTimeScale(1);
        // async stays null until LoadStartScene has run; from then on the preloaded scene only
        // waits for permission to activate.
        if (async && !async->isDone())
            async->allowSceneActivation = true;
        else
            eng::SceneManager::LoadScene("Start");
        return;
    }
    if (&c == stop.Get()) {
        Lock();
        auto* label = c.gameObject().GetComponent<eng::TextLabel>();
        // The time scale itself is the pause state, with no separate flag; the label shows what
        // the next press will do.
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
        if (!label) return;
        float next;
        std::string text;
        // The label's text is the current state, and each press moves it one step round the ring:
        // 1.8 to 2.5 to 3.5 seconds and back to 1.8. A text outside these three changes nothing.
        if (label->text == "快速") {
            next = 2.5f;
            text = "中速";
        } else if (label->text == "中速") {
            next = 3.5f;
            text = "慢速";
        } else if (label->text == "慢速") {
            next = 1.8f;
            text = "快速";
        } else {
            return;
        }
        intervalTime = next;
        // Copied to the game manager before SaveGame, and the label changes last, so the three
        // agree when the press is done.
        if (auto* gm = gameManager.Get()) gm->interval = next;
        SaveGame();
        label->text = text;
        return;
    }
    if (&c == haode.Get() || &c == replay.Get()) {
        // ClearCatsAfterFailure banks food minus this value. A revive keeps it: a run banked at
        // 500 that later fails at 800 adds only 300. A fresh run has banked nothing, hence 0.
        modeFrontFood = 0;
        Lock();
        if (eng::GameObject* s = semi.Get()) s->SetActive(false);
        ShowPanelChild(1, false);
        ShowPanelChild(3, false);
        ShowPanelChild(4, false);
        BeginNewLevel(level, false);
        return;
    }
    if (&c == reborn.Get()) {
        // Raised before the request goes out, because OnGetAdnReward continues the level only when
        // it finds this flag set.
        rebornAsked = true;
        EventHandler::CallPlayAdn(2);
        Lock();
    }
}

// Each tool gets the lock, the sound and DealTool; the names below add an action on top, and a
// tool with another name has only its own effect.
void LevelControl::TouchTool(eng::GameObject& g) {
    Lock();
    if (auto* s = soundManager.Get()) s->PlaySpecificClip(s->wave);
    StartCoroutine(DealTool(eng::Ref<eng::GameObject>(&g)), "DealTool");
    const std::string& n = g.name();
    if (n == kCatnipName) {
        StartCoroutine(ChangeAllCats(), "ChangeAllCats");
    } else if (n == kGodzillaName) {
        if (eng::GameObject* kp = kittyParent.Get()) {
            eng::Transform& t = kp->transform();
            // The pieces go without a call to OnCancel, so this branch adds no food for them
            // itself.
            for (int k = 0; k < t.childCount(); ++k) {
                eng::GameObject& piece = t.GetChild(k)->gameObject();
                EventHandler::CallDisappear(piece.transform().position(), false);
                eng::Destroy(piece);
            }
        }
    } else if (n == kMoneyBagName) {
        EventHandler::CallCollectThing(g.transform().position());
        if (eng::GameObject* kp = kittyParent.Get()) {
            eng::Transform& t = kp->transform();
            for (int k = 0; k < t.childCount(); ++k)
                if (t.GetChild(k)->gameObject().name() == "21diamond(Clone)") {
                    // Diamonds are counted but not removed: three of them add 300 and stay in the
                    // heap.
                    food += 100;
                    SetText(score, "猫粮:" + std::to_string(food));
                }
        }
        if (!mode) CheckIfPass();
    } else if (n == kWindmillName) {
        // FogClosed is true only if the fog has an animator, so the pointer used here is not null.
        if (FogClosed()) FogAnimator()->SetTrigger("open");
    }
}

// Plays a touched tool out in about one second: child 0, the icon, gives way to child 1, the
// effect, whose collider works for 0.2 seconds, and the whole object is destroyed 0.8 seconds
// after that.
eng::Routine LevelControl::DealTool(eng::Ref<eng::GameObject> g) {
    if (eng::GameObject* t = g.Get()) {
        if (auto* c = t->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
        if (auto* f = t->GetComponent<RandomlyFly>()) f->SetEnabled(false);
        if (eng::Transform* icon = t->transform().GetChild(0)) icon->gameObject().SetActive(false);
        if (eng::Transform* effect = t->transform().GetChild(1)) effect->gameObject().SetActive(true);
    }
    co_await eng::WaitForSeconds{0.2f};
    eng::GameObject* t = g.Get();
    if (!t) co_return;
    if (eng::Transform* effect = t->transform().GetChild(1)) {
        if (auto* c = effect->gameObject().GetComponent<eng::Collider2D>()) c->SetEnabled(false);
        const std::string& n = t->name();
        if (n == "t2_yellow(Clone)" || n == "t5_green(Clone)" || n == "t8_red(Clone)") effect->gameObject().SetActive(false);
    }
    eng::Destroy(*t, 0.8f);
}

// Shuffles the pieces in two passes, first noting every place and moving the pieces away, then
// dealing the places out at random. The pause between the passes is why the pieces are held as
// references and resolved again before use.
eng::Routine LevelControl::ChangeAllCats() {
    co_await eng::WaitForSeconds{1};
    struct Place {
        eng::Vector3 pos;
        float rot;
    };
    std::vector<eng::Ref<eng::GameObject>> moved;
    std::vector<Place> places;
    if (eng::GameObject* kp = kittyParent.Get()) {
        eng::Transform& t = kp->transform();
        for (int k = 0; k < t.childCount(); ++k) {
            eng::GameObject& piece = t.GetChild(k)->gameObject();
            // These two kinds keep their places and are left out of both lists.
            if (piece.name() == "04minus1(Clone)" || piece.name() == "03plus1(Clone)") continue;
            moved.emplace_back(&piece);
            places.push_back({piece.transform().position(), piece.transform().localRotation()});
            EventHandler::CallDisappear(piece.transform().position(), false);
            piece.transform().SetPosition(eng::Vector3{10.0f + 5.0f * static_cast<float>(k), 0, 0});
        }
    }
    co_await eng::WaitForSeconds{0.2f};
    // A piece that burnt out meanwhile is skipped: its place simply stays empty.
    for (auto& m : moved) {
        if (places.empty()) break;
        const int j = eng::Random::Range(0, static_cast<int>(places.size()) - 1);
        if (eng::GameObject* piece = m.Get()) {
            piece->transform().SetPosition(places[static_cast<size_t>(j)].pos);
            piece->transform().SetLocalRotation(places[static_cast<size_t>(j)].rot);
        }
        // Erased even if the piece is gone, so no later piece can draw the same place.
        places.erase(places.begin() + j);
    }
    // The pieces were moved through their transforms; this brings the physics side up to date with
    // the new places at once.
    eng::Physics2D::SyncTransforms();
}

// Showing waits in real time, hiding in scaled time, so only the hiding is held up by a pause.
eng::Routine LevelControl::SetActiveTrueOrFalse(eng::Ref<eng::GameObject> g, bool b, float f) {
    if (b) {
        co_await eng::WaitForSecondsRealtime{f};
        // ClearLevel stops all coroutines, and a CanTouch still waiting would go with them;
        // setting the flag here makes sure the result buttons can be pressed.
        canTouch = true;
        if (eng::GameObject* o = g.Get()) o->SetActive(true);
    } else {
        co_await eng::WaitForSeconds{f};
        if (eng::GameObject* o = g.Get()) o->SetActive(false);
    }
}
