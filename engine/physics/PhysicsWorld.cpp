#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <sstream>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/PortableMath.h"

namespace eng {

namespace {
PhysicsWorld* gCurrent = nullptr;
// Units per second: far beyond any knock in play (a piece dropped from the top of the field
// lands at about 15), far below the speed at which a body counts as lost.
constexpr float kMaxContactSpeed = 1000;
std::pair<uint64_t, uint64_t> PairOf(uint64_t a, uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}
}  // namespace

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& pw) : pw_(pw) {}
    void BeginContact(b2Contact* c) override { Record(Report::Begin, c); }
    void EndContact(b2Contact* c) override { Record(Report::End, c); }
    // Called for every touching solid contact before the solver takes it.
    void PreSolve(b2Contact* c, const b2Manifold* old) override {
        (void)old;
        b2Manifold* m = c->GetManifold();
        if (m->pointCount == 0) return;
        b2Body* ba = c->GetFixtureA()->GetBody();
        b2Body* bb = c->GetFixtureB()->GetBody();
        BoundCarriedImpulses(*m, *ba, *bb);
        NoteIfCoincident(*m, ba, bb);
    }

private:
    // A piece squeezed between a turning kinematic plank and a fixed body (a floor, a wall)
    // is asked to move both ways at once. The solver cannot, and the impulses it carries from
    // one step into the next (warm starting) grow by some per cent a step without end: from a
    // third of a unit to beyond the largest float in twenty seconds, when the piece and the
    // plank turn NaN together. No real knock needs more than the impulse that changes the
    // lighter body's speed by kMaxContactSpeed, so none is carried beyond that.
    static void BoundCarriedImpulses(b2Manifold& m, const b2Body& a, const b2Body& b) {
        const float ma = a.GetMass(), mb = b.GetMass();  // 0 unless dynamic
        const float most = kMaxContactSpeed * (ma > 0 && mb > 0 ? std::min(ma, mb) : std::max(ma, mb));
        for (int k = 0; k < m.pointCount; ++k) {
            b2ManifoldPoint& p = m.points[k];
            p.normalImpulse = std::min(p.normalImpulse, most);
            p.tangentImpulse = std::clamp(p.tangentImpulse, -most, most);
        }
    }
    // Box2D pushes two overlapping circles apart along the line between their centres; when
    // the centres coincide there is no such line, and the two stay one inside the other for
    // good (a pile spawned on one point never spreads, every pair touching in every step).
    // Such pairs are noted here and set apart after the step (SeparateCoincident).
    void NoteIfCoincident(const b2Manifold& m, b2Body* ba, b2Body* bb) {
        if (m.type != b2Manifold::e_circles) return;
        const b2Vec2 pa = ba->GetWorldPoint(m.localPoint);
        const b2Vec2 pb = bb->GetWorldPoint(m.points[0].localPoint);
        // The solver's own test: a direction shorter than this is no direction to it.
        if ((pb - pa).Length() < b2_epsilon) pw_.coincident_.emplace_back(ba, bb);
    }
    void Record(Report::Kind kind, b2Contact* c) {
        Report r{};
        r.kind = kind;
        r.a = c->GetFixtureA()->GetUserData().pointer;
        r.b = c->GetFixtureB()->GetUserData().pointer;
        r.sensor = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        if (kind == Report::Begin && !r.sensor && c->GetManifold()->pointCount > 0) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            r.point = {wm.points[0].x, wm.points[0].y};
            r.normal = {wm.normal.x, wm.normal.y};
            b2Body* ba = c->GetFixtureA()->GetBody();
            b2Body* bb = c->GetFixtureB()->GetBody();
            b2Vec2 va = ba->GetLinearVelocityFromWorldPoint(wm.points[0]);
            b2Vec2 vb = bb->GetLinearVelocityFromWorldPoint(wm.points[0]);
            r.relVel = {vb.x - va.x, vb.y - va.y};
        }
        pw_.reports_.push_back(r);
    }
    PhysicsWorld& pw_;
};

