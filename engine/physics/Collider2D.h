#pragma once
// Collider2D and its shapes. A collider is a fixture of the nearest Rigidbody2D on its object
// or an ancestor; without one it gets a static body of its own. A trigger reports overlaps
// (enter/stay/exit) instead of colliding.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace eng {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    float density() const { return density_; }
    void SetDensity(float d);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    Rigidbody2D* attachedRigidbody() const;
    // World point inside this collider's shape.
    bool OverlapPoint(Vector2 worldPoint) const;
    bool IsTouching(const Collider2D& other) const;
    // Centre of the shape in world coordinates.
    Vector2 worldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

    // Used by the physics world.
    void Build();
    void Unbuild();
    bool built() const { return fixture_ != nullptr; }
    b2Fixture* fixture() const { return fixture_; }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    uint64_t physicsKey() const { return key_; }
    bool ownsBody() const { return ownBody_ != nullptr; }
    b2Body* ownBody() const { return ownBody_; }
    Vector3 builtScale() const { return builtScale_; }
    Vector3 builtLocal() const { return builtLocal_; }
    float builtLocalRot() const { return builtLocalRot_; }

protected:
    // The shape in body coordinates, for a collider whose object sits at (rel, relRot) in the
    // body's frame and has the given world scale.
    virtual void MakeShape(Vector2 rel, float relRotDeg, Vector3 scale,
                           std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
    void Rebuild();

    bool isTrigger_ = false;
    Vector2 offset_{};
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;

private:
    b2Fixture* fixture_ = nullptr;  // first fixture; a polygon of many parts has more
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;  // static body of a collider without a rigid body
    // The body found when the shape was built. A copy is built afresh and finds its own, so
    // the copy constructor leaves it empty and the type states no Ref fields.
    Ref<Rigidbody2D> rbRef_;
    uint64_t key_ = 0;
    Vector3 builtScale_{};
    Vector3 builtLocal_{};
    float builtLocalRot_ = 0;
    friend class PhysicsWorld;
};

class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

protected:
    void MakeShape(Vector2 rel, float relRotDeg, Vector3 scale,
                   std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D)
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);

protected:
    void MakeShape(Vector2 rel, float relRotDeg, Vector3 scale,
                   std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    Vector2 size_{1, 1};
};

// A polygon given by its outline. A convex outline of at most 8 points is one fixture; other
// outlines are split into a few convex pieces (SplitConvex), each a fixture of the same collider.
class PolygonCollider2D : public Collider2D {
    ENGINE_COMPONENT(PolygonCollider2D)
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> pts);

protected:
    void MakeShape(Vector2 rel, float relRotDeg, Vector3 scale,
                   std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace eng
