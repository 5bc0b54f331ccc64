#pragma once
// EventHandler: the static hub on which pieces, tools, scene controllers and the advert
// adapter meet without holding references to one another (the Observer pattern). It carries
// seven events; each is an ordered list of handlers, a handler being one member operation
// bound to one object:
//
//   EventHandler::Cancel.Subscribe<&LevelControl::OnCancel>(this);    // in Start
//   EventHandler::Cancel.Unsubscribe<&LevelControl::OnCancel>(this);  // in OnDestroy
//   EventHandler::CallCancel(0);                                     // a match of three
//
// Subscribe appends; the same handler may stand in a list more than once and is then called
// once per subscription. Unsubscribe takes out the last subscription of the same operation on
// the same object, and does nothing when there is none. A raise reads the list once and calls
// every handler of that list in order, so a handler that subscribes or unsubscribes during a
// raise changes the lists for later raises only.
//
// Threads: every raise in the game happens on the main thread. The advert platform may call
// back on a thread of its own, but its listeners (AdListeners.cpp) only post to the adapter's
// AdCallbackQueue, which PlayVexaAdn drains in its Update, so GetAdnReward and its handlers run
// on the main thread like every other event. The lists are still lock-free and safe to
// subscribe, unsubscribe and raise from any thread; how they are shared is explained in
// EventList below.
//
// Every raise also writes a trace line with its payload ({"ev":"Cancel","i":0}, ...).
#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hub_detail {

// A list value that has been replaced. It is freed once no raise, subscribe or unsubscribe
// that could still be reading it is in flight (see EventList).
struct Retired {
    virtual ~Retired() = default;
    Retired* nextRetired = nullptr;
};

// Entered by every operation before it reads a list head and left when it is done with it.
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

// Hands a replaced list over for freeing. Only called inside a ReadScope.
void Retire(Retired* r);

// Number of replaced lists not yet freed (for tests).
int RetiredCount();

template <class T>
struct MemberClass;
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) noexcept> {
    using type = C;
};

// One distinct address per member operation: the identity a handler is compared by.
template <auto M>
struct OperationTag {
    static constexpr char id = 0;
};

}  // namespace hub_detail

// Handler: one member operation bound to one object; two handlers are equal when they name the
// same operation on the same object. A handler bound to a scene object (anything derived from
// eng::Object and owned by the world) keeps only a weak hold on it and is never called once
// that object is destroyed, even if it forgot to unsubscribe. (The weak hold is taken when the
// handler is made, so a behaviour subscribes from Awake on, never from its constructor.)
template <class... Args>
class Handler {
public:
    Handler() = default;

    template <auto M>
    static Handler Of(typename hub_detail::MemberClass<decltype(M)>::type* object) {
        using T = typename hub_detail::MemberClass<decltype(M)>::type;
        static_assert(std::is_invocable_v<decltype(M), T*, Args...>,
                      "the operation does not take this event's payload");
        Handler h;
        h.object_ = object;
        h.operation_ = &hub_detail::OperationTag<M>::id;
        h.call_ = [](void* o, Args... a) { (static_cast<T*>(o)->*M)(a...); };
        if constexpr (std::is_base_of_v<eng::Object, T>) {
            h.life_ = static_cast<const eng::Object*>(object)->weak_from_this();
            h.tracked_ = !h.life_.expired();
        }
        return h;
    }

    bool operator==(const Handler& o) const {
        return object_ == o.object_ && operation_ == o.operation_ && !life_.owner_before(o.life_) &&
               !o.life_.owner_before(life_);
    }

    // False once the bound scene object is gone.
    bool Alive() const {
        if (!tracked_) return object_ != nullptr;
        auto o = life_.lock();
        return o && !o->IsDestroyed();
    }

    void operator()(Args... a) const {
        if (!object_) return;
        if (!tracked_) {
            call_(object_, a...);
            return;
        }
        auto hold = life_.lock();  // the object stays alive for the length of the call
        if (!hold || hold->IsDestroyed()) return;
        call_(object_, a...);
    }

private:
    void* object_ = nullptr;
    const void* operation_ = nullptr;
    void (*call_)(void*, Args...) = nullptr;
    std::weak_ptr<const eng::Object> life_;
    bool tracked_ = false;
};

