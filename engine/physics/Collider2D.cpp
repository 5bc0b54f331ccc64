/*
 * Turns collider components into Box2D fixtures and keeps the two in step as settings change.
 * Build finds the body to attach to, works out where the collider sits in that body's frame, and
 * asks the subclass's MakeShape for shapes already scaled and placed; each shape becomes a fixture
 * tagged with the collider's key. Enabling builds and disabling unbuilds, while setters that alter
 * geometry or the trigger flag go through Rebuild, because the scale and offset are baked into the
 * shapes.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/ConvexSplit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PortableMath.h"

namespace eng {

namespace {
// Turns counter-clockwise by degrees: (1, 0) by 90 gives (0, 1).
Vector2 Rot(Vector2 v, float deg) {
    float s, c;
    pmath::SinCos(deg * kDeg2Rad, s, c);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one, so a unit
// square gives 1 or -1.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}
// Looks for corners that turn both ways. Turns within 1e-7 of straight count as neither, so points
// along an edge don't spoil a convex outline.
bool IsConvex(const std::vector<Vector2>& p) {
    if (p.size() < 3) return false;
    bool pos = false, neg = false;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        if (c > 1e-7f) pos = true;
        if (c < -1e-7f) neg = true;
    }
    return !(pos && neg);
}
std::unique_ptr<b2Shape> PolygonOf(const std::vector<Vector2>& pts) {
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return nullptr;
    if (std::abs(SignedArea(pts)) < 1e-4f) return nullptr;  // Box2D cannot take slivers
    std::vector<b2Vec2> v;
    for (auto& q : pts) v.push_back({q.x, q.y});
    auto s = std::make_unique<b2PolygonShape>();
    s->Set(v.data(), static_cast<int32>(v.size()));
    return s;
}
}  // namespace

// Copies the settings only. Fixtures, body and key keep their defaults, so the copy registers and
// builds for itself instead of sharing Box2D objects with the source.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      isTrigger_(o.isTrigger_),
      offset_(o.offset_),
      density_(o.density_),
      friction_(o.friction_),
      bounciness_(o.bounciness_) {}

Collider2D::~Collider2D() = default;

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The nearest Rigidbody2D ends the search even if it has no body yet; the result is then null
    // and Build uses a static body.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb->body() ? rb : nullptr;
    return nullptr;
}

void Collider2D::OnEnable() {
    if (!PhysicsWorld::HasCurrent()) return;
    PhysicsWorld::Current().RegisterCollider(*this);
    Build();
}

void Collider2D::OnDisable() {
    if (!PhysicsWorld::HasCurrent()) return;
    Unbuild();
    // A collider that is merely disabled stays registered; only removal gives up its key.
    if (gameObject().IsBeingRemoved() || IsPendingDestroy()) PhysicsWorld::Current().UnregisterCollider(key_);
}

void Collider2D::Build() {
    if (built() || !PhysicsWorld::HasCurrent()) return;
    auto& pw = PhysicsWorld::Current();
    // The key must exist before the fixtures are made, since each carries it as user data.
    if (key_ == 0) pw.RegisterCollider(*this);
    Transform& t = transform();
    {
        // Box2D asserts on a body or a shape made where it cannot simulate one.
        const Vector3 p = t.position(), s = t.lossyScale();
        // The scale test is written as a negated <= so that NaN, which fails every comparison, is
        // rejected too.
        if (!PhysicsWorld::InBounds(Vector2(p)) || !std::isfinite(t.rotation()) ||
            !(std::abs(s.x) <= PhysicsWorld::kWorldBound && std::abs(s.y) <= PhysicsWorld::kWorldBound)) {
            pw.RemoveLost(gameObject(), "its collider was placed at " + PhysicsWorld::Shown(Vector2(p)) +
                                            " or scaled, not finite or beyond the world bound");
            return;
        }
    }
    Rigidbody2D* rb = attachedRigidbody();
    b2Body* body = nullptr;
    Vector2 rel{};
    float relRot = 0;
    if (rb) {
        body = rb->body();
        Transform& bt = rb->transform();
        // The world offset is turned back by the body's rotation. For a body at (2, 0) turned 90
        // degrees and a collider at (2, 3), the difference (0, 3) becomes (3, 0) in the body's
        // frame.
        rel = Rot(Vector2(t.position()) - Vector2(bt.position()), -bt.rotation());
        relRot = t.rotation() - bt.rotation();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vector3 p = t.position();
        def.position = {p.x, p.y};
        def.angle = t.rotation() * kDeg2Rad;
        // The static body takes the object's position and rotation itself, so rel and relRot stay
        // zero.
        ownBody_ = pw.b2().CreateBody(&def);
        body = ownBody_;
    }
    builtScale_ = t.lossyScale();
    builtLocal_ = rel;
    builtLocalRot_ = relRot;
    std::vector<std::unique_ptr<b2Shape>> shapes;
    MakeShape(rel, relRot, builtScale_, shapes);
    for (auto& s : shapes) {
        b2FixtureDef fd;
        fd.shape = s.get();
        fd.density = density_;
        fd.friction = friction_;
        fd.restitution = bounciness_;
        fd.isSensor = isTrigger_;
        fd.userData.pointer = key_;
        fixtures_.push_back(body->CreateFixture(&fd));
    }
    fixture_ = fixtures_.empty() ? nullptr : fixtures_.front();
    // MakeShape may give nothing, as for an outline with too little area; the static body would
    // then be empty.
    if (fixtures_.empty() && ownBody_) {
        pw.b2().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    t.ClearPhysicsDirty();
    if (rb) rb->WakeUp();
}

void Collider2D::Unbuild() {
    if (!PhysicsWorld::HasCurrent()) return;
    auto& pw = PhysicsWorld::Current();
    if (ownBody_) {
        b2Body* b = ownBody_;
        // The members are cleared first because DestroyBody ends contacts and can call back into a
        // listener, which then finds this collider unbuilt. The body's fixtures are freed with it.
        ownBody_ = nullptr;
        fixtures_.clear();
        fixture_ = nullptr;
        pw.b2().DestroyBody(b);
        return;
    }
    auto list = fixtures_;
    fixtures_.clear();
    fixture_ = nullptr;
    for (auto* f : list) f->GetBody()->DestroyFixture(f);  // ends of its contacts are buffered
}

void Collider2D::Rebuild() {
    // While unbuilt, a setter just stores its value, and the next Build picks it up.
    if (!built()) return;
    Unbuild();
    Build();
}

void Collider2D::SetIsTrigger(bool t) {
    isTrigger_ = t;
    Rebuild();
}
void Collider2D::SetOffset(Vector2 o) {
    offset_ = o;
    Rebuild();
}
void Collider2D::SetDensity(float d) {
    density_ = d;
    for (auto* f : fixtures_) f->SetDensity(d);
    // Box2D does not recompute mass when a fixture's density changes. The fixtures share one body,
    // so one call covers them.
    if (fixture_) fixture_->GetBody()->ResetMassData();
}
void Collider2D::SetFriction(float f) {
    friction_ = f;
    for (auto* fx : fixtures_) fx->SetFriction(f);
}
void Collider2D::SetBounciness(float b) {
    bounciness_ = b;
    for (auto* fx : fixtures_) fx->SetRestitution(b);
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    // TestPoint uses Box2D's placement, not the Transform, so the sync has to come first. An
    // unbuilt collider contains no point.
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().SyncTransforms();
    for (auto* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return PhysicsWorld::HasCurrent() && PhysicsWorld::Current().IsTouching(*this, other);
}

// Scales the offset before turning it: offset (1, 0) at scale 2 and 90 degrees, on an object at
// (5, 5), gives (5, 7).
Vector2 Collider2D::worldCenter() const {
    Vector3 s = transform().lossyScale();
    Vector2 o = Rot({offset_.x * s.x, offset_.y * s.y}, transform().rotation());
    return Vector2(transform().position()) + o;
}

// Shapes. rel/relRot place the collider's object in its body's frame; the offset and the
// outline are in the object's own, scaled, frame.

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    Rebuild();
}

void CircleCollider2D::MakeShape(Vector2 rel, float relRot, Vector3 scale,
                                 std::vector<std::unique_ptr<b2Shape>>& out) const {
    auto s = std::make_unique<b2CircleShape>();
    // A circle can't become an ellipse, so the larger axis decides: radius 0.5 at scale (2, -3)
    // gives 1.5.
    float k = std::max(std::abs(scale.x), std::abs(scale.y));
    Vector2 c = rel + Rot({offset_.x * scale.x, offset_.y * scale.y}, relRot);
    s->m_p = {c.x, c.y};
    s->m_radius = std::max(radius_ * k, 0.001f);
    out.push_back(std::move(s));
}

void BoxCollider2D::SetSize(Vector2 s) {
    size_ = s;
    Rebuild();
}

void BoxCollider2D::MakeShape(Vector2 rel, float relRot, Vector3 scale,
                              std::vector<std::unique_ptr<b2Shape>>& out) const {
    auto s = std::make_unique<b2PolygonShape>();
    // Half extents, as SetAsBox expects: size 1 at scale -2 gives 1. The absolute value absorbs
    // mirroring, and the floor keeps a zero size from making a flat polygon.
    float hx = std::max(std::abs(size_.x * scale.x) * 0.5f, 0.001f);
    float hy = std::max(std::abs(size_.y * scale.y) * 0.5f, 0.001f);
    Vector2 c = rel + Rot({offset_.x * scale.x, offset_.y * scale.y}, relRot);
    s->SetAsBox(hx, hy, {c.x, c.y}, relRot * kDeg2Rad);
    out.push_back(std::move(s));
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> pts) {
    points_ = std::move(pts);
    Rebuild();
}

void PolygonCollider2D::MakeShape(Vector2 rel, float relRot, Vector3 scale,
                                  std::vector<std::unique_ptr<b2Shape>>& out) const {
    std::vector<Vector2> pts;
    for (auto& p : points_)
        pts.push_back(rel + Rot({(p.x + offset_.x) * scale.x, (p.y + offset_.y) * scale.y}, relRot));
    if (pts.size() < 3) return;
    // A mirroring scale such as (-1, 1) reverses the winding, so the order is restored to
    // counter-clockwise after the points are transformed.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (IsConvex(pts) && pts.size() <= b2_maxPolygonVertices) {
        if (auto s = PolygonOf(pts)) out.push_back(std::move(s));
        return;
    }
    // Pieces that PolygonOf refuses are left out, so the collider may end up with fewer fixtures
    // than pieces, or none.
    for (auto& piece : SplitConvex(pts))
        if (auto s = PolygonOf(piece)) out.push_back(std::move(s));
}

}  // namespace eng
