// The game's sounds: every clip the sound and music managers name exists, is audible, never
// clips, comes out the same every time, and every theme tune loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Scripts/MusicAndSound/SoundBank.h"
#include "engine/audio/Synth.h"

using eng::Synth;

namespace {

// Rendering is the slow part; each name is rendered once for the whole file.
const Synth::Buffer& Rendered(const std::string& name) {
    static std::map<std::string, Synth::Buffer> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, SoundBank::Render(name)).first;
    return it->second;
}

// Fundamental frequency of a short stretch by autocorrelation, searched from 250 to 1500 Hz
// (the range of a cat's voice).
float PitchAt(const Synth::Buffer& b, float seconds) {
    const int window = 1400;
    const int start =
        std::clamp(Synth::SamplesFor(seconds) - window / 2, 0, static_cast<int>(b.size()) - window - 200);
    int bestLag = 0;
    double best = 0;
    for (int lag = Synth::kRate / 1500; lag <= Synth::kRate / 250; ++lag) {
        double c = 0;
        for (int i = 0; i < window; ++i) c += static_cast<double>(b[start + i]) * b[start + i + lag];
        if (c > best) {
            best = c;
            bestLag = lag;
        }
    }
    return bestLag > 0 ? static_cast<float>(Synth::kRate) / static_cast<float>(bestLag) : 0.f;
}

}  // namespace

TEST(SoundBank, TheSoundManagersClipsAndSixThemesAllExist) {
    const std::vector<std::string> effects{"miao", "miao2", "wave", "sun", "ice", "fire", "magn", "win"};
    EXPECT_EQ(SoundBank::EffectNames(), effects);
    ASSERT_EQ(SoundBank::ThemeNames().size(), 6u);
    EXPECT_TRUE(SoundBank::Render("no-such-sound").empty());
    EXPECT_EQ(SoundBank::MakeClip("no-such-sound"), nullptr);
}

TEST(SoundBank, EveryClipIsAudibleNeverClipsAndIsDeterministic) {
    for (const std::string& name : SoundBank::AllNames()) {
        SCOPED_TRACE(name);
        const Synth::Buffer& b = Rendered(name);
        ASSERT_GT(b.size(), static_cast<size_t>(Synth::kRate / 10)) << "shorter than a tenth of a second";
        EXPECT_LT(b.size(), static_cast<size_t>(Synth::kRate * 40));
        const float peak = Synth::Peak(b);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.95f) << "leaves no headroom";
        EXPECT_GT(Synth::Rms(b), 0.02f) << "mostly silence";
        for (float s : b) ASSERT_TRUE(std::isfinite(s));
        // The clip the engine plays is a second, independent rendering: it must hold the
        // same samples, and never saturate the 16-bit range.
        const eng::AudioClipPtr clip = SoundBank::MakeClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 1);
        // A lazy clip's length is known (or made) before its samples are asked for, and
        // equals theirs.
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(b.size()) / Synth::kRate);
        if (SoundBank::IsTheme(name)) {
            EXPECT_FALSE(clip->samplesReady()) << "a tune renders only when asked";
        }
        EXPECT_EQ(clip->Samples(), Synth::ToInt16(b)) << "a second rendering differs";
        EXPECT_EQ(clip->sampleCount(), clip->Samples().size());
        const auto [lo, hi] = std::minmax_element(clip->Samples().begin(), clip->Samples().end());
        EXPECT_GT(*lo, -32767);
        EXPECT_LT(*hi, 32767);
    }
}

TEST(SoundBank, EffectsStartAndEndInSilence) {
    // An effect that starts or stops mid-wave clicks every time it plays.
    for (const std::string& name : SoundBank::EffectNames()) {
        SCOPED_TRACE(name);
        const Synth::Buffer& b = Rendered(name);
        EXPECT_LT(std::fabs(b.front()), 1e-3f);
        EXPECT_LT(std::fabs(b.back()), 1e-3f);
    }
}

TEST(SoundBank, TunesAreWholeBarsAndLoopWithoutAClick) {
    for (int i = 0; i < 6; ++i) {
        const std::string name = SoundBank::ThemeNames()[static_cast<size_t>(i)];
        SCOPED_TRACE(name);
        const Synth::Buffer& b = Rendered(name);
        const Synth::Loop loop = SoundBank::ThemeLoop(i);
        EXPECT_EQ(static_cast<int>(b.size()), loop.Samples());
        EXPECT_GE(b.size(), static_cast<size_t>(Synth::kRate * 8))
            << "too short to loop for long without tiring";
        const Synth::Seam seam = Synth::MeasureSeam(b);
        EXPECT_LE(seam.jumpRatio, 1.0f) << "jump " << seam.jump;
        EXPECT_LE(seam.slopeRatio, 1.0f) << "bend " << seam.slopeChange;
        EXPECT_LT(seam.jump, 0.08f);
    }
}

