// Lazy clips: the length is known (or made) before the samples, the samples are made once,
// and a maker that returns the wrong count cannot break the promised length.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

namespace {

using eng::AudioClip;

TEST(AudioClip, ALazyClipKeepsItsLengthAndMakesItsSamplesOnce) {
    struct Case {
        size_t frames;    // promised, or kUnknownLength
        size_t made;      // what the maker returns
        size_t expected;  // what the clip holds
    };
    for (const Case c : {Case{100, 100, 100}, Case{100, 60, 100}, Case{100, 150, 100},
                         Case{AudioClip::kUnknownLength, 80, 80}}) {
        SCOPED_TRACE(c.made);
        int calls = 0;
        auto clip = AudioClip::Lazy("x", 100, 1, c.frames, [&calls, n = c.made] {
            ++calls;
            return AudioClip::Samples16(n, 7);
        });
        EXPECT_TRUE(clip->isLazy());
        if (c.frames != AudioClip::kUnknownLength) {
            EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / 100.f);
            EXPECT_EQ(calls, 0) << "a known length needs no samples";
            EXPECT_FALSE(clip->samplesReady());
        }
        ASSERT_EQ(clip->Samples().size(), c.expected);
        EXPECT_EQ(clip->Samples().front(), 7);
        if (c.expected > c.made) {
            EXPECT_EQ(clip->Samples().back(), 0) << "padded with silence";
        }
        EXPECT_EQ(clip->sampleCount(), c.expected);
        EXPECT_TRUE(clip->samplesReady());
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(clip->samples.empty()) << "the eager field stays unused";
    }
}

TEST(AudioClip, AnEagerClipIsItsSamples) {
    AudioClip c;
    c.sampleRate = 10;
    c.channels = 2;
    c.samples.assign(40, 1);
    EXPECT_FALSE(c.isLazy());
    EXPECT_TRUE(c.samplesReady());
    EXPECT_EQ(&c.Samples(), &c.samples);
    EXPECT_FLOAT_EQ(c.length(), 2.0f);
}

}  // namespace
