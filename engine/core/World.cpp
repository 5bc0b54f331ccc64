#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
World* gCurrent = nullptr;

// Points each Ref it is shown that names a part of the copied tree (an object or a component
// of the original) at that part's copy, and counts the Refs it was shown.
class IntoTheCopy final : public RefVisitor {
public:
    explicit IntoTheCopy(const std::unordered_map<const Object*, std::shared_ptr<Object>>& copyOf)
        : copyOf_(copyOf) {}
    uint64_t walked = 0;

private:
    void Visit(RefBase& ref) override {
        // Counts empty Refs as well, since the tally is compared with the number of Refs copied,
        // not with the targets found.
        ++walked;
        auto target = ref.LockRaw();
        if (!target) return;
        auto it = copyOf_.find(target.get());
        // A target outside the copied tree isn't in the map, so that Ref goes on naming the same
        // object as the original's.
        if (it != copyOf_.end()) ref.ResetTarget(it->second);
    }
    const std::unordered_map<const Object*, std::shared_ptr<Object>>& copyOf_;
};
}  // namespace

World::World() { gCurrent = this; }
World::~World() {
    // Tear down without callbacks: the engine has already delivered quit and scene teardown.
    // An object someone still holds no longer names this world, so that no change to it
    // reaches for the lists freed here.
    for (auto& go : objects_) go->world_ = nullptr;
    fixedPass_.clear();
    updatePass_.clear();
    latePass_.clear();
    for (auto& list : drawn_) list.clear();
    arrivals_.clear();
    objects_.clear();
    pending_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

World& World::Current() {
    assert(gCurrent && "no World is running");
    return *gCurrent;
}
bool World::HasCurrent() { return gCurrent != nullptr; }

// Makes a fresh object part of this world without any callback. During a build it is also
// remembered, so that EndSceneBuild can wake it.
GameObject& World::Adopt(std::shared_ptr<GameObject> go) {
    go->live_ = true;
    go->world_ = this;
    go->sceneName_ = sceneName_;
    NumberObject(*go);
    objects_.push_back(go);
    if (building_) newDuringBuild_.push_back(go);
    return *go;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::make_shared<GameObject>(std::move(name));
    GameObject& ref = Adopt(go);
    if (parent) {
        // The world position is not kept: the new object sits at local zero under its parent.
        // Linking before activation lets Awake see the parent.
        go->transform().SetParent(parent, false);
        if (parent->gameObject().sceneName() == "DontDestroyOnLoad") go->sceneName_ = "DontDestroyOnLoad";
    }
    if (!building_) {
        ActivateTree(ref);
        if (onObjectCreated) onObjectCreated(ref);
    }
    return ref;
}

// Lists a parent before its children, and siblings in order. CopyTree and ActivateTree depend on
// this. Destroyed children are left out together with what is below them.
void World::CollectTree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (auto& w : root.transform().children_)
        if (auto c = w.lock(); c && !c->IsDestroyed()) CollectTree(*c, out);
}

