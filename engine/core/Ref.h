#pragma once
// Ref<T>: the weak handle to a scene object or component. Anything that may outlive its
// target (a partner piece, a timer record, a list of touching pieces) keeps a Ref, never a
// raw pointer. A Ref reads as gone (Get() == nullptr) once its target has been destroyed;
// until the end of the frame in which Destroy was called the target is still readable.
//
// Copying a Ref while World::Instantiate copies an object tree records the Ref, so that
// references that point inside the copied tree can be redirected into the copy afterwards. A
// Ref that ends while the copy is still being made (a temporary in a copy constructor, the old
// storage of a growing list) takes itself off the record, so none is left dangling.
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class RefBase;

namespace detail {
// Active while Instantiate copies components: every Ref copy-constructed meanwhile is noted.
struct CloneRecorder {
    std::vector<RefBase*> refs;
    void Forget(const RefBase* ref) {
        for (auto it = refs.end(); it != refs.begin();)
            if (*--it == ref) {
                refs.erase(it);
                return;
            }
    }
};
CloneRecorder*& ActiveCloneRecorder();
}  // namespace detail

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) {
        if (o) target_ = std::const_pointer_cast<Object>(o->shared_from_this());
    }
    RefBase(const RefBase& o) : target_(o.target_) { Note(); }
    RefBase& operator=(const RefBase& o) {
        target_ = o.target_;
        return *this;
    }
    RefBase(RefBase&& o) noexcept : target_(std::move(o.target_)) { Note(); }
    ~RefBase() {
        if (auto* r = detail::ActiveCloneRecorder()) r->Forget(this);
    }
    RefBase& operator=(RefBase&& o) noexcept {
        target_ = std::move(o.target_);
        return *this;
    }

    Object* GetObject() const {
        auto sp = target_.lock();
        if (!sp || sp->IsDestroyed()) return nullptr;
        return sp.get();  // kept alive by its owner until the end of the frame at least
    }
    // Identity of the target, also after it is gone (for comparisons of records).
    const void* Key() const { return target_.lock().get(); }
    bool SameTarget(const RefBase& o) const {
        return !target_.owner_before(o.target_) && !o.target_.owner_before(target_);
    }
    void ResetTarget(const std::shared_ptr<Object>& o) { target_ = o; }
    std::shared_ptr<Object> LockRaw() const { return target_.lock(); }

private:
    void Note() {
        if (auto* r = detail::ActiveCloneRecorder()) r->refs.push_back(this);
    }
    std::weak_ptr<Object> target_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(const T* t) : RefBase(t) {}  // NOLINT: a handle is made from any live object
    Ref(const T& t) : RefBase(&t) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& u) : RefBase(u) {}  // NOLINT

    T* Get() const { return static_cast<T*>(static_cast<Object*>(GetObject())); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return SameTarget(o); }
    bool operator==(const T* t) const { return Get() == t; }
};

}  // namespace eng
