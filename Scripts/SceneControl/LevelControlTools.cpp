// LevelControl: the tool supply (the 40-second clock of levels 4 to 10, a tool for every match
// of suns) and what the controller does for a touched tool; the tools' own effects are PlayTool's.
#include <algorithm>
#include <vector>

#include "Scripts/EventHandler.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "Scripts/PlayPart/RandomlyFly.h"
#include "Scripts/SceneControl/LevelControl.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"

// Picks tools, sends them in from the left or right side, and carries out what a touched one does
// to the pieces, the food or the fog. BuildTool and OnSpawnTool choose an index into the attempt's
// tools list, and HandOutTool turns it into a copy under toolParent, ignoring an index out of
// range. A touch goes to TouchTool, which starts DealTool to play out and destroy the copy, then
// branches on the copy's name.
void LevelControl::HandOutTool(int index) {
    if (index < 0 || index >= static_cast<int>(tools.size())) return;
    eng::GameObject* tmpl = tools[static_cast<size_t>(index)].Get();
    if (!tmpl) return;
    const float x = eng::Random::Range(0, 1) == 0 ? -7.0f : 7.0f;
    const float y = eng::Random::Range(0.0f, 3.0f);
    eng::GameObject& copy = eng::Instantiate(*tmpl, eng::Vector3{x, y, 0}, 0);
    if (eng::GameObject* tp = toolParent.Get()) copy.transform().SetParent(&tp->transform(), true);
}

eng::Routine LevelControl::BuildTool() {
    co_await eng::WaitForSeconds{40};
    // The first tool, at 40 s, is the last of the list; from 80 s on it is any entry. An empty
    // list gives -1 here, which HandOutTool refuses.
    HandOutTool(static_cast<int>(tools.size()) - 1);
    for (;;) {
        co_await eng::WaitForSeconds{40};
        if (!tools.empty()) HandOutTool(eng::Random::Range(0, static_cast<int>(tools.size()) - 1));
    }
}

void LevelControl::OnSpawnTool() {
    if (auto* s = soundManager.Get()) s->PlaySpecificClip(s->sun);
    const int n = static_cast<int>(tools.size());
    if (n == 0) return;  // no tools in this attempt (a sun brought in by other means)
    int chosen;
    const bool designed = !mode && level >= 1 && level <= 60;
    if (designed && isFirstTool) {
        // With five tools, the first one is entry 4 up to level 55 and a draw from 0 to 3 on
        // levels 56 to 60. The max keeps the range valid when there is a single tool, which is
        // then entry 0.
        chosen = level <= 55 ? n - 1 : eng::Random::Range(0, std::max(0, n - 2));
        isFirstTool = false;
    } else if (FogClosed()) {
        chosen = n - 1;
    } else {
        chosen = eng::Random::Range(0, std::max(0, n - 2));
    }
    HandOutTool(chosen);
}

void LevelControl::TouchTool(eng::GameObject& g) {
    Lock();
    if (auto* s = soundManager.Get()) s->PlaySpecificClip(s->wave);
    StartCoroutine(DealTool(eng::Ref<eng::GameObject>(&g)), "DealTool");
    const std::string& n = g.name();
    if (piece::kCatnip.IsCopy(n)) {
        StartCoroutine(ChangeAllCats(), "ChangeAllCats");
    } else if (piece::kGodzilla.IsCopy(n)) {
        if (eng::GameObject* kp = kittyParent.Get()) {
            eng::Transform& t = kp->transform();
            // Every child goes, magnets included, whereas ChangeAllCats leaves those where they
            // are.
            for (int k = 0; k < t.childCount(); ++k) {
                piece::Remove(t.GetChild(k)->gameObject());
            }
        }
    } else if (piece::kMoneyBag.IsCopy(n)) {
        EventHandler::CallCollectThing(g.transform().position());
        if (eng::GameObject* kp = kittyParent.Get()) {
            eng::Transform& t = kp->transform();
            for (int k = 0; k < t.childCount(); ++k)
                if (piece::kDiamond.IsCopy(t.GetChild(k)->gameObject().name())) {
                    food += 100;
                    SetText(score, "猫粮:" + std::to_string(food));
                }
        }
        // Checked once after the loop, because CheckIfPass banks the food and ends the attempt:
        // three diamonds must bring their whole 300 first.
        if (!mode) CheckIfPass();
    } else if (piece::kWindmill.IsCopy(n)) {
        // FogCovering also accepts fog that is still closing, and it is false without an animator,
        // so the pointer needs no test here.
        if (FogCovering()) FogAnimator()->SetTrigger("open");
    }
}

eng::Routine LevelControl::DealTool(eng::Ref<eng::GameObject> g) {
    if (eng::GameObject* t = g.Get()) {
        if (auto* c = t->GetComponent<eng::Collider2D>()) c->SetEnabled(false);
        if (auto* f = t->GetComponent<RandomlyFly>()) f->SetEnabled(false);
        if (eng::Transform* icon = t->transform().GetChild(0)) icon->gameObject().SetActive(false);
        if (eng::Transform* effect = t->transform().GetChild(1)) effect->gameObject().SetActive(true);
    }
    co_await eng::WaitForSeconds{0.2f};
    // The tool may be destroyed during the wait, so the reference is read again instead of keeping
    // the earlier pointer.
    eng::GameObject* t = g.Get();
    if (!t) co_return;
    if (eng::Transform* effect = t->transform().GetChild(1)) {
        if (auto* c = effect->gameObject().GetComponent<eng::Collider2D>()) c->SetEnabled(false);
        const std::string& n = t->name();
        // The lasers' beams go at once; the other effects stay for the rest of the tool's life.
        if (piece::kYellowLaser.IsCopy(n) || piece::kGreenLaser.IsCopy(n) || piece::kRedLaser.IsCopy(n))
            effect->gameObject().SetActive(false);
    }
    // Counted from here, so the tool goes about 1 s after the touch: 0.2 s of waiting plus 0.8 s.
    eng::Destroy(*t, 0.8f);
}

eng::Routine LevelControl::ChangeAllCats() {
    co_await eng::WaitForSeconds{1};
    struct Place {
        eng::Vector3 pos;
        float rot;
    };
    // Both lists grow together, one place per moved piece, so the shuffle below has a place for
    // each.
    std::vector<eng::Ref<eng::GameObject>> moved;
    std::vector<Place> places;
    if (eng::GameObject* kp = kittyParent.Get()) {
        eng::Transform& t = kp->transform();
        for (int k = 0; k < t.childCount(); ++k) {
            eng::GameObject& piece = t.GetChild(k)->gameObject();
            if (piece::IsMagnetCopy(piece.name())) continue;
            moved.emplace_back(&piece);
            places.push_back({piece.transform().position(), piece.transform().localRotation()});
            EventHandler::CallDisappear(piece.transform().position(), false);
            // Parks the pieces in a row at x = 10, 15, 20 and so on, clear of one another's
            // positions until the places are dealt out. A skipped magnet leaves a gap, since k
            // counts it too.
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
        // Erased even when the piece is gone, so no place is dealt twice. A piece can still draw
        // its own old place.
        places.erase(places.begin() + j);
    }
    eng::Physics2D::SyncTransforms();
}
