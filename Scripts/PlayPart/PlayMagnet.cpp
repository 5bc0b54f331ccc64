#include "Scripts/PlayPart/PlayMagnet.h"

#include "Scripts/EventHandler.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
eng::Collider2D* SolidOf(eng::GameObject& g) {
    for (auto* c : g.GetComponents<eng::Collider2D>())
        if (!c->isTrigger()) return c;
    return nullptr;
}
}  // namespace

void PlayMagnet::Start() {
    if (IsBall()) StartCoroutine(Destroythis(), "Destroythis");
}

eng::Routine PlayMagnet::Destroythis() {
    co_await eng::WaitForSeconds{kLifeSeconds};
    if (IsPendingDestroy() || gameObject().IsPendingDestroy()) co_return;
    Release(gameObject());
    EventHandler::CallPlaySound(piece::sound::kMagnet);
    piece::Remove(gameObject());
}

void PlayMagnet::OnCollisionEnter2D(const eng::Collision2D& c) {
    // Only balls react; both balls of a plus-minus contact do, each with its own events.
    if (!IsBall()) return;
    eng::GameObject* p = c.gameObject();
    if (!p) return;
    const std::string_view otherBall =
        plus ? piece::kMinusBall.InstanceName() : piece::kPlusBall.InstanceName();
    if (p->name() == otherBall) {
        EventHandler::CallPlaySound(piece::sound::kMagnet);
        MakeDestroy(*p);
        MakeDestroy(gameObject());
        return;
    }
    if (auto* m = p->GetComponent<PlayMagnet>(); m && m->plus != plus && !m->IsBall()) {
        EventHandler::CallPlaySound(piece::sound::kMagnet);
        MakeDestroy(gameObject());
    }
}

void PlayMagnet::MakeDestroy(eng::GameObject& g) {
    // Both balls of a meeting react to it; the ball the other one took first is not reported
    // twice.
    if (g.IsPendingDestroy()) return;
    Release(g);
    piece::Remove(g);
}

void PlayMagnet::Release(eng::GameObject& g) {
    eng::Transform* container = transform().parent();
    eng::Collider2D* ballSolid = SolidOf(g);
    // From the last child down to the second: the first is the field and goes with the ball.
    for (int i = g.transform().childCount() - 1; i >= 1; --i) {
        eng::Transform* child = g.transform().GetChild(i);
        if (!child) continue;
        eng::GameObject& piece = child->gameObject();
        if (auto* j = piece.GetComponent<eng::FixedJoint2D>()) {
            j->Disconnect();  // free at once; the component goes at the end of the frame
            eng::Destroy(*j);
        }
        if (auto* pc = piece.GetComponent<eng::Collider2D>(); pc && ballSolid)
            eng::PhysicsWorld::Current().IgnoreCollision(*pc, *ballSolid, false);
        child->SetParent(container, true);
    }
}
