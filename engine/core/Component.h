#pragma once
// Component: a piece of data or behaviour attached to a GameObject. Every callback the frame
// loop and the physics step deliver is a virtual here, so that engine components (bodies,
// colliders, renderers) and the game's behaviours share one lifecycle.
#include <atomic>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class Transform;
struct Collision2D;
class Collider2D;
class Component;

namespace detail {
template <class T>
struct StayListener;
}

// Declares the type name and the copy used by Instantiate. Every component type states it.
#define ENGINE_COMPONENT(Type)                                          \
public:                                                                 \
    const char* TypeName() const override {                             \
        return #Type;                                                   \
    }                                                                   \
    std::shared_ptr<::eng::Component> CloneComponent() const override { \
        return std::make_shared<Type>(*this);                           \
    }                                                                   \
                                                                        \
private:                                                                \
    [[no_unique_address]] ::eng::detail::StayListener<Type> stayListener_;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    ~Component() override = default;

    virtual const char* TypeName() const = 0;
    virtual std::shared_ptr<Component> CloneComponent() const = 0;
    // Behaviours (game logic) answer true; engine components false. Used for listings.
    virtual bool IsBehaviour() const { return false; }
    // The world's list of drawing components this type joins (kDrawnInWorld, kDrawnCanvas),
    // or kNotDrawn: the renderers walk those lists, not every component of every object.
    static constexpr int kNotDrawn = -1, kDrawnInWorld = 0, kDrawnCanvas = 1;
    virtual int DrawnList() const { return kNotDrawn; }
    // The Ref fields this type's copy carries, that is every Ref its copy constructor copies
    // (single handles, lists, records holding them): Instantiate points those that name a
    // part of the copied tree at the copy's part. A type with Ref fields overrides this with
    // one call, v(field, list, ...), and a type derived from one that states fields starts
    // with its base's list. Instantiate logs an error for a copy that carries more Refs than
    // its type states, and the content tests copy every template to make sure none does.
    virtual void ForEachRef(RefVisitor&) {}

    GameObject& gameObject() const;
    std::shared_ptr<GameObject> gameObjectShared() const { return owner_.lock(); }
    Transform& transform() const;
    const std::string& name() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame loop calls these for every component; one that does not override them answers
    // the first call here and is skipped from then on (do not call these base versions).
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Physics reports. Like the engines this one models, they reach every behaviour of an
    // active object, enabled or not; a behaviour that must ignore them while disabled checks
    // its own flag.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    // The stays come every physics step for every touching pair; a component that does not
    // take them answers the first one here and is skipped from then on.
    virtual void OnCollisionStay2D(const Collision2D&) { wantsCollisionStay_ = false; }
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) { wantsTriggerStay_ = false; }
    virtual void OnTriggerExit2D(Collider2D&) {}

    bool wantsCollisionStay() const { return wantsCollisionStay_; }
    bool wantsTriggerStay() const { return wantsTriggerStay_; }

protected:
    friend class GameObject;
    friend class World;
    std::weak_ptr<GameObject> owner_;
    GameObject* ownerRaw_ = nullptr;  // the object owner_ names, read without locking it
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool wantsCollisionStay_ = true;
    bool skipUpdate_ = false;
    bool skipFixedUpdate_ = false;
    bool skipLateUpdate_ = false;
    bool wantsTriggerStay_ = true;
    uint64_t seq_ = 0;  // order of joining a live object (see World::PassEntry)

private:
    // The frame-loop passes keep what they decide by beside each entry: a change to it tells
    // the world of the component's object.
    void RefreshPasses();
};

namespace detail {
// The live components, of every world, whose type takes collision stays (overrides
// OnCollisionStay2D). While there are none, the physics step gives none: walking every
// touching contact of a big heap for nobody cost a tenth of its frame.
inline std::atomic<long> collisionStayListeners{0};

template <class T>
struct StayListener {
    StayListener() { Count(1); }
    StayListener(const StayListener&) { Count(1); }
    StayListener& operator=(const StayListener&) { return *this; }
    ~StayListener() { Count(-1); }
    static void Count(long d) {
        using Base = void (Component::*)(const Collision2D&);
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay2D), Base>)
            collisionStayListeners.fetch_add(d, std::memory_order_relaxed);
    }
};
}  // namespace detail

}  // namespace eng
