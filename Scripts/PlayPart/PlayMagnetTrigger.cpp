#include "Scripts/PlayPart/PlayMagnetTrigger.h"

#include <algorithm>
#include <cmath>

#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PlayMagnet.h"
#include "engine/core/World.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
constexpr float kTiny = 0.00001f;

// How near the body's position the collider's outline comes: the radius of a circle, half the
// shorter side of a box, the nearest edge of a polygon around its origin, at its world scale.
float Reach(const eng::Collider2D& c) {
    const eng::Vector3 s = c.transform().lossyScale();
    const float sx = std::abs(s.x), sy = std::abs(s.y);
    if (auto* circle = dynamic_cast<const eng::CircleCollider2D*>(&c))
        return circle->radius() * std::max(sx, sy);
    if (auto* box = dynamic_cast<const eng::BoxCollider2D*>(&c))
        return 0.5f * std::min(box->size().x * sx, box->size().y * sy);
    if (auto* poly = dynamic_cast<const eng::PolygonCollider2D*>(&c)) {
        const auto& pts = poly->points();
        float best = -1;
        for (size_t i = 0; i < pts.size(); ++i) {
            eng::Vector2 a{pts[i].x * sx, pts[i].y * sy};
            eng::Vector2 b{pts[(i + 1) % pts.size()].x * sx, pts[(i + 1) % pts.size()].y * sy};
            eng::Vector2 ab = b - a;
            float len2 = ab.x * ab.x + ab.y * ab.y;
            float t = len2 > 0 ? std::clamp(-(a.x * ab.x + a.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
            float d = (a + ab * t).magnitude();
            if (best < 0 || d < best) best = d;
        }
        return std::max(best, 0.0f);
    }
    return 0;
}

// The distance the ball's own reaction is divided by. Two bodies cannot stand nearer than
// touching, except for the moment a pile at one point is pushed apart; the exact distance
// there would make the reaction grow without bound as the two centres meet.
float ReactionDistance(float r, const eng::Collider2D* solid, const eng::Collider2D& x) {
    const float touching = (solid ? Reach(*solid) : 0.0f) + Reach(x);
    return std::max(r, touching);
}
}  // namespace

eng::GameObject* PlayMagnetTrigger::Magnet() const {
    auto* p = transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// The first collider that is not a trigger stands for the magnet's surface. With none, the touch
// tests in Adsorb fail and a ball pulls without ever gripping.
eng::Collider2D* PlayMagnetTrigger::MagnetSolid() const {
    eng::GameObject* m = Magnet();
    if (!m) return nullptr;
    for (auto* c : m->GetComponents<eng::Collider2D>())
        if (!c->isTrigger()) return c;
    return nullptr;
}

// The piece needs a body to take the force, and it must not be the magnet's own.
bool PlayMagnetTrigger::Counts(eng::Collider2D& x) const {
    eng::Rigidbody2D* rb = x.attachedRigidbody();
    eng::GameObject* m = Magnet();
    eng::Rigidbody2D* own = m ? m->GetComponent<eng::Rigidbody2D>() : nullptr;
    return rb && rb != own && x.gameObject().CompareTag(piece::kTag);
}

void PlayMagnetTrigger::OnTriggerEnter2D(eng::Collider2D& x) {
    if (Counts(x)) cs.emplace_back(&x);
}

void PlayMagnetTrigger::OnTriggerExit2D(eng::Collider2D& x) {
    if (!Counts(x)) return;
    auto it =
        std::find_if(cs.begin(), cs.end(), [&](const eng::Ref<eng::Collider2D>& r) { return r.Get() == &x; });
    if (it != cs.end()) cs.erase(it);
}

void PlayMagnetTrigger::FixedUpdate() {
    int gone = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        eng::Collider2D* x = cs[i].Get();
        // A piece awaiting destruction gets no force but keeps its entry; only references already
        // empty are counted for removal.
        if (!x || x->gameObject().IsPendingDestroy()) {
            if (!x) ++gone;
            continue;
        }
        const bool xIsPlusBall = piece::kPlusBall.IsCopy(x->gameObject().name());
        // Like signs push, unlike pull; every piece that is not a plus ball counts as minus.
        if (plus == xIsPlusBall)
            Repel(*x);
        else
            Adsorb(*x);
    }
    // One occurrence of each piece that went, after the visit.
    for (int k = 0; k < gone; ++k) {
        auto it = std::find_if(cs.begin(), cs.end(), [](const eng::Ref<eng::Collider2D>& r) { return !r; });
        if (it != cs.end()) cs.erase(it);
    }
}

void PlayMagnetTrigger::Repel(eng::Collider2D& x) {
    eng::GameObject* m = Magnet();
    auto* xrb = x.attachedRigidbody();
    if (!m || !xrb) return;
    eng::Vector2 d = eng::Vector2(x.transform().position()) - eng::Vector2(m->transform().position());
    const float r = d.magnitude();
    const eng::Vector2 u = r > kTiny ? d / r : eng::Vector2{};
    if (m->CompareTag(piece::kTag)) {
        if (r <= kTiny) return;
        xrb->AddForce(u * (force / std::ceil(r)));
        if (auto* own = m->GetComponent<eng::Rigidbody2D>())
            own->AddForce(-u * (force / ReactionDistance(r, MagnetSolid(), x)));
    } else {
        eng::Vector2 up = transform().up();
        xrb->AddForce(up * (force / std::max(1.0f, std::ceil(r))));
    }
}

void PlayMagnetTrigger::Adsorb(eng::Collider2D& x) {
    eng::GameObject* m = Magnet();
    auto* xrb = x.attachedRigidbody();
    if (!m || !xrb) return;
    eng::Collider2D* solid = MagnetSolid();
    eng::Vector2 d = eng::Vector2(m->transform().position()) - eng::Vector2(x.transform().position());
    const float r = d.magnitude();
    const eng::Vector2 u = r > kTiny ? d / r : eng::Vector2{};
    const bool ball = m->CompareTag(piece::kTag);
    if (ball && x.transform().localScale().x == 1.0f) {
        // A piece already gripped is not gripped again: one joint and one entry per piece, and
        // it feels no force while it is held.
        if (std::any_of(cjs.begin(), cjs.end(),
                        [&](const eng::Ref<eng::Collider2D>& c) { return c.Get() == &x; }))
            return;
        if (solid && x.IsTouching(*solid)) {
            if (cjs.size() >= kMaxGrips) return;
            cjs.emplace_back(&x);
            ConnectObjectsWithFixedJoint(x.gameObject(), *m);
            eng::PhysicsWorld::Current().IgnoreCollision(x, *solid, true);
            x.transform().SetParent(&m->transform(), true);
            x.transform().SetLocalScale({1, 1, 1});
            return;
        }
        if (r <= kTiny) return;
        xrb->AddForce(u * (force / (std::ceil(r) + 1)));
        if (auto* own = m->GetComponent<eng::Rigidbody2D>())
            own->AddForce(-u * (force / (ReactionDistance(r, solid, x) + 1)));
        return;
    }
    if (solid && x.IsTouching(*solid)) return;
    eng::Vector2 up = transform().up();
    xrb->AddForce(-up * (force / std::max(1.0f, std::ceil(r))));
}

void PlayMagnetTrigger::ConnectObjectsWithFixedJoint(eng::GameObject& obj1, eng::GameObject& obj2) {
    auto& j = obj1.AddComponent<eng::FixedJoint2D>();
    j.connectedBody = eng::Ref<eng::Rigidbody2D>(obj2.GetComponent<eng::Rigidbody2D>());
    j.Connect();  // holds the two where they stand now
}