GameObject& World::CopyTree(const GameObject& original, Transform* parent) {
    std::vector<GameObject*> src;
    CollectTree(const_cast<GameObject&>(original), src);

    std::unordered_map<const Object*, std::shared_ptr<Object>> map;
    std::vector<std::shared_ptr<GameObject>> copies;
    copies.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const GameObject& s = *src[i];
        auto c = std::make_shared<GameObject>(i == 0 ? s.name() + kCopySuffix : s.name());
        c->tag_ = s.tag_;
        c->activeSelf_ = s.activeSelf_;
        c->transform_.localPosition_ = s.transform_.localPosition_;
        c->transform_.localRotation_ = s.transform_.localRotation_;
        c->transform_.localScale_ = s.transform_.localScale_;
        map[&s] = c;
        copies.push_back(c);
    }
    // The tree: children keep their order.
    for (size_t i = 1; i < src.size(); ++i) {
        auto parentSrc = src[i]->transform_.parent_.lock();
        auto par = std::static_pointer_cast<GameObject>(map.at(parentSrc.get()));
        copies[i]->transform_.LinkParent(par);
        par->transform_.children_.push_back(copies[i]);
    }
    // Components. Each copy then points its Refs that name a part of the copied tree at the
    // copy's part; the tally of Refs the copy made tells whether its type stated all of them.
    std::vector<std::pair<std::shared_ptr<Component>, uint64_t>> cloned;
    for (size_t i = 0; i < src.size(); ++i) {
        for (auto& comp : src[i]->components_) {
            if (comp->IsPendingDestroy()) continue;
            const uint64_t before = RefBase::CopiesMade();
            auto cc = comp->CloneComponent();
            cloned.emplace_back(cc, RefBase::CopiesMade() - before);
            cc->owner_ = copies[i];
            cc->ownerRaw_ = copies[i].get();
            copies[i]->components_.push_back(cc);
            map[comp.get()] = cc;
        }
    }
    for (auto& [cc, copied] : cloned) {
        IntoTheCopy redirect(map);
        cc->ForEachRef(redirect);
        if (copied > redirect.walked)
            Log::Error("copy of '" + original.name() + "': a " + cc->TypeName() + " copies " +
                       std::to_string(copied) + " references but states " + std::to_string(redirect.walked) +
                       " in ForEachRef; the others still point into the original");
    }

    GameObject& root = *copies[0];
    for (auto& c : copies) {
        c->live_ = true;
        c->world_ = this;
        c->sceneName_ = sceneName_;
        NumberObject(*c);
        objects_.push_back(c);
        for (auto& comp : c->components_) RegisterComponent(comp);
    }
    bool parentActive = true;
    if (parent) {
        root.transform_.LinkParent(parent->gameObject().shared());
        parent->children_.push_back(copies[0]);
        parentActive = parent->gameObject().activeInHierarchy();
        if (parent->gameObject().sceneName() == "DontDestroyOnLoad")
            for (auto& c : copies) c->sceneName_ = "DontDestroyOnLoad";
    }
    // Active-in-hierarchy flags of the copy, from its own flags and its new parent.
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (auto* g : tree) {
        auto* p = g->transform().parent();
        g->activeInHierarchy_ = g->activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : parentActive);
        for (auto& comp : g->components_) RefreshPassState(*comp);
    }
    root.transform_.MarkDirty();
    return root;
}

void World::FinishCopy(GameObject& root) {
    if (building_) {
        newDuringBuild_.push_back(root.shared());
        return;
    }
    ActivateTree(root);
    if (onObjectCreated) {
        std::vector<GameObject*> tree;
        CollectTree(root, tree);
        for (auto* c : tree)
            if (!c->IsDestroyed()) onObjectCreated(*c);
    }
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    GameObject& g = CopyTree(original, parent);
    FinishCopy(g);
    return g;
}

GameObject& World::Instantiate(const GameObject& original, Vector3 position, float rotationDeg,
                               Transform* parent) {
    // Placed before activation so that bodies are created where the copy appears.
    GameObject& g = CopyTree(original, parent);
    g.transform().SetPosition(position);
    g.transform().SetRotation(rotationDeg);
    FinishCopy(g);
    return g;
}

GameObject& World::InstantiateNamed(const GameObject& original, std::string name, Vector3 position,
                                    float rotationDeg, Transform* parent) {
    GameObject& g = CopyTree(original, parent);
    g.SetName(std::move(name));
    g.transform().SetPosition(position);
    g.transform().SetRotation(rotationDeg);
    FinishCopy(g);
    return g;
}

