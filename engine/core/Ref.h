#pragma once
// Ref<T>: the weak handle to a scene object or component. Anything that may outlive its
// target (a partner piece, a timer record, a list of touching pieces) keeps a Ref, never a
// raw pointer. A Ref reads as gone (Get() == nullptr) once its target has been destroyed;
// until the end of the frame in which Destroy was called the target is still readable.
//
// When World::Instantiate copies an object tree, the Refs of each copied component that name
// something inside the tree are pointed at the copy. The copy finds them through the
// component's own list of its Ref fields (Component::ForEachRef, walked by a RefVisitor), so
// nothing outside the component has to know where its handles live.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) {
        if (o) ResetTarget(std::const_pointer_cast<Object>(o->shared_from_this()));
    }
    RefBase(const RefBase& o) : target_(o.target_), raw_(o.raw_) { ++copiesMade_; }
    RefBase& operator=(const RefBase& o) = default;
    RefBase(RefBase&& o) noexcept = default;
    RefBase& operator=(RefBase&& o) noexcept = default;
    ~RefBase() = default;

    // Scene objects live on the main thread only, so a target that has not expired cannot
    // go before the caller is done with it: reading the handle asks whether it expired, with
    // no lock (two atomic operations on every read of every handle, every frame).
    Object* GetObject() const {
        if (target_.expired() || raw_->IsDestroyed()) return nullptr;
        return raw_;  // kept alive by its owner until the end of the frame at least
    }
    // Identity of the target, also after it is gone (for comparisons of records).
    const void* Key() const { return target_.lock().get(); }
    bool SameTarget(const RefBase& o) const {
        return !target_.owner_before(o.target_) && !o.target_.owner_before(target_);
    }
    void ResetTarget(const std::shared_ptr<Object>& o) {
        target_ = o;
        raw_ = o.get();
    }
    std::shared_ptr<Object> LockRaw() const { return target_.lock(); }

    // How many Refs this thread has copy-constructed so far. Instantiate compares the count a
    // component's copy makes with the Refs the component states in ForEachRef: a Ref field
    // left out of the list would keep pointing into the original tree, and is reported.
    static uint64_t CopiesMade() { return copiesMade_; }

private:
    std::weak_ptr<Object> target_;
    Object* raw_ = nullptr;  // what target_ points at; read only while target_ has not expired
    static inline thread_local uint64_t copiesMade_ = 0;
};

// Walks the Ref fields a component states (Component::ForEachRef). A type lists them in one
// call, v(a, b, list, ...), each field a Ref, a C array, a std::vector or a std::pair of
// those, or a record type with a ForEachRef(RefVisitor&) of its own. A field of any other
// shape does not compile, so a handle cannot hide in a container the walk does not know.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;

    template <class... Fields>
    void operator()(Fields&... fields) {
        (Field(fields), ...);
    }

protected:
    virtual void Visit(RefBase& ref) = 0;

private:
    void Field(RefBase& ref) { Visit(ref); }
    template <class T>
    void Field(std::vector<T>& list) {
        for (auto& e : list) Field(e);
    }
    template <class T, std::size_t N>
    void Field(T (&array)[N]) {
        for (auto& e : array) Field(e);
    }
    template <class A, class B>
    void Field(std::pair<A, B>& p) {
        Field(p.first);
        Field(p.second);
    }
    template <class Record>
    requires requires(Record& r, RefVisitor& v) { r.ForEachRef(v); }
    void Field(Record& record) { record.ForEachRef(*this); }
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
