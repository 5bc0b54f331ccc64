#pragma once
// SharedIntArray: one of the three per-cat arrays of the save record (growth, digestion time
// stamps, food not yet digested), twenty 32-bit entries, one per cat-home cat.
//
// The game state and the save record hand these arrays to each other by reference, not by
// copy: after a load the state and the record hold the same array, so a change through the
// state is seen in the record that the next save writes. A SharedIntArray is therefore a
// handle: copying it shares the entries, Clone() makes an independent copy.
//
// The length is fixed at twenty. Indexed access is checked: Get/Set report an index outside
// 0..19 to the caller and touch nothing; operator[] is for loops over 0..size()-1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class SharedIntArray {
public:
    static constexpr int kLength = 20;
    using Storage = std::array<std::int32_t, kLength>;

    SharedIntArray() : entries_(std::make_shared<Storage>()) { entries_->fill(0); }

    static constexpr int size() { return kLength; }
    static constexpr bool InRange(int i) { return i >= 0 && i < kLength; }

    // The entry at i, or nothing when i is outside 0..19.
    std::optional<std::int32_t> Get(int i) const {
        if (!InRange(i)) return std::nullopt;
        return (*entries_)[static_cast<std::size_t>(i)];
    }
    // Sets the entry at i; false (and no change) when i is outside 0..19.
    bool Set(int i, std::int32_t v) {
        if (!InRange(i)) return false;
        (*entries_)[static_cast<std::size_t>(i)] = v;
        return true;
    }

    // Unchecked access for loops that already know 0 <= i < size(); .at() semantics on
    // the underlying std::array would throw, which the game never wants in play.
    std::int32_t operator[](std::size_t i) const { return (*entries_)[i]; }
    std::int32_t& operator[](std::size_t i) { return (*entries_)[i]; }

    const Storage& values() const { return *entries_; }

    // True when both handles name the same entries (a change through one shows in the other).
    bool SharesWith(const SharedIntArray& o) const { return entries_ == o.entries_; }

    // An independent copy with the same values.
    SharedIntArray Clone() const {
        SharedIntArray c;
        *c.entries_ = *entries_;
        return c;
    }

    // Equal values (not identity).
    bool operator==(const SharedIntArray& o) const { return *entries_ == *o.entries_; }

private:
    std::shared_ptr<Storage> entries_;
};