// Calls Awake and OnEnable on what is active in the tree. Both are guarded by flags on the
// component, so the call can be repeated on a tree that is partly awake and reaches only what is
// left.
void World::ActivateTree(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<std::shared_ptr<GameObject>> hold;  // keep alive while callbacks run
    for (auto* g : tree) hold.push_back(g->shared());
    for (auto& go : hold) {
        // Checked when the object's turn comes, because a callback on an earlier one may have
        // deactivated or destroyed it.
        if (!go->activeInHierarchy_ || go->IsDestroyed() || !go->live_) continue;
        go->awoken_ = true;
        // An index and a fresh size on each round, since Awake may add components and move the
        // vector's storage. The shared pointer keeps the component alive during its own callbacks.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto c = go->components_[i];
            if (c->IsDestroyed() || c->IsPendingDestroy()) continue;
            if (!c->awoken_) {
                // Set before the call, so that an activation started from within Awake doesn't
                // call it again.
                c->awoken_ = true;
                c->Awake();
            }
            if (!go->activeInHierarchy_) break;  // Awake may deactivate its own object
            if (c->enabled_ && !c->enabledCalled_) {
                // Remembers that OnEnable ran; the removal code calls OnDisable only for such
                // components.
                c->enabledCalled_ = true;
                c->OnEnable();
                NotifyEnabled(*c);
            }
        }
    }
}

// A component enabled several times before its Start is queued several times; RunStarts skips the
// extra entries.
void World::NotifyEnabled(Component& c) {
    if (!c.started_) starts_.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
}

void World::RegisterRoutineOwner(Behaviour& b) {
    // The flag keeps each behaviour in the list once. RunRoutines clears it when it drops the
    // entry.
    if (b.inRoutineList_) return;
    b.inRoutineList_ = true;
    routineOwners_.push_back(std::static_pointer_cast<Behaviour>(b.shared_from_this()));
}

void World::BeginSceneBuild(const std::string& sceneName) {
    sceneName_ = sceneName;
    building_ = true;
    newDuringBuild_.clear();
}

void World::EndSceneBuild() {
    // Reset before any callback, so objects created in an Awake are activated right away and not
    // added to the list being walked.
    building_ = false;
    auto built = std::move(newDuringBuild_);
    newDuringBuild_.clear();
    // Awake and OnEnable for every object of the scene in creation order, parents before
    // children as they were created.
    for (auto& go : built) {
        if (go->IsDestroyed()) continue;
        auto* p = go->transform().parent();
        // Applies, for example, to a child that was moved under a parent created later: it wakes
        // in that parent's turn, after the parent.
        if (p && !p->gameObject().awoken_ && p->gameObject().activeInHierarchy_) continue;  // done via parent
        // In the usual order the parent's turn has already woken the child, and this call finds
        // little or nothing to do.
        ActivateTree(*go);
    }
    if (onObjectCreated)
        for (auto& go : built)
            if (!go->IsDestroyed()) onObjectCreated(*go);
}

void World::RunDueStarts() {
    auto list = std::move(starts_);
    starts_.clear();
    for (auto& w : list) {
        auto c = w.lock();
        if (!c || c->IsDestroyed() || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            starts_.push_back(w);  // starts when it is enabled
            continue;
        }
        c->started_ = true;
        RefreshPassState(*c);
        c->Start();
    }
}

void World::NumberObject(GameObject& go) {
    // Numbers start at 1 and only grow, so sorting by them gives creation order.
    go.seq_ = ++nextObjectSeq_;
}

void World::RegisterComponent(const std::shared_ptr<Component>& c) {
    // Numbered on registration even if listing has to wait, so its place in the order is the same
    // either way.
    c->seq_ = ++nextComponentSeq_;
    // A list is not changed under a running pass; what joins meanwhile could not be called by
    // it anyway (it has not started).
    if (passDepth_ > 0) {
        arrivals_.push_back(c);
        return;
    }
    Enlist(c);
}

namespace {
// The passes' order: objects in creation order, each object's components in joining order.
bool Before(uint64_t objectA, uint64_t componentA, uint64_t objectB, uint64_t componentB) {
    return objectA != objectB ? objectA < objectB : componentA < componentB;
}
}  // namespace

World::PassState World::StateInPasses(const Component& c, bool skips) {
    if (c.IsDestroyed() || skips) return PassState::kGone;
    return c.enabled_ && c.started_ && c.ownerRaw_->activeInHierarchy() ? PassState::kCalls
                                                                        : PassState::kWaits;
}

