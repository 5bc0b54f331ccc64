#pragma once
// Random: one seedable generator for the whole game, so that a seed replays a run.
// Both ends of every range are included.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxInclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // 0..1, both included

    // Where the sequence stands: the seed and how many numbers were drawn since. A replay
    // starts an attempt from here; Restore draws `draws` numbers again (it takes that long).
    struct State {
        uint64_t seed = 1;
        uint64_t draws = 0;
    };
    static State CurrentState();
    static void Restore(const State& s);
};

}  // namespace eng
