/*
 * Places objects in a tree and converts between local and world values by walking up the parents;
 * no world value is stored. Setters change the local values and call MarkDirty, which flags the
 * whole subtree and lists live objects for the physics sync to collect with TakeMoved. Poses
 * coming from physics enter through SetWorldPoseFromPhysics instead, which does not flag the
 * transform it writes. The list of moved objects is one static shared by all transforms.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/PortableMath.h"

namespace eng {

namespace {
// Counterclockwise for positive degrees: (1, 0) by 90 gives (0, 1).
Vector2 Rotate2(Vector2 v, float deg) {
    float s, c;
    pmath::SinCos(deg * kDeg2Rad, s, c);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Transform* Transform::parent() const {
    return parentTransform_ && !parent_.expired() ? parentTransform_ : nullptr;
}

void Transform::LinkParent(const std::shared_ptr<GameObject>& parent) {
    parent_ = parent;
    // Must change together with parent_, since parent() judges this pointer by that handle.
    parentTransform_ = parent ? &parent->transform() : nullptr;
}

int Transform::childCount() const {
    // Destroyed objects may still be in the list; GetChild and Children skip them in the same way,
    // so indices and counts agree.
    int n = 0;
    for (auto& c : children_)
        if (auto p = c.lock(); p && !p->IsDestroyed()) ++n;
    return n;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0) return nullptr;
    for (auto& c : children_) {
        auto p = c.lock();
        if (!p || p->IsDestroyed()) continue;
        // i counts down on living children only: in a list of destroyed, A, B, index 1 passes A
        // and returns B.
        if (i-- == 0) return &p->transform();
    }
    return nullptr;
}

std::vector<Transform*> Transform::Children() const {
    std::vector<Transform*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        if (auto p = c.lock(); p && !p->IsDestroyed()) out.push_back(&p->transform());
    return out;
}

Transform* Transform::Find(const std::string& childName) const {
    // Looks at direct children only and returns the first match.
    for (int i = 0; i < childCount(); ++i)
        if (auto* c = GetChild(i); c->gameObject().name() == childName) return c;
    return nullptr;
}

// A root also gives 0, so 0 does not prove that there is a parent.
int Transform::GetSiblingIndex() const {
    auto* p = parent();
    if (!p) return 0;
    for (int i = 0; i < p->childCount(); ++i)
        if (p->GetChild(i) == this) return i;
    return 0;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform itself, so it counts as its own child; SetParent relies on that to
    // refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the links change, because all three walk through the current parent.
    Vector3 wp = position();
    float wr = rotation();
    Vector3 ws = lossyScale();
    // Expired entries are cleared from the old parent's list along the way.
    if (auto old = parent_.lock()) {
        auto& ch = old->transform().children_;
        std::erase_if(ch, [this](const std::weak_ptr<GameObject>& w) {
            auto p = w.lock();
            return !p || p.get() == owner_;
        });
    }
    if (newParent) {
        LinkParent(newParent->gameObject().shared());
        // The object becomes the last sibling.
        newParent->children_.push_back(owner_->shared());
    } else {
        LinkParent(nullptr);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // The scale is divided out by axis: world scale 2 under a parent scale of 4 gives local
        // 0.5. An axis where the parent's scale is 0 takes the world value undivided.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3{1, 1, 1};
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // Needed when worldPositionStays is false: the local values are kept, so the place in the
    // world may change without any setter being called.
    MarkDirty();
    bool parentActive = newParent ? newParent->gameObject().activeInHierarchy() : true;
    owner_->RecomputeActiveInHierarchy(parentActive);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(float deg) {
    localRotation_ = deg;
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::TransformPoint(Vector3 l) const {
    // Scale, then rotation, then offset, then the same in the parent. With scale 2, rotation 90
    // and position (5, 0), local (1, 0) becomes (2, 0), (0, 2) and at last (5, 2).
    Vector2 v = Rotate2({l.x * localScale_.x, l.y * localScale_.y}, localRotation_);
    Vector3 p{localPosition_.x + v.x, localPosition_.y + v.y, localPosition_.z + l.z * localScale_.z};
    if (auto* par = parent()) return par->TransformPoint(p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    // Undoes TransformPoint in reverse, outermost ancestor first: (5, 2) from the example there
    // gives (0, 2), (2, 0) and (1, 0).
    Vector3 inParent = parent() ? parent()->InverseTransformPoint(w) : w;
    Vector2 d = Rotate2({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
    // A zero scale cannot be undone; the value passes undivided rather than becoming infinite.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y),
            div(inParent.z - localPosition_.z, localScale_.z)};
}

Vector3 Transform::position() const {
    // localPosition_ is in the parent's space, so this transform's own rotation and scale play no
    // part.
    if (auto* par = parent()) return par->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent() ? parent()->InverseTransformPoint(p) : p;
    MarkDirty();
}

float Transform::rotation() const {
    // A plain sum that is not wrapped: 300 under a parent at 100 gives 400.
    float r = localRotation_;
    for (auto* t = parent(); t; t = t->parent()) r += t->localRotation_;
    return r;
}

void Transform::SetRotation(float deg) {
    float pr = parent() ? parent()->rotation() : 0.0f;
    // World 90 under a parent at 30 is stored as 60.
    localRotation_ = deg - pr;
    MarkDirty();
}

float Transform::eulerZ() const {
    return Mathf::NormalizeAngle360(rotation());
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplied axis by axis; the rotations between the levels are left out.
    for (auto* t = parent(); t; t = t->parent())
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

Vector3 Transform::up() const {
    Vector2 v = Rotate2({0, 1}, rotation());
    return {v.x, v.y, 0};
}
Vector3 Transform::right() const {
    Vector2 v = Rotate2({1, 0}, rotation());
    return {v.x, v.y, 0};
}

void Transform::SetWorldPoseFromPhysics(Vector2 p, float deg) {
    // Nearly every body: a piece at the root of the scene with nothing under it. The same
    // values as below, without the walks.
    if (children_.empty() && !parentTransform_) {
        localPosition_.x = p.x;
        localPosition_.y = p.y;
        localRotation_ = deg;
        return;
    }
    // Children with bodies of their own stay where their bodies are.
    struct Kept {
        Transform* t;
        Vector3 pos;
        float rot;
    };
    // These poses must be read before this transform changes, since position() and rotation() walk
    // through it.
    std::vector<Kept> kept;
    for (auto& c : children_)
        if (auto ch = c.lock(); ch && ch->transform().physicsDriven_)
            kept.push_back({&ch->transform(), ch->transform().position(), ch->transform().rotation()});
    // A body has no z, so the world z is kept.
    Vector3 w{p.x, p.y, position().z};
    localPosition_ = parent() ? parent()->InverseTransformPoint(w) : w;
    float pr = parent() ? parent()->rotation() : 0.0f;
    localRotation_ = deg - pr;
    // Each kept child goes through the same steps for its own children.
    for (auto& k : kept) k.t->SetWorldPoseFromPhysics(k.pos, k.rot);
    // Other children move with this body; the physics sync checks whether their colliders
    // moved relative to it.
    for (auto& c : children_)
        if (auto ch = c.lock(); ch && !ch->transform().physicsDriven_) ch->transform().MarkDirty();
}

namespace {
std::vector<std::weak_ptr<GameObject>>& Moved() {
    static std::vector<std::weak_ptr<GameObject>> m;
    return m;
}
}  // namespace

bool Transform::AnyMoved() {
    return !Moved().empty();
}

std::vector<std::weak_ptr<GameObject>> Transform::TakeMoved() {
    // The swap leaves the list empty, so objects moved from here on go into a new one. The dirty
    // flags are not touched.
    std::vector<std::weak_ptr<GameObject>> out;
    out.swap(Moved());
    return out;
}

void Transform::MarkDirty() {
    // The flag keeps an object from being listed twice; until ClearPhysicsDirty is called, further
    // moves do not list it again.
    if (!physicsDirty_ && owner_->IsLive()) Moved().push_back(owner_->shared());
    physicsDirty_ = true;
    // Goes on even if this transform was already dirty, because a child's flag may have been
    // cleared on its own.
    for (auto& c : children_)
        if (auto p = c.lock()) p->transform().MarkDirty();
}

}  // namespace eng
