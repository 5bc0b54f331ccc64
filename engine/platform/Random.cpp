#include "engine/platform/Random.h"

#include <utility>

namespace eng {
namespace {
std::mt19937_64 gRaw(1);
Random::State gState;
// Every number the game draws goes through here, so that the count is the sequence's place.
uint64_t Draw() {
    ++gState.draws;
    return gRaw();
}
}  // namespace

void Random::InitState(uint64_t seed) {
    gRaw.seed(seed);
    gState = {seed, 0};
}
Random::State Random::CurrentState() {
    return gState;
}
void Random::Restore(const State& s) {
    InitState(s.seed);
    gRaw.discard(s.draws);
    gState.draws = s.draws;
}

// Hand-rolled mappings rather than std distributions: the standard leaves their algorithms
// to the library, and a seed must give the same run on every build.
int Random::Range(int a, int b) {
    if (a > b) std::swap(a, b);
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do r = Draw();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    uint32_t bits = static_cast<uint32_t>(Draw() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

}  // namespace eng