class PhysicsWorld::Filter : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld& pw) : pw_(pw) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Pairs are matched by collider key, so ignoring one covers all the fixtures of a collider
        // with many parts. Pairs that are not ignored still go through Box2D's own category, mask
        // and group rules.
        if (!pw_.ignored_.empty() &&
            pw_.ignored_.count(PairOf(a->GetUserData().pointer, b->GetUserData().pointer)))
            return false;
        return b2ContactFilter::ShouldCollide(a, b);
    }

private:
    PhysicsWorld& pw_;
};

// Box2D calls this for joints and fixtures that go down with a destroyed body, not for those
// destroyed one by one, so components can drop their pointers before these dangle.
class PhysicsWorld::Destruction : public b2DestructionListener {
public:
    explicit Destruction(PhysicsWorld& pw) : pw_(pw) {}
    void SayGoodbye(b2Joint* j) override { pw_.OnJointGone(j); }
    void SayGoodbye(b2Fixture* f) override { pw_.OnFixtureGone(f); }

private:
    PhysicsWorld& pw_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)),
      destruction_(std::make_unique<Destruction>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    world_->SetDestructionListener(destruction_.get());
    // The world built last becomes the current one, in place of any earlier one.
    gCurrent = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Components that still point at bodies forget them: the b2World frees everything.
    for (auto& slot : slots_)
        if (auto o = slot.owner.lock()) {
            auto* rb = static_cast<Rigidbody2D*>(o.get());
            rb->body_ = nullptr;
            rb->physics_ = nullptr;
        }
    for (auto& [k, w] : colliders_)
        if (auto o = w.lock()) {
            auto* c = static_cast<Collider2D*>(o.get());
            c->fixture_ = nullptr;
            c->fixtures_.clear();
            c->ownBody_ = nullptr;
        }
    world_->SetDestructionListener(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
    assert(gCurrent);
    return *gCurrent;
}
bool PhysicsWorld::HasCurrent() {
    return gCurrent != nullptr;
}

Vector2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}
void PhysicsWorld::SetGravity(Vector2 g) {
    world_->SetGravity({g.x, g.y});
}

uint64_t PhysicsWorld::RegisterCollider(Collider2D& c) {
    // A collider keeps the key it has, so ignored pairs and trigger pairs that name it still match
    // when it registers again. Zero means that no key was given yet.
    if (c.key_ == 0) c.key_ = nextKey_++;
    colliders_[c.key_] = c.weak_from_this();
    return c.key_;
}

// The ends that the removal causes are still to be delivered: forget the key afterwards.
void PhysicsWorld::UnregisterCollider(uint64_t key) {
    forget_.push_back(key);
}

void PhysicsWorld::RegisterBody(Rigidbody2D& rb, b2Body& body) {
    uint32_t i;
    if (!freeSlots_.empty()) {
        i = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        i = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        slotBodies_.emplace_back();
    }
    slots_[i] = {&body, &rb.transform(), nextKey_++, rb.weak_from_this()};
    slotBodies_[i] = &body;
    body.GetUserData().pointer = static_cast<uintptr_t>(i) + 1;
    rb.physics_ = this;
}

void PhysicsWorld::UnregisterBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    const uintptr_t n = rb.body_->GetUserData().pointer;
    if (n == 0 || n > slots_.size() || slots_[n - 1].body != rb.body_) return;
    slots_[n - 1] = {};
    slotBodies_[n - 1] = nullptr;
    freeSlots_.push_back(static_cast<uint32_t>(n - 1));
    rb.body_->GetUserData().pointer = 0;
}

const PhysicsWorld::BodySlot* PhysicsWorld::SlotOf(b2Body& b) const {
    const uintptr_t n = b.GetUserData().pointer;
    if (n == 0 || n > slots_.size()) return nullptr;
    const BodySlot& s = slots_[n - 1];
    return s.body == &b ? &s : nullptr;
}

uint64_t PhysicsWorld::KeyOf(b2Body& b) const {
    const BodySlot* s = SlotOf(b);
    return s ? s->key : 0;
}

int PhysicsWorld::bodyCount() const {
    return world_->GetBodyCount();
}

