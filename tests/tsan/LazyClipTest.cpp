// A lazy clip asked for from several threads at once (a warm-up thread and the sound output)
// makes its samples exactly once, and every thread sees all of them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

TEST(LazyClip, ManyThreadsAskingAtOnceMakeTheSamplesOnce) {
    std::atomic<int> calls{0};
    auto clip = eng::AudioClip::Lazy("x", 44100, 1, 5000, [&calls] {
        ++calls;
        eng::AudioClip::Samples16 s(5000);
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(i % 1000);
        return s;
    });
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            const auto& s = clip->Samples();
            if (s.size() == 5000 && s[4999] == 999 && clip->samplesReady()) ++good;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(good.load(), 8);
}
