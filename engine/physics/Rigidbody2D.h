#pragma once
// Rigidbody2D: a Box2D body for its object. Its colliders, on the object or on children,
// become the body's fixtures.
#include <box2d/b2_body.h>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
    ENGINE_COMPONENT(Rigidbody2D)
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    // Inline, with Box2D's body in view: a piece reads its speed every frame, and the call
    // cost more than the reading.
    Vector2 velocity() const {
        if (!body_) return velocity_;
        const b2Vec2 v = body_->GetLinearVelocity();
        return {v.x, v.y};
    }
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degPerSec);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    float drag() const { return linearDamping_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDamping_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return fixedRotation_; }
    void SetFreezeRotation(bool f);
    bool continuousCollision() const { return bullet_; }
    void SetContinuousCollision(bool c);
    float mass() const;

    void AddForce(Vector2 f, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float t);
    // Kinematic moves: reach the pose over the next physics step, pushing what lies in the way.
    void MovePosition(Vector2 p);
    void MoveRotation(float deg);
    Vector2 position() const;
    float rotation() const;
    void WakeUp();
    bool IsAwake() const;

    b2Body* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vector2 velocity_{};
    float angularVelocity_ = 0;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    b2Body* body_ = nullptr;           // owned by the physics world; cleared when the body is destroyed
    PhysicsWorld* physics_ = nullptr;  // the world of body_, read only while body_ is set
    bool hasMoveTarget_ = false;
    Vector2 movePos_{};
    float moveRot_ = 0;
    bool hasMoveRot_ = false;
};

}  // namespace eng