void PhysicsWorld::OnJointGone(b2Joint* j) {
    auto it = joints_.find(j);
    // A joint that was already unregistered is not in the map, and there is nothing to clear.
    if (it == joints_.end()) return;
    if (auto o = it->second.lock()) static_cast<FixedJoint2D*>(o.get())->joint_ = nullptr;
    joints_.erase(it);
}

void PhysicsWorld::RegisterJoint(b2Joint* j, FixedJoint2D& owner) {
    joints_[j] = owner.weak_from_this();
}
void PhysicsWorld::UnregisterJoint(b2Joint* j) {
    joints_.erase(j);
}

void PhysicsWorld::OnFixtureGone(b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (!c) return;
    std::erase(c->fixtures_, f);
    // fixture_ follows the first part that remains, so built() turns false only when the last part
    // is gone.
    c->fixture_ = c->fixtures_.empty() ? nullptr : c->fixtures_.front();
}

Collider2D* PhysicsWorld::ColliderOf(uint64_t key) const {
    auto it = colliders_.find(key);
    if (it == colliders_.end()) return nullptr;
    // The lock ends on return, so the result does not own the collider.
    auto o = it->second.lock();
    return o ? static_cast<Collider2D*>(o.get()) : nullptr;
}

Collider2D* PhysicsWorld::ColliderOf(b2Fixture* f) const {
    return ColliderOf(f->GetUserData().pointer);
}

bool PhysicsWorld::InBounds(Vector2 p) {
    // Written so that NaN fails too.
    return std::abs(p.x) <= kWorldBound && std::abs(p.y) <= kWorldBound;
}

bool PhysicsWorld::SaneVelocity(Vector2 v, float w) {
    // Each axis is limited on its own, so a diagonal speed may reach about 1.41 times kMaxSpeed.
    // NaN fails the comparisons, and the spin has no limit but must be finite.
    return std::abs(v.x) <= kMaxSpeed && std::abs(v.y) <= kMaxSpeed && std::isfinite(w);
}

std::string PhysicsWorld::Shown(Vector2 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

namespace {
// Why a body at this pose and speed cannot be simulated; empty if it can.
std::string LostBecause(Vector2 p, float angleRad, Vector2 v, float w) {
    if (!PhysicsWorld::InBounds(p))
        return "its position " + PhysicsWorld::Shown(p) + " is not finite or beyond the world bound of " +
               std::to_string(static_cast<long>(PhysicsWorld::kWorldBound));
    if (!std::isfinite(angleRad)) return "its angle is not finite";
    if (!PhysicsWorld::SaneVelocity(v, w))
        return "its speed " + PhysicsWorld::Shown(v) + " is not finite or beyond " +
               std::to_string(static_cast<long>(PhysicsWorld::kMaxSpeed)) + " per second";
    return {};
}
// LostBecause(b) is empty, without making the string: asked of every awake body each step.
bool IsSound(const b2Body& b) {
    const b2Vec2 p = b.GetPosition(), v = b.GetLinearVelocity();
    return PhysicsWorld::InBounds({p.x, p.y}) && std::isfinite(b.GetAngle()) &&
           PhysicsWorld::SaneVelocity({v.x, v.y}, b.GetAngularVelocity());
}
std::string LostBecause(const b2Body& b) {
    const b2Vec2 p = b.GetPosition(), v = b.GetLinearVelocity();
    return LostBecause({p.x, p.y}, b.GetAngle(), {v.x, v.y}, b.GetAngularVelocity());
}
void CollectTree(GameObject& g, std::vector<GameObject*>& out) {
    out.push_back(&g);
    for (int i = 0; i < g.transform().childCount(); ++i)
        CollectTree(g.transform().GetChild(i)->gameObject(), out);
}
}  // namespace

// Takes the physics of a whole subtree out at once, while the object itself is left to
// World::Destroy. An object already on its way out still loses its colliders and bodies, but is
// neither logged nor destroyed a second time.
void PhysicsWorld::RemoveLost(GameObject& go, const std::string& why) {
    bool quiet = go.IsPendingDestroy() || go.IsBeingRemoved() || go.IsDestroyed();
    if (!quiet) Log::Error("physics: removed '" + go.name() + "': " + why);
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (GameObject* g : tree) {
        for (auto* c : g->GetComponents<Collider2D>()) c->Unbuild();
        if (auto* rb = g->GetComponent<Rigidbody2D>(); rb && rb->body_) {
            UnregisterBody(*rb);
            rb->transform().SetPhysicsDriven(false);
            b2Body* b = rb->body_;
            rb->body_ = nullptr;
            rb->velocity_ = {};
            rb->angularVelocity_ = 0;
            rb->hasMoveTarget_ = rb->hasMoveRot_ = false;
            world_->DestroyBody(b);  // the survivors learn of the ended contacts as usual
        }
    }
    if (!quiet && World::HasCurrent()) World::Current().Destroy(go);
}

bool PhysicsWorld::NoteIfLost(b2Body& b, LostList& lost) const {
    if (IsSound(b)) return false;
    if (const BodySlot* s = SlotOf(b)) lost.emplace_back(s->owner, LostBecause(b));
    return true;
}

void PhysicsWorld::RemoveAll(const LostList& lost) {
    // A lost parent takes its children's bodies with it, so a later entry may find its body_
    // already null, which RemoveLost skips.
    for (auto& [w, why] : lost)
        if (auto o = w.lock()) RemoveLost(static_cast<Rigidbody2D*>(o.get())->gameObject(), why);
}

void PhysicsWorld::RemoveLostBodies() {
    // Found first and removed afterwards, because destroying a body inside the loop would break
    // the GetNext() walk.
    LostList lost;
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        // Static bodies only move through SyncTransforms; a sleeping body has not moved, and
        // anything that speeds or pushes it wakes it first.
        if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        NoteIfLost(*b, lost);
    }
    RemoveAll(lost);
}

