#pragma once
// PhysicsWorld: the Box2D world behind the physics components. Box2D forbids changing the
// world inside its callbacks, so contact begins and ends are buffered during Step and
// dispatched after it to the behaviours of both objects. Removing a body reports the end of
// its contacts to the survivors in the same way.
//
// Box2D trusts its input: a position or speed that is not finite makes it assert or loop for
// ever in its time of impact, and far from the origin floats lose the precision the solver
// needs. So every body is checked where it enters the world and around every step: a body
// whose position, angle or speed is not finite or lies beyond the bounds below, or that is
// pushed by a force that is, leaves the Box2D world at once and its object is destroyed at
// the end of the frame, with one error line in the log. The rest of the world goes on.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class b2Joint;

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;
class FixedJoint2D;
class Transform;
class World;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    explicit operator bool() const { return collider.GetObject() != nullptr; }
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    static PhysicsWorld& Current();
    static bool HasCurrent();

    // Beyond these a body counts as lost: world units from the origin, units per second, and
    // the size of one force or torque.
    static constexpr float kWorldBound = 1e5f;
    static constexpr float kMaxSpeed = 1e6f;
    static constexpr float kMaxForce = 1e15f;
    // Whether a point, a pose or a velocity is one Box2D can simulate.
    static bool InBounds(Vector2 p);
    static bool SaneVelocity(Vector2 v, float angularDegPerSec);
    // "(x, y)" in a short form, for the error lines.
    static std::string Shown(Vector2 v);
    // Takes every body and collider of the object's tree out of the Box2D world now and
    // destroys the object at the end of the frame, writing `why` to the error log (once:
    // an object already on its way out is taken out quietly).
    void RemoveLost(GameObject& go, const std::string& why);

    b2World& b2() { return *world_; }
    Vector2 gravity() const;
    void SetGravity(Vector2 g);

    // One fixed step: take over moved transforms, Step, write poses back, dispatch reports.
    void Step(float dt);
    // Takes over transforms moved by code at once.
    void SyncTransforms();
    // Delivers the buffered reports (used after a step and after removals).
    void DispatchReports();

    // Queries.
    std::vector<Ref<Collider2D>> OverlapPointAll(Vector2 p);
    Ref<Collider2D> OverlapPoint(Vector2 p);
    // A ray of length zero: the first collider containing the origin.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 0);
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;

    // Registration by the components.
    uint64_t RegisterCollider(Collider2D& c);
    void UnregisterCollider(uint64_t key);
    // Gives the new body of `rb` its slot (see BodySlot) and the next key.
    void RegisterBody(Rigidbody2D& rb, b2Body& body);
    void AddMover(Rigidbody2D& rb);  // a kinematic move is due at the next step
    // Code set a body's speed or pushed it: the next step checks the moving bodies first.
    void NoteSpeedSet() { speedSet_ = true; }
    // Before the body of `rb` is destroyed, or when `rb` itself goes with its body still in
    // the world: the slot is emptied, so that nothing is written through it again.
    void UnregisterBody(Rigidbody2D& rb);
    // The key of a registered body (in the order bodies were made), 0 for any other body.
    uint64_t KeyOf(b2Body& b) const;
    void OnJointGone(b2Joint* j);
    void RegisterJoint(b2Joint* j, FixedJoint2D& owner);
    void UnregisterJoint(b2Joint* j);
    void OnFixtureGone(b2Fixture* f);

    int bodyCount() const;
    int pendingReports() const { return static_cast<int>(reports_.size()); }

    struct Report {
        enum Kind { Begin, End } kind;
        uint64_t a, b;  // collider keys
        bool sensor;
        Vector2 point, normal, relVel;
    };

private:
    class Listener;
    class Filter;
    class Destruction;
    Collider2D* ColliderOf(uint64_t key) const;
    // The two colliders of a pair of keys and their objects; false when either is gone.
    struct Sides {
        Collider2D* ca = nullptr;
        Collider2D* cb = nullptr;
        std::shared_ptr<GameObject> ga, gb;
    };
    bool Resolve(uint64_t a, uint64_t b, Sides& out) const;
    Collider2D* ColliderOf(b2Fixture* f) const;
    void Deliver(const Report& r);
    // Removes every moving body that has become lost (see above).
    void RemoveLostBodies();
    // A moving body that has become lost, with why, goes onto the list.
    using LostList = std::vector<std::pair<std::weak_ptr<Object>, std::string>>;
    // True when the body is lost (noted in the list, to be removed after the walk).
    bool NoteIfLost(b2Body& b, LostList& lost) const;
    void RemoveAll(const LostList& lost);
    // solid = false leaves out the solid contacts (nothing awake can be touching).
    void DeliverStays(bool solid);
    // Sets apart the bodies of the circle pairs the step found one on the other.
    void SeparateCoincident();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<Destruction> destruction_;
    std::unordered_map<uint64_t, std::weak_ptr<Object>> colliders_;
    // Every step writes the pose of each awake body back into its object's transform. The
    // body's user data numbers its slot here (the index plus one; 0 on the static body a
    // collider makes for itself), so the walk reaches the transform with no look-up and no
    // lock. A slot is filled where its body is made and emptied before the body is destroyed
    // or when its component goes (UnregisterBody), and the walk takes a slot only while it
    // names the very body being walked: a slot emptied or filled again by another body is
    // passed over. The transform is embedded in the component's object, which lets go of its
    // components only through their removal (OnDisable empties the slot first) or in the
    // world's teardown, after which no step runs.
    struct BodySlot {
        b2Body* body = nullptr;  // none: free
        Transform* transform = nullptr;
        uint64_t key = 0;
        std::weak_ptr<Object> owner;  // the Rigidbody2D, for the walks that need more than the pose
    };
    // The slot of a body, or none when the body has none (or no longer).
    const BodySlot* SlotOf(b2Body& b) const;
    // Whether any body that is not static is awake: when none is, a step has no pose to write
    // back and no lost body to find.
    bool AnyMovingAwake() const;
    std::vector<BodySlot> slots_;
    std::vector<b2Body*> slotBodies_;  // the body of each slot, apart: AnyMovingAwake reads no more
    std::vector<uint32_t> freeSlots_;
    std::vector<std::weak_ptr<Object>> movers_;
    bool speedSet_ = false;  // since the last step
    std::unordered_map<b2Joint*, std::weak_ptr<Object>> joints_;
    std::set<std::pair<uint64_t, uint64_t>> ignored_;
    std::set<std::pair<uint64_t, uint64_t>> triggerPairs_;  // overlapping trigger pairs
    std::vector<Report> reports_;
    std::vector<std::pair<b2Body*, b2Body*>> coincident_;  // found in the step, cleared after it
    std::vector<uint64_t> forget_;
    uint64_t nextKey_ = 1;
    bool dispatching_ = false;
};

// Static shorthands for game code.
namespace Physics2D {
inline std::vector<Ref<Collider2D>> OverlapPointAll(Vector2 p) { return PhysicsWorld::Current().OverlapPointAll(p); }
inline RaycastHit2D Raycast(Vector2 o, Vector2 d, float dist = 0) { return PhysicsWorld::Current().Raycast(o, d, dist); }
inline void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true) {
    PhysicsWorld::Current().IgnoreCollision(a, b, ignore);
}
inline void SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }
inline bool IsTouching(const Collider2D& a, const Collider2D& b) { return PhysicsWorld::Current().IsTouching(a, b); }
}  // namespace Physics2D

}  // namespace eng