TEST(SoundBank, TheSixTunesAreDifferentMusic) {
    // Each theme has its own tune: no two start with the same second of music.
    for (size_t i = 0; i < 6; ++i) {
        for (size_t j = 0; j < i; ++j) {
            const Synth::Buffer& a = Rendered(SoundBank::ThemeNames()[i]);
            const Synth::Buffer& b = Rendered(SoundBank::ThemeNames()[j]);
            EXPECT_FALSE(std::equal(a.begin(), a.begin() + Synth::kRate, b.begin())) << i << " vs " << j;
        }
    }
}

TEST(SoundBank, AMeowRisesThenFallsInACatsRange) {
    // A meow is a voice sliding up into the "ia" and down into the "ow", not a steady tone.
    for (const char* name : {"miao", "miao2"}) {
        SCOPED_TRACE(name);
        const Synth::Buffer& b = Rendered(name);
        const float len = static_cast<float>(b.size()) / Synth::kRate;
        const float early = PitchAt(b, len * 0.12f);
        const float top = PitchAt(b, len * (std::string(name) == "miao" ? 0.3f : 0.5f));
        const float late = PitchAt(b, len * 0.88f);
        EXPECT_GT(top, early * 1.1f) << early << " -> " << top;
        EXPECT_GT(top, late * 1.15f) << top << " -> " << late;
        for (float f : {early, top, late}) {
            EXPECT_GT(f, 300.f);
            EXPECT_LT(f, 1300.f);
        }
    }
}

TEST(Synth, WavFileHoldsTheSamplesAs16BitMono) {
    const Synth::Buffer b{0.f, 0.5f, -0.5f, 1.f, -1.f};
    const std::string path = std::string(CATS_BINARY_DIR) + "/synth-test.wav";
    ASSERT_TRUE(Synth::WriteWav(path, b));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char h[44 + 10];
    ASSERT_EQ(std::fread(h, 1, sizeof h, f), sizeof h);
    std::fclose(f);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h), 4), "RIFF");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h + 8), 8), "WAVEfmt ");
    EXPECT_EQ(h[22], 1);                              // one channel
    EXPECT_EQ(h[24] | (h[25] << 8), 44100 & 0xffff);  // sample rate, low bytes
    EXPECT_EQ(h[34], 16);                             // bits per sample
    EXPECT_EQ(h[40], 10);                             // data bytes: 5 samples
    const auto sample = [&](int k) { return static_cast<int16_t>(h[44 + 2 * k] | (h[45 + 2 * k] << 8)); };
    EXPECT_EQ(sample(1), 16384);
    EXPECT_EQ(sample(3), 32767);
    EXPECT_EQ(sample(4), -32767);
    std::remove(path.c_str());
}

TEST(Synth, NotesRingingPastTheLoopEndWrapToItsStart) {
    // A long note started near the end of a one-bar loop must continue at the loop's start.
    Synth::Loop loop{120, 4, 1};
    Synth::Buffer b(static_cast<size_t>(loop.Samples()), 0.f);
    Synth::Instrument ins;
    ins.env = {0.001f, 0.1f, 1.0f, 0.5f};
    Synth::AddNotes(b, loop, ins, {{3.5f, 1.0f, 69, 1}});
    const Synth::Buffer head(b.begin(), b.begin() + Synth::kRate / 4);
    EXPECT_GT(Synth::Peak(head), 0.1f);
    EXPECT_LE(Synth::MeasureSeam(b).jumpRatio, 1.0f);
}

TEST(Synth, SeamCheckTellsAWholeCycleFromACut) {
    // The loop check itself: a sine of whole cycles is seamless, one cut mid-cycle clicks
    // whether the cut leaves a jump or only a kink.
    const auto sine = [](float hz) {
        Synth::Buffer b(Synth::kRate);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / Synth::kRate);
        return b;
    };
    const Synth::Seam whole = Synth::MeasureSeam(sine(441.f));
    EXPECT_LE(whole.jumpRatio, 1.0f);
    EXPECT_LE(whole.slopeRatio, 1.0f);
    // cut at a crest: the wave jumps back to zero
    EXPECT_GT(Synth::MeasureSeam(sine(441.25f)).jumpRatio, 3.0f);
    // cut at a zero crossing on the way down: no jump, but the wave turns on the spot
    const Synth::Seam turn = Synth::MeasureSeam(sine(441.5f));
    EXPECT_LE(turn.jumpRatio, 1.0f);
    EXPECT_GT(turn.slopeRatio, 3.0f);
}
