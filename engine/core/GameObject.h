#pragma once
// GameObject: a named, tagged scene object with an active flag, a transform and an ordered
// list of components. Owned by the World (live objects) or by the template registry.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class World;

namespace detail {
// dynamic_cast<T*> of a component, remembered by the component's type. A cast that fails walks
// the type's bases and compares their type records by name (strcmp), and behaviours ask every
// frame for neighbours that most objects do not have. What the cast gives is the same for every
// object of one type (the T inside it sits at one offset, or there is none), so each type is
// cast once a thread and then looked up here.
template <class T>
T* CastComponent(Component* p) {
    // A table of its own for each T and thread, of plain values (nothing to free when the
    // thread ends); past 48 types a new one is cast each time.
    struct Seen {
        const std::type_info* type;
        std::int32_t offset;  // of the T inside, or kNotT
    };
    constexpr std::int32_t kNotT = INT32_MIN;
    constexpr size_t kSlots = 64, kMaxUsed = 48;
    static thread_local Seen slots[kSlots];
    static thread_local size_t used;
    const std::type_info* type = &typeid(*p);
    size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 58;
    for (; slots[i].type; i = (i + 1) % kSlots)
        if (slots[i].type == type)
            return slots[i].offset == kNotT
                       ? nullptr
                       : reinterpret_cast<T*>(reinterpret_cast<char*>(p) + slots[i].offset);
    T* t = dynamic_cast<T*>(p);
    const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(p) : 0;
    if (used < kMaxUsed && offset > kNotT && offset <= INT32_MAX) {
        slots[i] = {type, t ? static_cast<std::int32_t>(offset) : kNotT};
        ++used;
    }
    return t;
}
}  // namespace detail

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool a);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // True for objects of the live world (not templates).
    bool IsLive() const { return live_; }
    // The world that holds the object while it is live (null for templates).
    const World* world() const { return world_; }
    // Scene the object belongs to; "DontDestroyOnLoad" once marked to survive.
    const std::string& sceneName() const { return sceneName_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(c);
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            Component* p = c.get();
            if (p->IsPendingDestroy()) continue;
            // Behaviours ask for their neighbours every frame, mostly by their exact type: a
            // comparison of type records answers that without the search of a cast.
            if (&typeid(*p) == &typeid(T)) return static_cast<T*>(p);
            if (auto* t = detail::CastComponent<T>(p)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsPendingDestroy())
                if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive children only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (int i = 0; i < transform_.childCount(); ++i)
            if (auto* t = transform_.GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    std::shared_ptr<GameObject> shared() {
        return std::static_pointer_cast<GameObject>(shared_from_this());
    }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::shared_ptr<Component> c);
    void RecomputeActiveInHierarchy(bool parentActive, bool top = true);

    std::string name_;
    std::string tag_ = "Untagged";
    std::string sceneName_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    World* world_ = nullptr;  // cleared when that world goes before the object
    bool awoken_ = false;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    uint64_t seq_ = 0;  // place in the world's creation order (see World::PassEntry)
};

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

}  // namespace eng
