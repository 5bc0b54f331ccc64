#include "PlayPart/PlayIce.h"

#include "EventHandler.h"
#include "PlayPart/PlayCancel.h"
#include "PlayPart/PlayFire.h"
#include "PlayPart/RcatSpecial.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace {
bool Same(const eng::Ref<eng::GameObject>& r, const eng::GameObject& g) { return r.Get() == &g; }
}  // namespace

bool PlayIce::Affects(const eng::GameObject& g) {
    return g.CompareTag("Respawn") && g.name() != PlayFire::kDiamondName && g.name() != PlayFire::kIceBallName;
}

void PlayIce::OnCollisionEnter2D(const eng::Collision2D& c) {
    if (!ice) return;
    eng::GameObject* p = c.gameObject();
    if (!p || !Affects(*p)) return;
    const bool ownIsBall = name() == PlayFire::kIceBallName;
    if (p->name() == PlayFire::kFireBallName && (ownIsBall || !gameObject().CompareTag("Respawn"))) {
        EventHandler::CallPlaySound(1);
        eng::Destroy(*p);
        EventHandler::CallDisappear(p->transform().position(), false);
        if (ownIsBall) {
            EventHandler::CallDisappear(transform().position(), false);
            eng::Destroy(gameObject());
        }
        return;
    }
    AddFreeze(*p);
    // Ice puts a fire out at once.
    bool burning = false;
    if (auto* pc = p->GetComponent<PlayCancel>()) {
        burning = pc->isFire;
        pc->isFire = false;
        if (burning) pc->fireTime = 0;
    } else if (auto* rc = p->GetComponent<RcatSpecial>()) {
        burning = rc->isFire;
        rc->isFire = false;
        if (burning) rc->fireTime = 0;
    }
    if (burning)
        if (auto* sr = p->GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color::white();
}

void PlayIce::OnCollisionExit2D(const eng::Collision2D& c) {
    if (!ice) return;
    eng::GameObject* p = c.gameObject();
    if (p && Affects(*p)) AddGiveupFreeze(*p);
}

bool PlayIce::HasRecord(const eng::GameObject& g, bool freeze) const {
    for (auto it = timers.rbegin(); it != timers.rend(); ++it)
        if (it->startFreeze == freeze && Same(it->go, g)) return true;
    return false;
}

void PlayIce::RemoveLast(const eng::GameObject& g, bool freeze) {
    for (int i = static_cast<int>(timers.size()) - 1; i >= 0; --i) {
        if (timers[i].startFreeze != freeze || !Same(timers[i].go, g)) continue;
        StopCoroutine(timers[i].routine);
        timers.erase(timers.begin() + i);
        return;  // at most one record of each kind per piece
    }
}

void PlayIce::AddFreeze(eng::GameObject& g) {
    if (!HasRecord(g, true)) {
        auto h = StartCoroutine(FreezeRoutine(eng::Ref<eng::GameObject>(&g)));
        timers.emplace_back(eng::Ref<eng::GameObject>(&g), h, true);
    }
    RemoveGiveupFreeze(g);
}

void PlayIce::AddGiveupFreeze(eng::GameObject& g) {
    RemoveGiveupFreeze(g);
    auto h = StartCoroutine(GiveupFreezeRoutine(eng::Ref<eng::GameObject>(&g)));
    timers.emplace_back(eng::Ref<eng::GameObject>(&g), h, false);
}

void PlayIce::RemoveGiveupFreeze(eng::GameObject& g) { RemoveLast(g, false); }
void PlayIce::RemoveFreeze(eng::GameObject& g) { RemoveLast(g, true); }

eng::Routine PlayIce::FreezeRoutine(eng::Ref<eng::GameObject> g) {
    co_await eng::WaitForSeconds{t1};
    eng::GameObject* p = g.Get();
    if (!p) co_return;
    if (auto* sr = p->GetComponent<eng::SpriteRenderer>()) sr->color = blue;
    if (auto* pc = p->GetComponent<PlayCancel>())
        pc->isFrozen = true;
    else if (auto* rc = p->GetComponent<RcatSpecial>())
        rc->isFrozen = true;
    if (auto* own = p->GetComponent<PlayIce>()) own->SetEnabled(true);
}

eng::Routine PlayIce::GiveupFreezeRoutine(eng::Ref<eng::GameObject> g) {
    co_await eng::WaitForSeconds{t2};
    if (eng::GameObject* p = g.Get()) RemoveFreeze(*p);
}
