#include "PlayPart/PlayFire.h"

#include "EventHandler.h"
#include "PlayPart/PlayCancel.h"
#include "PlayPart/RcatSpecial.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace {
bool Same(const eng::Ref<eng::GameObject>& r, const eng::GameObject& g) { return r.Get() == &g; }

// The thaw of a fire contact: not frozen, white, its own ice switched off. Unlike a match's
// thaw it leaves the matching state (count, partner) alone.
void Thaw(eng::GameObject& p) {
    if (auto* pc = p.GetComponent<PlayCancel>())
        pc->isFrozen = false;
    else if (auto* rc = p.GetComponent<RcatSpecial>())
        rc->isFrozen = false;
    if (auto* sr = p.GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color::white();
    PlayCancel::DisableIce(p);
}
}  // namespace

bool PlayFire::Affects(const eng::GameObject& g) {
    return g.CompareTag("Respawn") && g.name() != kDiamondName && g.name() != kFireBallName;
}

void PlayFire::OnCollisionEnter2D(const eng::Collision2D& c) {
    eng::GameObject* p = c.gameObject();
    if (!p || !Affects(*p)) return;
    if (p->name() == kIceBallName) {
        EventHandler::CallPlaySound(1);
        EventHandler::CallDisappear(p->transform().position(), false);
        eng::Destroy(*p);
        if (name() == kFireBallName) {
            EventHandler::CallDisappear(transform().position(), false);
            eng::Destroy(gameObject());
        }
        return;
    }
    AddFire(*p);
    if (PlayCancel::CheckIfFrozen(*p)) Thaw(*p);
}

void PlayFire::OnCollisionExit2D(const eng::Collision2D& c) {
    eng::GameObject* p = c.gameObject();
    if (p && Affects(*p)) AddGiveupFire(*p);
}

bool PlayFire::HasRecord(const eng::GameObject& g, bool fire) const {
    for (auto it = timers.rbegin(); it != timers.rend(); ++it)
        if (it->startFire == fire && Same(it->go, g)) return true;
    return false;
}

void PlayFire::RemoveRecords(const eng::GameObject& g, bool fire) {
    for (int i = static_cast<int>(timers.size()) - 1; i >= 0; --i) {
        if (timers[i].startFire != fire || !Same(timers[i].go, g)) continue;
        StopCoroutine(timers[i].routine);
        timers.erase(timers.begin() + i);
    }
}

void PlayFire::AddFire(eng::GameObject& g) {
    if (!HasRecord(g, true)) {
        auto h = StartCoroutine(FireRoutine(eng::Ref<eng::GameObject>(&g)));
        timers.emplace_back(eng::Ref<eng::GameObject>(&g), h, true);
    }
    RemoveGiveupFire(g);
}

void PlayFire::AddGiveupFire(eng::GameObject& g) {
    RemoveGiveupFire(g);
    auto h = StartCoroutine(GiveupFireRoutine(eng::Ref<eng::GameObject>(&g)));
    timers.emplace_back(eng::Ref<eng::GameObject>(&g), h, false);
}

void PlayFire::RemoveGiveupFire(eng::GameObject& g) { RemoveRecords(g, false); }
void PlayFire::RemoveFire(eng::GameObject& g) { RemoveRecords(g, true); }

eng::Routine PlayFire::FireRoutine(eng::Ref<eng::GameObject> g) {
    co_await eng::WaitForSeconds{t1};
    eng::GameObject* p = g.Get();
    if (!p) co_return;
    if (auto* sr = p->GetComponent<eng::SpriteRenderer>()) sr->color = red;
    if (auto* pc = p->GetComponent<PlayCancel>())
        pc->isFire = true;
    else if (auto* rc = p->GetComponent<RcatSpecial>())
        rc->isFire = true;
}

eng::Routine PlayFire::GiveupFireRoutine(eng::Ref<eng::GameObject> g) {
    co_await eng::WaitForSeconds{t2};
    if (eng::GameObject* p = g.Get()) RemoveFire(*p);
}
