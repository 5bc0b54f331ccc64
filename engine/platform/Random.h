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
    static std::mt19937_64& Generator();
};

}  // namespace eng
