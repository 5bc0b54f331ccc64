#pragma once
// World: the live scene objects. Creates, copies, finds and destroys them, and runs the
// per-object parts of the frame loop (Awake/OnEnable/Start, Update, routines, end-of-frame
// removal). One World exists per Engine; World::Current() is the running one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace eng {

// The root of every copy made by Instantiate is named after its original followed by this.
inline constexpr const char kCopySuffix[] = "(Clone)";

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // Creation. During a scene build, Awake/OnEnable wait until the build is complete;
    // during play they run at once.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vector3 position, float rotationDeg,
                            Transform* parent = nullptr);
    // A copy named `name` instead of the original's name with the copy suffix, named before its
    // Awake and before the world reports it, so that nobody sees a name it will not keep.
    GameObject& InstantiateNamed(const GameObject& original, std::string name, Vector3 position,
                                 float rotationDeg, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& p, Transform* parent = nullptr) { return Instantiate(p.root(), parent); }
    GameObject& Instantiate(const Prefab& p, Vector3 position, float rotationDeg, Transform* parent = nullptr) {
        return Instantiate(p.root(), position, rotationDeg, parent);
    }

    // Removal. Destroy takes effect at the end of the frame (or after delay seconds of scaled
    // time); until then the object is readable and still gets the reports of the same step.
    void Destroy(GameObject& go, float delay = 0);
    void Destroy(Component& c, float delay = 0);
    void DestroyImmediate(GameObject& go);
    void DestroyImmediate(Component& c);
    void DontDestroyOnLoad(GameObject& go);

    // Finding. Only objects active in the hierarchy are found, components enabled or not.
    template <class T>
    T* FindObjectOfType() const {
        for (auto& go : objects_) {
            if (!go->activeInHierarchy() || go->IsDestroyed()) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& go : objects_) {
            if (!go->activeInHierarchy() || go->IsDestroyed()) continue;
            for (auto& c : go->components())
                if (!c->IsPendingDestroy())
                    if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    int CountGameObjectsWithTag(const std::string& tag) const;
    GameObject* Find(const std::string& name) const;  // first active object of that name
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    // f(Component&) for each component of drawing list `list` (Component::kDrawnInWorld,
    // kDrawnCanvas) on an active object, not going, in the order of a walk of the objects in
    // creation order and of each object's components (enabled or not: the caller decides).
    template <class F>
    void ForEachDrawn(int list, F&& f) const {
        if (list < 0 || list >= kDrawnLists) return;
        for (const PassEntry& e : drawn_[list]) {
            Component* c = e.component.get();
            if (c->IsDestroyed() || c->IsPendingDestroy()) continue;
            const GameObject* go = c->ownerRaw_;
            if (!go || !IsLiveAndActive(*go)) continue;
            f(*c);
        }
    }
    int liveObjectCount() const { return static_cast<int>(objects_.size()); }

    // Frame-loop steps, called by the Engine in this order. Each asks first, inline, whether
    // it has anything to do: most frames most of them have not, and a call that saves and
    // restores its registers for nothing costs more than the empty step.
    void RunStarts() {
        if (!starts_.empty()) RunDueStarts();
    }
    // An empty pass is not walked: what joins during a pass is listed at that pass's end, and
    // what it would prune can wait for the next pass or the end of the frame.
    void RunFixedUpdate() {
        if (!fixedPass_.empty()) RunFixedPass();
    }
    void RunUpdate();
    void RunRoutines() {
        if (!routineOwners_.empty()) TickRoutineOwners();
    }
    void RunLateUpdate() {
        if (!latePass_.empty()) RunLatePass();
    }
    // Due delayed removals, then every pending removal.
    void ProcessDestroys() {
        if (!delayed_.empty() || !pending_.empty() || !pendingComponents_.empty() || passesNeedPrune_ ||
            removedSinceSweep_)
            CarryOutDestroys();
    }
    void BroadcastApplicationQuit();
    // Removes every object that is not marked to survive (scene teardown).
    void DestroySceneObjects(bool includeSurvivors = false);

    // Scene building.
    void BeginSceneBuild(const std::string& sceneName);
    void EndSceneBuild();
    const std::string& currentSceneName() const { return sceneName_; }
    bool building() const { return building_; }

    // Observers: the trace and the physics hook in here without the world knowing them.
    std::function<void(GameObject&)> onObjectCreated;     // live copy or creation, after Awake
    std::function<void(GameObject&)> onObjectDestroyed;   // when its removal takes effect
    std::function<void()> afterRemovals;                  // after a batch of removals

    // Used by GameObject/Component when they change state during play.
    void NotifyEnabled(Component& c);
    void RegisterRoutineOwner(Behaviour& b);
    // A component joined a live object: the frame-loop passes will offer it their calls.
    void RegisterComponent(const std::shared_ptr<Component>& c);
    // What decides whether the passes call `c` changed (enabled, started, its object's
    // activity, removed, or it answered a base call): its entries take the new state.
    void RefreshPassState(Component& c);
    void ActivateTree(GameObject& go);  // Awake + OnEnable for newly live or activated objects

private:
    GameObject& Adopt(std::shared_ptr<GameObject> go);
    void RunDueStarts();
    void RunFixedPass();
    void RunLatePass();
    void TickRoutineOwners();
    void CarryOutDestroys();
    // One frame-loop pass's components, in the order of the walk it stands for: objects in
    // creation order, each object's components in the order they were added. A component
    // leaves the list once it shows that it does not take the pass, or is removed.
    //
    // The entry also carries what the pass decides by, kept up to date wherever it changes
    // (RefreshPassState), so that a pass reads one contiguous list and touches a component
    // only to call it: reading the component's flags and its object's activity for every
    // entry of a big heap cost two cache misses a piece each frame. The drawing lists leave
    // the state unused.
    enum class PassState : uint8_t {
        kWaits,  // not enabled, not started or on an inactive object: passed over for now
        kCalls,  // enabled, started, on an object active in the hierarchy
        kGone,   // removed, or answered this pass's base call: pruned after the pass
    };
    struct PassEntry {
        uint64_t objectSeq;
        uint64_t componentSeq;
        std::shared_ptr<Component> component;
        PassState state;
    };
    // The entry of `c` in a list sorted as the passes are, or none.
    static PassEntry* EntryOf(std::vector<PassEntry>& list, const Component& c);
    // The state of `c` in a pass whose base call it has (skips) or has not answered.
    static PassState StateInPasses(const Component& c, bool skips);
    template <class Call>
    void RunPass(std::vector<PassEntry>& list, Call&& call);
    void Enlist(const std::shared_ptr<Component>& c);
    void EnlistArrivals();
    void PrunePassLists();
    void NumberObject(GameObject& go);
    GameObject& CopyTree(const GameObject& original, Transform* parent);
    void FinishCopy(GameObject& root);
    void CollectTree(GameObject& root, std::vector<GameObject*>& out) const;
    void MarkPending(GameObject& go);
    void CarryOutRemoval(std::vector<std::shared_ptr<GameObject>>& batch);
    void RemoveComponentNow(const std::shared_ptr<Component>& c);  // OnDisable, OnDestroy, detach

    std::vector<std::shared_ptr<GameObject>> objects_;  // creation order
    std::vector<std::shared_ptr<GameObject>> pending_;  // roots whose removal was requested
    std::vector<std::shared_ptr<Component>> pendingComponents_;
    struct Delayed {
        Ref<Object> target;
        double due;
    };
    std::vector<Delayed> delayed_;
    std::vector<std::weak_ptr<Component>> starts_;
    std::vector<std::weak_ptr<Behaviour>> routineOwners_;
    std::vector<std::shared_ptr<GameObject>> newDuringBuild_;
    std::string sceneName_;
    bool building_ = false;
    bool removedSinceSweep_ = false;
    std::vector<PassEntry> fixedPass_, updatePass_, latePass_;
    static constexpr int kDrawnLists = 2;
    std::vector<PassEntry> drawn_[kDrawnLists];  // kept from joins and removals, pruned with the passes
    static bool IsLiveAndActive(const GameObject& go);
    std::vector<std::shared_ptr<Component>> arrivals_;  // joined while a pass was running
    int passDepth_ = 0;
    bool passesNeedPrune_ = false;
    uint64_t nextObjectSeq_ = 0, nextComponentSeq_ = 0;
};

// Shorthands for game code.
inline GameObject& Instantiate(const GameObject& o, Transform* parent = nullptr) {
    return World::Current().Instantiate(o, parent);
}
inline GameObject& Instantiate(const GameObject& o, Vector3 pos, float rot, Transform* parent = nullptr) {
    return World::Current().Instantiate(o, pos, rot, parent);
}
inline GameObject& InstantiateNamed(const GameObject& o, std::string name, Vector3 pos, float rot,
                                    Transform* parent = nullptr) {
    return World::Current().InstantiateNamed(o, std::move(name), pos, rot, parent);
}
inline void Destroy(GameObject& go, float delay = 0) { World::Current().Destroy(go, delay); }
inline void Destroy(Component& c, float delay = 0) { World::Current().Destroy(c, delay); }
template <class T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    return World::Current().FindObjectsOfType<T>();
}

}  // namespace eng
