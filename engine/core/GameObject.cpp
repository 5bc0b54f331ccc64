#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::shared_ptr<Component> c) {
    c->owner_ = shared();
    c->ownerRaw_ = this;
    components_.push_back(c);
    // Not on an object whose removal has taken effect: nothing would ever call it.
    if (live_ && !IsDestroyed()) World::Current().RegisterComponent(c);
    if (live_ && awoken_ && activeInHierarchy_ && !World::Current().building()) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have disabled the component, deactivated the object or requested a removal, so
        // the state is read again here.
        if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && !c->IsPendingDestroy()) {
            c->enabledCalled_ = true;
            c->OnEnable();
            World::Current().NotifyEnabled(*c);
        }
    }
}

void GameObject::SetActive(bool a) {
    if (activeSelf_ == a) return;
    activeSelf_ = a;
    auto* p = transform_.parent();
    // A root counts as having an active parent.
    RecomputeActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RecomputeActiveInHierarchy(bool parentActive, bool top) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // Before any handler runs: a pass that goes on after them calls by the new state.
    if (changed && live_ && world_)
        for (auto& c : components_) world_->RefreshPassState(*c);
    const bool inPlay = live_ && World::HasCurrent() && !World::Current().building() && !IsDestroyed();
    if (changed && inPlay && !now) {
        for (size_t i = 0; i < components_.size(); ++i) {
            auto c = components_[i];
            if (!c->enabledCalled_) continue;
            c->enabledCalled_ = false;
            if (c->IsBehaviour()) static_cast<Behaviour*>(c.get())->StopAllCoroutines();
            c->OnDisable();
        }
    }
    for (auto& w : transform_.children_)
        if (auto ch = w.lock()) ch->RecomputeActiveInHierarchy(now, false);
    // The object whose change started this walk activates its whole tree, parents first.
    if (top && changed && inPlay && now) World::Current().ActivateTree(*this);
}

}  // namespace eng