namespace {
Vector2 Rot(Vector2 v, float deg) {
    float s, c;
    pmath::SinCos(deg * kDeg2Rad, s, c);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void PhysicsWorld::SyncTransforms() {
    // Only the objects moved by code since the last sync: a resting heap costs nothing here.
    if (!Transform::AnyMoved()) return;
    for (auto& w : Transform::TakeMoved()) {
        auto go = w.lock();
        if (!go || go->IsDestroyed()) continue;
        Transform& t = go->transform();
        if (!t.physicsDirty()) continue;
        t.ClearPhysicsDirty();
        {
            const Vector3 p = t.position(), s = t.lossyScale();
            std::string why;
            if (!InBounds(Vector2(p)))
                why = "it was moved to " + Shown(Vector2(p)) + ", not finite or beyond the world bound";
            else if (!std::isfinite(t.rotation()))
                why = "it was turned to an angle that is not finite";
            else if (!(std::abs(s.x) <= kWorldBound && std::abs(s.y) <= kWorldBound))
                why = "its scale " + Shown(Vector2(s)) + " is not finite or beyond the world bound";
            if (!why.empty()) {
                if (go->GetComponent<Rigidbody2D>() || go->GetComponent<Collider2D>()) RemoveLost(*go, why);
                continue;
            }
        }
        if (auto* rb = go->GetComponent<Rigidbody2D>(); rb && rb->body_) {
            Vector3 p = t.position();
            rb->body_->SetTransform({p.x, p.y}, t.rotation() * kDeg2Rad);
            rb->body_->SetAwake(true);
        }
        for (auto* c : go->GetComponents<Collider2D>()) {
            if (!c->built()) continue;
            if (!(t.lossyScale() == c->builtScale_)) {
                c->Rebuild();
                continue;
            }
            if (c->ownBody_) {
                Vector3 p = t.position();
                c->ownBody_->SetTransform({p.x, p.y}, t.rotation() * kDeg2Rad);
            } else if (auto* rb = c->attachedRigidbody(); rb && &rb->gameObject() != go.get()) {
                // A child collider: rebuild only when it moved relative to its body.
                Transform& bt = rb->transform();
                Vector2 rel = Rot(Vector2(t.position()) - Vector2(bt.position()), -bt.rotation());
                float relRot = t.rotation() - bt.rotation();
                if ((rel - Vector2(c->builtLocal_)).sqrMagnitude() > 1e-10f ||
                    std::abs(relRot - c->builtLocalRot_) > 1e-5f)
                    c->Rebuild();
            }
        }
    }
}

void PhysicsWorld::Step(float dt) {
    if (Transform::AnyMoved()) SyncTransforms();
    // Kinematic moves requested for this step become velocities for its length.
    auto movers = std::move(movers_);
    movers_.clear();
    for (auto& w : movers) {
        auto o = w.lock();
        if (!o) continue;
        auto* rb = static_cast<Rigidbody2D*>(o.get());
        if (!rb->body_) continue;
        if (rb->hasMoveTarget_) {
            b2Vec2 p = rb->body_->GetPosition();
            rb->body_->SetLinearVelocity({(rb->movePos_.x - p.x) / dt, (rb->movePos_.y - p.y) / dt});
        }
        if (rb->hasMoveRot_) {
            float a = rb->body_->GetAngle();
            rb->body_->SetAngularVelocity((rb->moveRot_ * kDeg2Rad - a) / dt);
        }
    }
    // A speed set by code, or a kinematic move to nowhere. Every moving body was sound after
    // the last step (checked below), and only code can have changed one since: a frame where
    // no code set a speed or asked for a move skips this walk.
    if (speedSet_ || !movers.empty()) RemoveLostBodies();
    speedSet_ = false;
    world_->Step(dt, 8, 3);
    if (!coincident_.empty()) SeparateCoincident();
    for (auto& w : movers) {
        auto o = w.lock();
        if (!o) continue;
        auto* rb = static_cast<Rigidbody2D*>(o.get());
        if (rb->body_) {
            if (rb->hasMoveTarget_) rb->body_->SetLinearVelocity({0, 0});
            if (rb->hasMoveRot_) rb->body_->SetAngularVelocity(0);
        }
        rb->hasMoveTarget_ = rb->hasMoveRot_ = false;
    }
    // Poses back into the transforms, for the bodies that moved (sleeping ones did not); in
    // the same walk, the bodies flown off the world or sped up beyond what the next step can
    // take are found, and removed after it.
    int awake = 0;
    LostList lost;
    for (b2Body* b = AnyMovingAwake() ? world_->GetBodyList() : nullptr; b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
        if (NoteIfLost(*b, lost)) continue;
        ++awake;
        const BodySlot* slot = SlotOf(*b);
        if (!slot) continue;
        const b2Vec2 p = b->GetPosition();
        slot->transform->SetWorldPoseFromPhysics({p.x, p.y}, b->GetAngle() * kRad2Deg);
    }
    if (!lost.empty()) RemoveAll(lost);
    // A step that left every body asleep and reported nothing has no solid stays to give
    // (stays come from awake bodies, and no handler ran that could wake one): a resting
    // heap skips the walk over its bodies.
    const bool quiet = awake == 0 && reports_.empty();
    if (!reports_.empty() || !forget_.empty()) DispatchReports();
    if (!triggerPairs_.empty() || !quiet) DeliverStays(!quiet);
}

bool PhysicsWorld::AnyMovingAwake() const {
    // Every body that is not static has a slot (colliders stand on static bodies of their
    // own), so the slots answer for the whole world; a static body is never awake (Box2D
    // makes it asleep and lets nothing wake it). Box2D's list of bodies is a chain: its walk
    // waits for each body to arrive before it can ask for the next, where this one asks for
    // all at once, and a resting heap needs no more than the answer.
    for (const b2Body* b : slotBodies_)
        if (b && b->IsAwake()) return true;
    return false;
}

void PhysicsWorld::SeparateCoincident() {
    if (coincident_.empty()) return;
    // Of each pair one body moves a hair's breadth, enough for the solver to find a direction
    // and push the two apart over the next steps as it does any overlap. The moving one is a
    // dynamic body, the later made of two; each body moves once a step, each in a direction of
    // its own (the golden angle times its number), so that a pile of many spreads every way
    // instead of lining up. Nothing but a spawn or a move onto the very point of another body
    // makes such a pair: bodies that come together by the physics never get here.
    std::unordered_set<b2Body*> moved;
    for (auto [a, b] : coincident_) {
        b2Body* m = b;
        if (a->GetType() == b2_dynamicBody && (b->GetType() != b2_dynamicBody || KeyOf(*a) > KeyOf(*b)))
            m = a;
        if (m->GetType() != b2_dynamicBody || !moved.insert(m).second) continue;
        const b2Vec2 p = m->GetPosition();
        const float turn = 2.39996323f * static_cast<float>(KeyOf(*m) % 4096);
        // A thousandth of a unit, or more where floats are too coarse for that.
        const float step = std::max(1e-3f, 1e-5f * (std::abs(p.x) + std::abs(p.y)));
        m->SetTransform({p.x + step * pmath::Cos(turn), p.y + step * pmath::Sin(turn)}, m->GetAngle());
        m->SetAwake(true);
    }
    coincident_.clear();
}

void PhysicsWorld::AddMover(Rigidbody2D& rb) {
    movers_.push_back(rb.weak_from_this());
}

namespace {
bool CanReceive(GameObject* g) {
    return g && g->activeInHierarchy() && !g->IsBeingRemoved() && !g->IsDestroyed();
}

template <class F>
void ToBehaviours(GameObject& g, F&& f) {
    // Reports reach every component of the object, as in the engines we model; a behaviour
    // that must ignore them while disabled checks its own flag.
    const auto& comps = g.components();
    // The size is read again on every turn because a handler may change the list; a component
    // added at the end still gets this report. The walk stops once the object is inactive or being
    // removed.
    for (size_t i = 0; i < comps.size(); ++i) {
        std::shared_ptr<Component> c = comps[i];  // held: a handler may remove it
        if (c->IsDestroyed()) continue;
        f(*c);
        if (!g.activeInHierarchy() || g.IsBeingRemoved()) break;
    }
}

// What `self` learns of its contact with `other`.
Collision2D About(Collider2D& other, Collider2D& self, GameObject& otherObject, Vector2 point = {},
                  Vector2 normal = {}, Vector2 relVel = {}) {
    return Collision2D{Ref<Collider2D>(&other),
                       Ref<Collider2D>(&self),
                       Ref<GameObject>(&otherObject),
                       Ref<Rigidbody2D>(other.attachedRigidbody()),
                       point,
                       normal,
                       relVel};
}

// Lets DeliverStays pass over objects on which no component asks for stays, before a Collision2D
// is built for them.
bool WantsCollisionStay(const GameObject& g) {
    for (auto& c : g.components())
        if (c->wantsCollisionStay()) return true;
    return false;
}
bool WantsTriggerStay(const GameObject& g) {
    for (auto& c : g.components())
        if (c->wantsTriggerStay()) return true;
    return false;
}
}  // namespace

// Looks up both colliders and takes shared ownership of their objects, which keeps the objects
// alive while handlers run. If either is gone the result is false, and callers drop the pair.
bool PhysicsWorld::Resolve(uint64_t a, uint64_t b, Sides& out) const {
    out.ca = ColliderOf(a);
    out.cb = ColliderOf(b);
    if (!out.ca || !out.cb) return false;
    out.ga = out.ca->gameObjectShared();
    out.gb = out.cb->gameObjectShared();
    return out.ga && out.gb;
}

void PhysicsWorld::Deliver(const Report& r) {
    Sides s;
    if (!Resolve(r.a, r.b, s)) return;
    Collider2D* ca = s.ca;
    Collider2D* cb = s.cb;
    auto& ga = s.ga;
    auto& gb = s.gb;
    if (r.sensor) {
        // The set is updated before any handler runs and even if neither object can receive.
        // DeliverStays walks it later in the same step, so a pair that has just entered also gets
        // its first stay.
        auto pair = PairOf(r.a, r.b);
        if (r.kind == Report::Begin) {
            triggerPairs_.insert(pair);
            if (CanReceive(ga.get())) ToBehaviours(*ga, [&](Component& c) { c.OnTriggerEnter2D(*cb); });
            // B is checked only now, after A's handlers, since they may have deactivated or
            // removed it.
            if (CanReceive(gb.get())) ToBehaviours(*gb, [&](Component& c) { c.OnTriggerEnter2D(*ca); });
        } else {
            triggerPairs_.erase(pair);
            if (CanReceive(ga.get())) ToBehaviours(*ga, [&](Component& c) { c.OnTriggerExit2D(*cb); });
            if (CanReceive(gb.get())) ToBehaviours(*gb, [&](Component& c) { c.OnTriggerExit2D(*ca); });
        }
        return;
    }
    const Collision2D toA = About(*cb, *ca, *gb, r.point, r.normal, r.relVel);
    // Box2D's normal points from A to B. With both signs flipped for B, each side gets a normal
    // pointing from itself to the other and the other's velocity minus its own.
    const Collision2D toB = About(*ca, *cb, *ga, r.point, -r.normal, -r.relVel);
    if (r.kind == Report::Begin) {
        if (CanReceive(ga.get())) ToBehaviours(*ga, [&](Component& c) { c.OnCollisionEnter2D(toA); });
        if (CanReceive(gb.get())) ToBehaviours(*gb, [&](Component& c) { c.OnCollisionEnter2D(toB); });
    } else {
        if (CanReceive(ga.get())) ToBehaviours(*ga, [&](Component& c) { c.OnCollisionExit2D(toA); });
        if (CanReceive(gb.get())) ToBehaviours(*gb, [&](Component& c) { c.OnCollisionExit2D(toB); });
    }
}

void PhysicsWorld::DispatchReports() {
    // While dispatching: a report handler's removal adds to the list being walked.
    if (dispatching_ || (reports_.empty() && forget_.empty())) return;
    dispatching_ = true;
    for (size_t i = 0; i < reports_.size(); ++i) {
        Report r = reports_[i];
        Deliver(r);
    }
    reports_.clear();
    dispatching_ = false;
    for (auto k : forget_) colliders_.erase(k);
    forget_.clear();
}

void PhysicsWorld::DeliverStays(bool solid) {
    const bool solidStays = solid && detail::collisionStayListeners.load(std::memory_order_relaxed) != 0;
    if (triggerPairs_.empty() && !solidStays) return;
    if (!triggerPairs_.empty()) {
        auto pairs = triggerPairs_;
        for (auto [a, b] : pairs) {
            Sides s;
            if (!Resolve(a, b, s)) continue;
            if (CanReceive(s.ga.get()) && WantsTriggerStay(*s.ga))
                ToBehaviours(*s.ga, [&](Component& c) { c.OnTriggerStay2D(*s.cb); });
            if (CanReceive(s.gb.get()) && WantsTriggerStay(*s.gb))
                ToBehaviours(*s.gb, [&](Component& c) { c.OnTriggerStay2D(*s.ca); });
        }
    }
    // Touching solid contacts of awake bodies: as in the engines we model, a resting heap
    // whose bodies all sleep reports no stays. Each contact is taken once, from the first of
    // its bodies that is awake, in Box2D's own (deterministic) order.
    if (!solidStays) return;
    std::vector<std::pair<uint64_t, uint64_t>> touching;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (!body->IsAwake()) continue;
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsTouching() || !c->IsEnabled()) continue;
            b2Fixture* fa = c->GetFixtureA();
            b2Fixture* fb = c->GetFixtureB();
            if (fa->IsSensor() || fb->IsSensor()) continue;
            b2Body* ba = fa->GetBody();
            b2Body* first = ba->IsAwake() ? ba : fb->GetBody();
            if (first != body) continue;
            touching.emplace_back(fa->GetUserData().pointer, fb->GetUserData().pointer);
        }
    }
    for (auto [a, b] : touching) {
        Sides s;
        if (!Resolve(a, b, s)) continue;
        const bool toAWanted = CanReceive(s.ga.get()) && WantsCollisionStay(*s.ga);
        const bool toBWanted = CanReceive(s.gb.get()) && WantsCollisionStay(*s.gb);
        if (toAWanted) {
            const Collision2D toA = About(*s.cb, *s.ca, *s.gb);
            ToBehaviours(*s.ga, [&](Component& c) { c.OnCollisionStay2D(toA); });
        }
        // The first side's handlers may have removed the other side meanwhile.
        if (toBWanted && CanReceive(s.gb.get())) {
            const Collision2D toB = About(*s.ca, *s.cb, *s.ga);
            ToBehaviours(*s.gb, [&](Component& c) { c.OnCollisionStay2D(toB); });
        }
    }
}

