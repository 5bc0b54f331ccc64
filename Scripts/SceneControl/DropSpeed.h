#pragma once
// DropSpeed: the three drop speeds the Play scene's speed button cycles through, fast, medium
// and slow, each with the seconds between two drops and the button's label. The button keeps
// which of them it stands at and steps on from there; the seconds are what the save holds.
#include <cmath>
#include <optional>
#include <string_view>

struct DropSpeed {
    float seconds;
    const char* label;

    static constexpr int kCount = 3;
    // In the order the button steps through them, the fast one first (a new game's).
    static const DropSpeed kSpeeds[kCount];

    // The speed a stored interval stands for, if any. The save gives back exactly the float it
    // was given, so a small tolerance only keeps the comparison off float equality; any value
    // that is none of the three (a hand-edited save) stands for no speed.
    static std::optional<int> Of(float seconds) {
        for (int k = 0; k < kCount; ++k)
            if (std::fabs(seconds - kSpeeds[k].seconds) <= kTolerance) return k;
        return std::nullopt;
    }
    // The speed a button label names, if any.
    static std::optional<int> Labelled(std::string_view text) {
        for (int k = 0; k < kCount; ++k)
            if (text == kSpeeds[k].label) return k;
        return std::nullopt;
    }
    static constexpr int Next(int k) { return (k + 1) % kCount; }

private:
    static constexpr float kTolerance = 0.0005f;  // half a millisecond
};

inline constexpr DropSpeed DropSpeed::kSpeeds[DropSpeed::kCount] = {
    {1.8f, "快速"}, {2.5f, "中速"}, {3.5f, "慢速"}};