// EventList: one event's subscriber list.
//
// A list value is immutable. Subscribe and unsubscribe build a new value and publish it with a
// compare-and-swap against the value they read, retrying on the newer value when another
// thread published in between. The head is a plain atomic pointer (nullptr is the empty list)
// rather than std::atomic<std::shared_ptr>: in libstdc++ 12 that type guards every load with
// a spin lock in the control block, and a raise must not lock.
//
// Freeing a replaced value safely: every operation announces itself on one shared count of
// readers before it loads a head, and leaves when it is done. A replaced value is put on a
// retired stack; whoever leaves last takes the whole stack and frees it only if, after taking
// it, no reader is in flight (otherwise the stack goes back). A reader that loaded a value
// before it was replaced was counted before the replacement, and so before the stack was
// taken; a reader counted after that can only load a newer head. A value is therefore freed
// only when nobody can still be reading it. All of it is atomic counters and swaps: no thread
// ever waits for another.
template <class... Args>
class EventList {
public:
    using HandlerType = Handler<Args...>;

    constexpr EventList() = default;
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;

    void Subscribe(const HandlerType& h) {
        hub_detail::ReadScope scope;
        List* cur = head_.load();
        for (;;) {
            auto* next = new List;
            if (cur) next->handlers = cur->handlers;
            next->handlers.push_back(h);
            if (head_.compare_exchange_weak(cur, next)) {
                if (cur) hub_detail::Retire(cur);
                return;
            }
            delete next;
        }
    }

    void Unsubscribe(const HandlerType& h) {
        hub_detail::ReadScope scope;
        List* cur = head_.load();
        for (;;) {
            if (!cur) return;
            const auto& hs = cur->handlers;
            int at = -1;
            for (int i = static_cast<int>(hs.size()) - 1; i >= 0; --i)
                if (hs[static_cast<size_t>(i)] == h) {
                    at = i;
                    break;
                }
            if (at < 0) return;  // not subscribed: nothing changes
            List* next = nullptr;
            if (hs.size() > 1) {
                next = new List;
                next->handlers.reserve(hs.size() - 1);
                for (size_t i = 0; i < hs.size(); ++i)
                    if (static_cast<int>(i) != at) next->handlers.push_back(hs[i]);
            }
            if (head_.compare_exchange_weak(cur, next)) {
                hub_detail::Retire(cur);
                return;
            }
            delete next;
        }
    }

    template <auto M>
    void Subscribe(typename hub_detail::MemberClass<decltype(M)>::type* object) {
        Subscribe(HandlerType::template Of<M>(object));
    }
    template <auto M>
    void Unsubscribe(typename hub_detail::MemberClass<decltype(M)>::type* object) {
        Unsubscribe(HandlerType::template Of<M>(object));
    }

    // Calls every handler of the list as it stands now, in order of subscription.
    void Raise(Args... a) const {
        hub_detail::ReadScope scope;
        const List* l = head_.load();
        if (!l) return;
        for (const auto& h : l->handlers) h(a...);
    }

    // The handlers as they stand now (tests and diagnostics).
    std::vector<HandlerType> Handlers() const {
        hub_detail::ReadScope scope;
        const List* l = head_.load();
        return l ? l->handlers : std::vector<HandlerType>{};
    }
    int Count() const { return static_cast<int>(Handlers().size()); }

private:
    struct List : hub_detail::Retired {
        std::vector<HandlerType> handlers;
    };
    std::atomic<List*> head_{nullptr};
};

class EventHandler {
public:
    EventHandler() = delete;

    // The seven events, in declaration order, with their payloads.
    static inline EventList<std::int32_t> Cancel;           // code of a match (0 to 3)
    static inline EventList<> SpawnTool;                    // a match of suns
    static inline EventList<std::int32_t> PlaySound;        // a piece kind's sound (piece::sound)
    static inline EventList<eng::Vector3, bool> Disappear;  // a piece removed here; true: burnt out
    static inline EventList<std::int32_t> PlayAdn;          // 0 init, 1 load, 2 show a video
    static inline EventList<> GetAdnReward;                 // the video's reward is earned
    static inline EventList<eng::Vector3> CollectThing;     // the money bag, at this position

    static void CallCancel(std::int32_t i);
    static void CallSpawnTool();
    static void CallPlaySound(std::int32_t i);
    static void CallDisappear(eng::Vector3 v, bool b);
    static void CallPlayAdn(std::int32_t i);
    static void CallGetAdnReward();
    static void CallCollectThing(eng::Vector3 v);
};
