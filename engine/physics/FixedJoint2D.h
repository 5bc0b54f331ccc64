#pragma once
// FixedJoint2D: welds this object's body to connectedBody where they stand when it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class b2Joint;

namespace eng {

class Rigidbody2D;

class FixedJoint2D : public Component {
    ENGINE_COMPONENT(FixedJoint2D)
public:
    FixedJoint2D() = default;
    FixedJoint2D(const FixedJoint2D& o) : Component(o), connectedBody(o.connectedBody), enableCollision(o.enableCollision) {}
    ~FixedJoint2D() override;

    Ref<Rigidbody2D> connectedBody;
    bool enableCollision = false;
    void ForEachRef(RefVisitor& v) override { v(connectedBody); }
    bool IsConnected() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Creates the weld when both bodies exist (again after a body was re-created).
    void Connect();
    void Disconnect();

private:
    friend class PhysicsWorld;
    b2Joint* joint_ = nullptr;  // owned by the physics world
};

}  // namespace eng
