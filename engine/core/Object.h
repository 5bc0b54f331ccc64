#pragma once
// Base of every scene object and component: identity and the destroyed flag
// that weak handles test.
#include <cstdint>
#include <memory>

namespace eng {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&);             // a copy gets a fresh identity
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    uint64_t GetInstanceID() const { return instanceId_; }
    // True once the object has been removed for good; weak handles read as gone from then on.
    bool IsDestroyed() const { return destroyed_; }
    // True from the moment a removal was requested until it takes effect.
    bool IsPendingDestroy() const { return pendingDestroy_; }

protected:
    friend class World;
    uint64_t instanceId_;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool removing_ = false;  // its removal is being carried out right now
public:
    bool IsBeingRemoved() const { return removing_; }
};

}  // namespace eng
