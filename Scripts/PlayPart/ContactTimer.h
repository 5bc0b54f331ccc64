#pragma once
// ContactTimer: the bookkeeping behind the fire ball and the ice ball (and the dormant ice of a
// frozen piece). Per touching piece, the behaviour's list of records holds at most one
// counting timer, which runs the contact time up to the effect (catching fire, freezing), and
// at most one grace timer, which starts when the contact ends and, unless the contact resumes
// before it runs out, takes the counting timer away. So short breaks in a contact do not
// restart the count, and a longer one does.
//
// The records are the behaviour's own (`timers`, of KeyTimer2 for fire, KeyTimer for ice);
// `kCounting` names the record's flag that tells the two timers apart. A ContactTimer is a
// short-lived view over the behaviour and its list, made for one operation: it keeps nothing
// across frames. The routines are the behaviour's, so they stop with it. Records are not taken
// out when their routine finishes: only Remove takes a record out. Pieces are compared by
// identity; a record whose piece is gone matches no living piece.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

template <class Record, bool Record::*kCounting>
class ContactTimer {
public:
    ContactTimer(eng::Behaviour& owner, std::vector<Record>& timers) : owner_(owner), timers_(timers) {}

    // The contact with g begins: its counting timer starts unless one is already there (it
    // keeps its first start), and a running grace timer is called off.
    template <class MakeRoutine>
    void Begin(eng::GameObject& g, MakeRoutine countRoutine) {
        if (!Has(g, true)) {
            auto h = owner_.StartCoroutine(countRoutine());
            timers_.emplace_back(eng::Ref<eng::GameObject>(&g), h, true);
        }
        Remove(g, false);
    }

    // The contact with g ends: a fresh grace timer replaces any earlier one.
    template <class MakeRoutine>
    void End(eng::GameObject& g, MakeRoutine graceRoutine) {
        Remove(g, false);
        auto h = owner_.StartCoroutine(graceRoutine());
        timers_.emplace_back(eng::Ref<eng::GameObject>(&g), h, false);
    }

    // Stops g's counting timer (counting true) or grace timer (false) and takes its record out;
    // the list is walked from its end.
    void Remove(const eng::GameObject& g, bool counting) {
        for (int i = static_cast<int>(timers_.size()) - 1; i >= 0; --i) {
            if (timers_[i].*kCounting != counting || !Same(timers_[i], g)) continue;
            owner_.StopCoroutine(timers_[i].routine);
            timers_.erase(timers_.begin() + i);
        }
    }

private:
    bool Has(const eng::GameObject& g, bool counting) const {
        for (auto it = timers_.rbegin(); it != timers_.rend(); ++it)
            if ((*it).*kCounting == counting && Same(*it, g)) return true;
        return false;
    }
    static bool Same(const Record& r, const eng::GameObject& g) { return r.go.Get() == &g; }

    eng::Behaviour& owner_;
    std::vector<Record>& timers_;
};
