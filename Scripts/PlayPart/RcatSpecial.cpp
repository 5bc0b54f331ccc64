#include "Scripts/PlayPart/RcatSpecial.h"

#include <algorithm>

#include "Scripts/EventHandler.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

void RcatSpecial::Start() {
    rb = GetComponent<eng::Rigidbody2D>();
}

void RcatSpecial::Update() {
    UpdatePiece(rb.Get());
}

bool RcatSpecial::IsMatchable(const eng::GameObject& piece) {
    return piece.GetComponent<PlayCancel>() != nullptr || PlayCancel::IsRainbow(piece);
}

void RcatSpecial::OnCollisionEnter2D(const eng::Collision2D& c) {
    eng::GameObject* p = c.gameObject();
    if (!p || !IsMatchable(*p)) return;
    if (!isCanceled) {
        const bool pIsRainbow = PlayCancel::IsRainbow(*p);
        eng::GameObject* fit = nullptr;
        for (const auto& entry : cats) {
            eng::GameObject* e = entry.Get();
            // An entry that vanished unseen cannot be matched, and a piece listed twice is not
            // its own match.
            if (!e || e == p) continue;
            if (pIsRainbow || p->name() == e->name()) {
                fit = e;
                break;
            }
        }
        if (fit) Match(*p, *fit);
    }
    cats.emplace_back(p);
}

void RcatSpecial::OnCollisionExit2D(const eng::Collision2D& c) {
    // Only matchable pieces are ever listed, so the first entry of this body, if any, is the
    // one to take out. Compared by handle, so that it works even for a body already gone.
    auto it = std::find_if(cats.begin(), cats.end(),
                           [&](const eng::Ref<eng::GameObject>& r) { return r.SameTarget(c.gameObject_); });
    if (it != cats.end()) cats.erase(it);
}

void RcatSpecial::Match(eng::GameObject& p, eng::GameObject& e) {
    const eng::Vector3 pPos = p.transform().position();
    isCanceled = true;
    SetIsCanceled(p, true);
    SetIsCanceled(e, true);

    if (CheckIfFrozen(p)) {
        SetIsCanceled(p, false);
        DeFreeze(p);
    } else {
        piece::Remove(p, pPos);
    }

    // A rainbow match is always a plain match of three, whoever was frozen and even for suns.
    EventHandler::CallCancel(0);

    if (CheckIfFrozen(e)) {
        SetIsCanceled(e, false);
        DeFreeze(e);
    } else {
        piece::Remove(e);
    }

    eng::GameObject& self = gameObject();
    if (isFrozen) {
        isCanceled = false;
        DeFreeze(self);
    } else {
        piece::Remove(self);
    }
}

void RcatSpecial::OnDestroy() {
    // Release: each listed cat still in play gets back the equal contact it counted for us,
    // once per entry. The engine's end report for the same contact is not counted again (see
    // PlayCancel::OnCollisionExit2D). The count stops at 0: a cat listed twice (or thawed
    // meanwhile) would otherwise go to -1, and a cat at -1 never pairs again.
    for (const auto& entry : cats) {
        eng::GameObject* cat = entry.Get();
        if (!cat || PlayCancel::IsRainbow(*cat)) continue;
        if (auto* pc = cat->GetComponent<PlayCancel>(); pc && pc->col > 0) pc->col -= 1;
    }
}
