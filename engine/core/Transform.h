#pragma once
// Transform: place of a GameObject in the tree (parent, ordered children) and in the plane
// (position, z rotation in degrees, scale), local and world.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Tree.
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int i) const;  // nullptr outside 0..childCount()-1
    // The children GetChild counts, in order, in one pass (a loop of GetChild over childCount
    // walks the list again for every child).
    std::vector<Transform*> Children() const;
    Transform* Find(const std::string& childName) const;
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& other) const;

    // Local values.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float deg);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    float rotation() const;  // degrees about z, world
    void SetRotation(float deg);
    // The z angle normalised to [0, 360), as the engines we model report eulerAngles.z.
    float eulerZ() const;
    Vector3 lossyScale() const;
    void Rotate(float degZ) { SetLocalRotation(localRotation_ + degZ); }
    void Translate(Vector3 d) { SetPosition(position() + d); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 up() const;     // world direction of local +y
    Vector3 right() const;  // world direction of local +x

    // Physics bookkeeping: set whenever code moves this transform or an ancestor.
    bool physicsDirty() const { return physicsDirty_; }
    void ClearPhysicsDirty() { physicsDirty_ = false; }
    // Objects whose transforms were moved by code since the last physics sync (live ones only).
    static std::vector<std::weak_ptr<GameObject>> TakeMoved();
    static bool AnyMoved();
    // Set while a body of its own drives this transform: when a parent moves by physics, such a
    // child keeps its place in the world (its body decides where it is).
    void SetPhysicsDriven(bool d) { physicsDriven_ = d; }
    bool physicsDriven() const { return physicsDriven_; }
    // Used by the physics step to write a body's pose back without marking it dirty.
    void SetWorldPoseFromPhysics(Vector2 p, float deg);

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    // The parent, or none; parentTransform_ is its transform, read only while the weak handle
    // says the parent lives (a lock is two atomic operations, and the world's walks up the
    // tree ask for the parent of every body on every physics step).
    void LinkParent(const std::shared_ptr<GameObject>& parent);
    GameObject* owner_;  // the GameObject that embeds this transform; same lifetime
    std::weak_ptr<GameObject> parent_;
    Transform* parentTransform_ = nullptr;
    std::vector<std::weak_ptr<GameObject>> children_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    bool physicsDirty_ = false;
    bool physicsDriven_ = false;
};

}  // namespace eng