void World::Enlist(const std::shared_ptr<Component>& c) {
    if (c->IsDestroyed()) return;
    auto before = [](const PassEntry& a, const PassEntry& b) {
        return Before(a.objectSeq, a.componentSeq, b.objectSeq, b.componentSeq);
    };
    auto add = [&](std::vector<PassEntry>& list, bool skips) {
        const PassEntry e{c->ownerRaw_->seq_, c->seq_, c, StateInPasses(*c, skips)};
        // Nearly always the newest object: the end of the list.
        if (list.empty() || before(list.back(), e))
            list.push_back(e);
        else
            list.insert(std::upper_bound(list.begin(), list.end(), e, before), e);
    };
    add(fixedPass_, c->skipFixedUpdate_);
    add(updatePass_, c->skipUpdate_);
    add(latePass_, c->skipLateUpdate_);
    if (const int d = c->DrawnList(); d >= 0 && d < kDrawnLists) add(drawn_[d], false);
}

World::PassEntry* World::EntryOf(std::vector<PassEntry>& list, const Component& c) {
    const uint64_t object = c.ownerRaw_->seq_;
    auto it = std::lower_bound(list.begin(), list.end(), c.seq_, [&](const PassEntry& e, uint64_t component) {
        return Before(e.objectSeq, e.componentSeq, object, component);
    });
    return it != list.end() && it->objectSeq == object && it->componentSeq == c.seq_ ? &*it : nullptr;
}

void World::RefreshPassState(Component& c) {
    // Not of this world's passes: never joined them, or its object is gone (and with it every
    // entry of it: a component is marked removed, and refreshed, before its object can go).
    if (c.seq_ == 0 || c.owner_.expired() || c.ownerRaw_->world_ != this) return;
    auto set = [&](std::vector<PassEntry>& list, bool skips) {
        if (PassEntry* e = EntryOf(list, c)) {
            e->state = StateInPasses(c, skips);
            if (e->state == PassState::kGone) passesNeedPrune_ = true;
        }
    };
    set(fixedPass_, c.skipFixedUpdate_);
    set(updatePass_, c.skipUpdate_);
    set(latePass_, c.skipLateUpdate_);
}

bool World::IsLiveAndActive(const GameObject& go) {
    return go.activeInHierarchy() && !go.IsDestroyed();
}

void World::EnlistArrivals() {
    // Within a nested pass the outer one is still walking a list; the arrivals then wait until the
    // outermost pass ends.
    if (arrivals_.empty() || passDepth_ > 0) return;
    auto arrived = std::move(arrivals_);
    arrivals_.clear();
    for (auto& c : arrived) Enlist(c);
}

void World::PrunePassLists() {
    if (!passesNeedPrune_ || passDepth_ > 0) return;
    passesNeedPrune_ = false;
    for (auto* list : {&fixedPass_, &updatePass_, &latePass_})
        std::erase_if(*list, [](const PassEntry& e) { return e.state == PassState::kGone; });
    for (auto& list : drawn_)
        std::erase_if(list, [](const PassEntry& e) { return e.component->IsDestroyed(); });
}

// One pass of the frame loop: the listed components that are enabled, started and on an
// active object, in the list's order. A component removed meanwhile is passed over (a
// component's removal flags it before its object can go); one that answers the base call
// leaves the list after the pass.
template <class Call>
void World::RunPass(std::vector<PassEntry>& list, Call&& call) {
    ++passDepth_;
    // The list does not grow or shrink while a pass runs (arrivals wait, pruning waits), so
    // its entries stay where they are; what a call changes reaches them in place.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // The base call, by which a component shows that it does not take the pass, marks
        // its entry itself.
        if (PassEntry& e = list[i]; e.state == PassState::kCalls) call(e.component.get());
    }
    --passDepth_;
    if (passesNeedPrune_) PrunePassLists();
    if (!arrivals_.empty()) EnlistArrivals();
}

void World::RunFixedPass() {
    RunPass(fixedPass_, [](Component* c) { c->FixedUpdate(); });
}

void World::RunUpdate() {
    RunPass(updatePass_, [](Component* c) { c->Update(); });
}

void World::RunLatePass() {
    RunPass(latePass_, [](Component* c) { c->LateUpdate(); });
}

