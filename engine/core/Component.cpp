#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

GameObject& Component::gameObject() const {
    // A component always lives on an object; the object owns it. Asked for many times a
    // frame, so the handle is only asked whether the object still exists (locking it costs
    // two atomic operations).
    GameObject* p = owner_.expired() ? nullptr : ownerRaw_;
    return *p;
}

Transform& Component::transform() const { return gameObject().transform(); }
const std::string& Component::name() const { return gameObject().name(); }

bool Component::isActiveAndEnabled() const {
    auto p = owner_.lock();
    return enabled_ && p && p->activeInHierarchy() && !IsDestroyed();
}

void Component::Update() {
    skipUpdate_ = true;
    RefreshPasses();
}
void Component::FixedUpdate() {
    skipFixedUpdate_ = true;
    RefreshPasses();
}
void Component::LateUpdate() {
    skipLateUpdate_ = true;
    RefreshPasses();
}

void Component::RefreshPasses() {
    if (owner_.expired()) return;
    if (World* w = ownerRaw_->world_) w->RefreshPassState(*this);
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    RefreshPasses();
    auto go = owner_.lock();
    if (!go || !go->IsLive() || !go->activeInHierarchy() || !awoken_ || IsDestroyed()) return;
    if (e) {
        if (!enabledCalled_) {
            enabledCalled_ = true;
            OnEnable();
            World::Current().NotifyEnabled(*this);
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        if (IsBehaviour()) static_cast<Behaviour*>(this)->StopAllCoroutines();
        OnDisable();
    }
}

}  // namespace eng
