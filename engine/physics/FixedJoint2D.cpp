/*
 * Creates and destroys a Box2D weld between two bodies, tried both on enabling and at Start, and
 * registered with the physics world so that joint_ is cleared when Box2D removes the joint along
 * with a body.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

FixedJoint2D::~FixedJoint2D() = default;

void FixedJoint2D::OnEnable() { Connect(); }
void FixedJoint2D::Start() { Connect(); }  // the connected body may have been created since
void FixedJoint2D::OnDisable() { Disconnect(); }

void FixedJoint2D::Connect() {
    if (joint_ || !PhysicsWorld::HasCurrent()) return;
    auto* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody.Get();
    if (!own || !own->body() || !other || !other->body() || own == other) return;
    b2WeldJointDef def;
    // The anchor is this body's origin, and the weld holds the relative angle the bodies have at
    // this moment.
    def.Initialize(own->body(), other->body(), own->body()->GetPosition());
    def.collideConnected = enableCollision;
    joint_ = PhysicsWorld::Current().b2().CreateJoint(&def);
    PhysicsWorld::Current().RegisterJoint(joint_, *this);
}

void FixedJoint2D::Disconnect() {
    if (!joint_ || !PhysicsWorld::HasCurrent()) return;
    b2Joint* j = joint_;
    joint_ = nullptr;
    PhysicsWorld::Current().UnregisterJoint(j);
    PhysicsWorld::Current().b2().DestroyJoint(j);
}

}  // namespace eng