void World::TickRoutineOwners() {
    auto owners = routineOwners_;
    for (auto& w : owners) {
        auto b = w.lock();
        if (!b || b->IsDestroyed()) continue;
        b->TickRoutines();
    }
    std::erase_if(routineOwners_, [](const std::weak_ptr<Behaviour>& w) {
        auto b = w.lock();
        if (b && !b->IsDestroyed() && !b->routines_.empty()) return false;
        if (b) b->inRoutineList_ = false;
        return true;
    });
}

void World::Destroy(GameObject& go, float delay) {
    // A repeated Destroy of an object already waiting for removal has no effect.
    if (go.IsDestroyed() || go.IsPendingDestroy()) return;
    if (!go.live_) {
        Log::Error("Destroy of a template object '" + go.name() + "' is not allowed");
        return;
    }
    if (delay > 0) {
        // Due on the scaled clock, so the countdown stands still while the time scale is 0. The
        // object isn't marked yet, and a later Destroy without delay still removes it sooner.
        delayed_.push_back({Ref<Object>(&go), Time::timeAsDouble() + delay});
        return;
    }
    MarkPending(go);
    // Only the root is queued although the whole tree is marked; CarryOutRemoval collects the
    // rest.
    pending_.push_back(go.shared());
}

void World::Destroy(Component& c, float delay) {
    if (c.IsDestroyed() || c.IsPendingDestroy()) return;
    if (delay > 0) {
        delayed_.push_back({Ref<Object>(&c), Time::timeAsDouble() + delay});
        return;
    }
    c.pendingDestroy_ = true;
    pendingComponents_.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
}

void World::MarkPending(GameObject& go) {
    go.pendingDestroy_ = true;
    for (auto& w : go.transform().children_)
        if (auto c = w.lock()) MarkPending(*c);
}

// Removes the tree before returning, even if it was already queued. The queue entry left behind is
// passed over later, since the object is destroyed by then.
void World::DestroyImmediate(GameObject& go) {
    if (go.IsDestroyed()) return;
    MarkPending(go);
    std::vector<std::shared_ptr<GameObject>> batch{go.shared()};
    CarryOutRemoval(batch);
}

void World::DestroyImmediate(Component& c) {
    if (c.IsDestroyed()) return;
    c.pendingDestroy_ = true;
    auto sp = std::static_pointer_cast<Component>(c.shared_from_this());
    std::erase(pendingComponents_, sp);
    RemoveComponentNow(sp);
    if (afterRemovals) afterRemovals();
}

void World::RemoveComponentNow(const std::shared_ptr<Component>& pc) {
    if (pc->IsDestroyed()) return;
    if (pc->enabledCalled_) {
        pc->enabledCalled_ = false;
        if (pc->IsBehaviour()) static_cast<Behaviour*>(pc.get())->StopAllCoroutines();
        pc->OnDisable();
    }
    if (pc->awoken_) pc->OnDestroy();
    pc->destroyed_ = true;
    RefreshPassState(*pc);
    passesNeedPrune_ = true;
    if (auto go = pc->owner_.lock()) std::erase(go->components_, pc);
}

void World::CarryOutRemoval(std::vector<std::shared_ptr<GameObject>>& batch) {
    std::vector<GameObject*> all;
    for (auto& root : batch) {
        if (root->IsDestroyed()) continue;
        CollectTree(*root, all);
    }
    std::vector<std::shared_ptr<GameObject>> hold;
    for (auto* g : all) {
        hold.push_back(g->shared());
        g->removing_ = true;
        g->pendingDestroy_ = true;
    }
    // OnDisable and OnDestroy of every component; bodies leave the physics world here, and
    // the end reports that causes are dispatched below, while the objects are still readable.
    for (auto& go : hold) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto c = go->components_[i];
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                if (c->IsBehaviour()) static_cast<Behaviour*>(c.get())->StopAllCoroutines();
                c->OnDisable();
            }
        }
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto c = go->components_[i];
            if (c->awoken_) c->OnDestroy();
        }
    }
    for (auto& root : batch)
        if (auto* p = root->transform().parent())
            std::erase_if(p->children_, [&](const std::weak_ptr<GameObject>& w) {
                auto s = w.lock();
                return !s || s == root;
            });
    if (afterRemovals) afterRemovals();
    for (auto& go : hold) {
        if (onObjectDestroyed) onObjectDestroyed(*go);
        go->destroyed_ = true;
        for (auto& c : go->components_) {
            c->destroyed_ = true;
            RefreshPassState(*c);
        }
    }
    // objects_ keeps them until ProcessDestroys: a removal during Update must not shift the
    // list that the frame loop is walking.
    removedSinceSweep_ = true;
    passesNeedPrune_ = true;
}