std::vector<Ref<Collider2D>> PhysicsWorld::OverlapPointAll(Vector2 p) {
    SyncTransforms();
    struct Q : b2QueryCallback {
        b2Vec2 p;
        std::vector<b2Fixture*> hits;
        bool ReportFixture(b2Fixture* f) override {
            // The box query yields candidates by bounding box only; TestPoint decides on the real
            // shape. Returning true keeps the query going.
            if (f->TestPoint(p)) hits.push_back(f);
            return true;
        }
    } q;
    q.p = {p.x, p.y};
    b2AABB box;
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    world_->QueryAABB(&q, box);
    std::vector<uint64_t> keys;
    for (auto* f : q.hits) keys.push_back(f->GetUserData().pointer);
    // A collider with many parts can be hit more than once: keys 5, 3, 5 become 3, 5. Sorting also
    // makes the order independent of Box2D's tree, and the lowest key is the one OverlapPoint
    // returns.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<Ref<Collider2D>> out;
    for (auto k : keys)
        if (auto* c = ColliderOf(k); c && c->isActiveAndEnabled()) out.emplace_back(c);
    return out;
}

Ref<Collider2D> PhysicsWorld::OverlapPoint(Vector2 p) {
    auto all = OverlapPointAll(p);
    return all.empty() ? Ref<Collider2D>() : all.front();
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance) {
    if (distance <= 0 || direction.sqrMagnitude() == 0) {
        // Box2D rejects rays of zero length; a zero-length ray hits what contains its origin.
        auto c = OverlapPoint(origin);
        return {c, origin};
    }
    // The branch above needs no sync of its own, as OverlapPointAll does one.
    SyncTransforms();
    struct R : b2RayCastCallback {
        b2Fixture* best = nullptr;
        b2Vec2 point{};
        float ReportFixture(b2Fixture* f, const b2Vec2& pt, const b2Vec2&, float fraction) override {
            best = f;
            point = pt;
            // Returning the fraction cuts the ray off at this hit. Box2D reports fixtures in no
            // set order, but after the cut only nearer ones can follow, so the last one recorded
            // is the nearest.
            return fraction;
        }
    } r;
    // Only the heading of direction counts: (3, 4) with a distance of 10 gives the ray (6, 8).
    Vector2 d = direction.normalized() * distance;
    world_->RayCast(&r, {origin.x, origin.y}, {origin.x + d.x, origin.y + d.y});
    if (!r.best) return {};
    return {Ref<Collider2D>(ColliderOf(r.best)), {r.point.x, r.point.y}};
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    if (!a.fixture_ || !b.fixture_) return false;
    // The list covers the whole body, with contacts of its other colliders too, so both keys are
    // compared, in either order. Nothing is synced first: the answer reflects the contacts as
    // Box2D last updated them.
    for (b2ContactEdge* e = a.fixture_->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        uint64_t ka = c->GetFixtureA()->GetUserData().pointer, kb = c->GetFixtureB()->GetUserData().pointer;
        if ((ka == a.key_ && kb == b.key_) || (ka == b.key_ && kb == a.key_)) return true;
    }
    return false;
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    // Gives a key to a collider that has none, so a pair can be ignored before its shapes are
    // built.
    if (a.key_ == 0) RegisterCollider(a);
    if (b.key_ == 0) RegisterCollider(b);
    auto pair = PairOf(a.key_, b.key_);
    if (ignore)
        ignored_.insert(pair);
    else
        ignored_.erase(pair);
    // Box2D filters existing contacts again at the next step (ends are reported then).
    for (auto* f : a.fixtures_) f->Refilter();
    for (auto* f : b.fixtures_) f->Refilter();
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    // A collider without a key counts as 0, which IgnoreCollision replaces before it stores a
    // pair, so the answer is then false.
    return ignored_.count(PairOf(a.key_, b.key_)) > 0;
}

}  // namespace eng
