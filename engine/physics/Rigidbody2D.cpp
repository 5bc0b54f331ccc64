/*
 * Keeps a body's settings in plain fields and copies them to a Box2D body while one exists.
 * OnEnable builds that body from the fields and the transform's pose, then moves the tree's
 * colliders onto it; OnDisable saves the speeds and undoes this. Setters write the field first, so
 * a value set with no body is used by the next OnEnable. Getters of speed and pose prefer the live
 * body. Changes of speed, type or force are flagged to the PhysicsWorld, which checks moving
 * bodies at its next step.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Walks down the tree and stops at a child with a Rigidbody2D, skipping everything below it too:
// with bodies on a root and its child, a collider on the grandchild is left to the child.
void CollectColliders(GameObject& g, std::vector<Collider2D*>& out) {
    for (auto* c : g.GetComponents<Collider2D>()) out.push_back(c);
    for (int i = 0; i < g.transform().childCount(); ++i) {
        GameObject& ch = g.transform().GetChild(i)->gameObject();
        if (ch.GetComponent<Rigidbody2D>()) continue;  // a child body keeps its own colliders
        CollectColliders(ch, out);
    }
}
void NoteSpeedSet() {
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().NoteSpeedSet();
}
}  // namespace

// Speeds are read through the getters, so a copy of a moving body starts at its present speed. The
// body and any pending move are not copied; the copy gets its own body in OnEnable.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      type_(o.type_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()),
      gravityScale_(o.gravityScale_),
      linearDamping_(o.linearDamping_),
      angularDamping_(o.angularDamping_),
      fixedRotation_(o.fixedRotation_),
      bullet_(o.bullet_) {}

// A component that goes with its body still in the world (no OnDisable came first: the world
// torn down as a whole) empties its slot, so that no step writes a pose through it.
Rigidbody2D::~Rigidbody2D() {
    if (body_ && physics_) physics_->UnregisterBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (!PhysicsWorld::HasCurrent() || body_) return;
    auto& pw = PhysicsWorld::Current();
    Transform& t = transform();
    Vector3 p = t.position();
    // Box2D asserts on a body made where it cannot simulate one.
    if (!PhysicsWorld::InBounds(Vector2(p)) || !std::isfinite(t.rotation()) ||
        !PhysicsWorld::SaneVelocity(velocity_, angularVelocity_)) {
        pw.RemoveLost(gameObject(), "it was placed at " + PhysicsWorld::Shown(Vector2(p)) +
                                        " or set moving, not finite or beyond the world bound");
        return;
    }
    b2BodyDef def;
    def.type = ToB2(type_);
    def.position = {p.x, p.y};
    def.angle = t.rotation() * kDeg2Rad;
    def.linearVelocity = {velocity_.x, velocity_.y};
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.gravityScale = gravityScale_;
    def.linearDamping = linearDamping_;
    def.angularDamping = angularDamping_;
    def.fixedRotation = fixedRotation_;
    def.bullet = bullet_;
    body_ = pw.b2().CreateBody(&def);
    pw.RegisterBody(*this, *body_);
    // The body was made at this very pose, so the transform holds no move still to be taken over.
    t.ClearPhysicsDirty();
    t.SetPhysicsDriven(type_ != RigidbodyType2D::Static);
    // Colliders enabled before the body existed stood on static bodies of their own.
    std::vector<Collider2D*> cols;
    CollectColliders(gameObject(), cols);
    for (auto* c : cols)
        if (c->isActiveAndEnabled()) {
            // Unbuild comes first, so that the collider leaves its old static body before its
            // fixture is made again with body_ set.
            c->Unbuild();
            c->Build();
        }
    for (auto* j : gameObject().GetComponents<FixedJoint2D>())
        if (j->isActiveAndEnabled()) j->Connect();
}

void Rigidbody2D::OnDisable() {
    if (!body_ || !PhysicsWorld::HasCurrent()) return;
    auto& pw = PhysicsWorld::Current();
    // Must run while body_ is set: the getters then read the live speeds, and the next OnEnable
    // starts the new body with them.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    std::vector<Collider2D*> cols;
    CollectColliders(gameObject(), cols);
    for (auto* c : cols) c->Unbuild();
    pw.UnregisterBody(*this);  // while body_ still names it
    transform().SetPhysicsDriven(false);
    b2Body* b = body_;
    // Cleared before the destruction, so that code called back during it finds no body here
    // instead of one half destroyed.
    body_ = nullptr;
    pw.b2().DestroyBody(b);  // ends of its contacts are buffered as reports
    // With the body gone, active colliders go back to static bodies of their own, unless the
    // object itself is on its way out.
    if (!gameObject().IsBeingRemoved())
        for (auto* c : cols)
            if (c->isActiveAndEnabled()) c->Build();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    type_ = t;
    if (body_) {
        // Box2D zeroes the speed of a body turned static. velocity_ keeps its old value, but
        // velocity() reads the body and gives zero.
        body_->SetType(ToB2(t));
        NoteSpeedSet();
        transform().SetPhysicsDriven(t != RigidbodyType2D::Static);
    }
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (body_) {
        body_->SetLinearVelocity({v.x, v.y});
        NoteSpeedSet();
    }
}
float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float d) {
    angularVelocity_ = d;
    if (body_) {
        body_->SetAngularVelocity(d * kDeg2Rad);
        NoteSpeedSet();
    }
}
void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    if (body_) body_->SetGravityScale(g);
}
void Rigidbody2D::SetDrag(float d) {
    linearDamping_ = d;
    if (body_) body_->SetLinearDamping(d);
}
void Rigidbody2D::SetAngularDrag(float d) {
    angularDamping_ = d;
    if (body_) body_->SetAngularDamping(d);
}
void Rigidbody2D::SetFreezeRotation(bool f) {
    fixedRotation_ = f;
    // When the flag changes, Box2D also stops the body's spin and works out its mass data again.
    if (body_) body_->SetFixedRotation(f);
}
void Rigidbody2D::SetContinuousCollision(bool c) {
    bullet_ = c;
    if (body_) body_->SetBullet(c);
}
// Box2D gives static and kinematic bodies a mass of 0, the same answer as with no body.
float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : 0.0f; }

namespace {
// A force Box2D cannot add up without its sums running out of floats.
bool SaneForce(float x) {
    // A NaN fails this comparison and infinity exceeds the limit, so neither needs a test of its
    // own.
    return std::abs(x) <= PhysicsWorld::kMaxForce;
}
}  // namespace

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (!SaneForce(f.x) || !SaneForce(f.y)) {
        PhysicsWorld::Current().RemoveLost(
            gameObject(),
            "it was pushed by " + PhysicsWorld::Shown(f) + ", not finite or beyond what the world can take");
        // RemoveLost has taken the body out of the world by now, so body_ must not be used
        // further.
        return;
    }
    NoteSpeedSet();
    // A force acts over the next step, an impulse at once. On a mass of 2, a force of 10 over a
    // step of 0.02 adds 0.1 to the speed, while an impulse of 10 adds 5. Passing true wakes a
    // sleeping body.
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter({f.x, f.y}, true);
    else
        body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
}
void Rigidbody2D::AddTorque(float t) {
    if (!body_) return;
    if (!SaneForce(t)) {
        PhysicsWorld::Current().RemoveLost(
            gameObject(), "it was turned by a torque not finite or beyond what the world can take");
        return;
    }
    NoteSpeedSet();
    body_->ApplyTorque(t, true);
}
void Rigidbody2D::MovePosition(Vector2 p) {
    movePos_ = p;
    // Joins the movers only when no move is pending, so the flag is set after this test.
    // MovePosition followed by MoveRotation before a step adds the body once; a second
    // MovePosition just replaces the target.
    if (!hasMoveTarget_ && !hasMoveRot_ && PhysicsWorld::HasCurrent()) PhysicsWorld::Current().AddMover(*this);
    hasMoveTarget_ = true;
}
void Rigidbody2D::MoveRotation(float deg) {
    moveRot_ = deg;
    if (!hasMoveTarget_ && !hasMoveRot_ && PhysicsWorld::HasCurrent()) PhysicsWorld::Current().AddMover(*this);
    hasMoveRot_ = true;
}
Vector2 Rigidbody2D::position() const {
    if (!body_) return Vector2(transform().position());
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}
// Box2D does not wrap a body's angle, so two full turns read as 720 degrees.
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation(); }
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

}  // namespace eng