void World::CarryOutDestroys() {
    if (!delayed_.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<Delayed> keep;
        for (auto& d : delayed_) {
            Object* o = d.target.Get();
            if (!o) continue;
            if (now + 1e-9 < d.due) {
                keep.push_back(d);
                continue;
            }
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                Destroy(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                Destroy(*c);
            }
        }
        delayed_ = std::move(keep);
    }
    // OnDestroy may remove further objects: repeat until nothing is left.
    for (int guard = 0; guard < 64 && (!pending_.empty() || !pendingComponents_.empty()); ++guard) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& pc : comps) RemoveComponentNow(pc);
        if (!comps.empty() && afterRemovals) afterRemovals();
        auto batch = std::move(pending_);
        pending_.clear();
        if (!batch.empty()) CarryOutRemoval(batch);
    }
    PrunePassLists();
    if (removedSinceSweep_) {
        std::erase_if(objects_, [](const std::shared_ptr<GameObject>& g) { return g->IsDestroyed(); });
        removedSinceSweep_ = false;
    }
}

// Marks the tree as it is now. CreateGameObject and CopyTree pass the mark on to objects made
// under a marked parent.
void World::DontDestroyOnLoad(GameObject& go) {
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (auto* g : tree) g->sceneName_ = "DontDestroyOnLoad";
}

void World::DestroySceneObjects(bool includeSurvivors) {
    // Marking and queueing run no callbacks, so objects_ doesn't change during this walk.
    for (auto& go : objects_) {
        if (go->IsPendingDestroy() || go->IsDestroyed()) continue;
        if (!includeSurvivors && go->sceneName_ == "DontDestroyOnLoad") continue;
        // Survival is decided at the root: a marked child below an unmarked root is destroyed with
        // it.
        if (go->transform().parent()) continue;  // roots take their trees along
        MarkPending(*go);
        pending_.push_back(go);
    }
    // Drops delayed removals whose target is gone; those of survivors go on counting across the
    // scene change.
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
                       return d.target.Get() == nullptr;
                   }),
                   delayed_.end());
    // Runs the removal now, so the old scene's callbacks come before the next scene's builder.
    ProcessDestroys();
}

void World::BroadcastApplicationQuit() {
    // A copy, because a quit handler may create objects and so add to objects_ during the walk.
    auto objs = objects_;
    for (auto& go : objs)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            auto c = go->components_[i];
            if (c->awoken_ && !c->IsDestroyed()) c->OnApplicationQuit();
        }
}

// Results come in creation order. Inactive objects are left out, but one waiting for removal is
// still found until ProcessDestroys has run.
std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (go->activeInHierarchy() && !go->IsDestroyed() && go->tag() == tag) out.push_back(go.get());
    return out;
}

// Applies the same test as FindGameObjectsWithTag without building a list.
int World::CountGameObjectsWithTag(const std::string& tag) const {
    int n = 0;
    for (auto& go : objects_)
        if (go->activeInHierarchy() && !go->IsDestroyed() && go->tag() == tag) ++n;
    return n;
}

// If several active objects share the name, the one created first is returned; nullptr if there is
// none.
GameObject* World::Find(const std::string& name) const {
    for (auto& go : objects_)
        if (go->activeInHierarchy() && !go->IsDestroyed() && go->name() == name) return go.get();
    return nullptr;
}

}  // namespace eng
