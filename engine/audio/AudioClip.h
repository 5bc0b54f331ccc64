#pragma once
// AudioClip: a sound in memory (samples made in code or read from a file), with its length.
// Clips are shared resources registered by name.
//
// A clip made in code may be lazy: its samples are made the first time something asks for them
// (the sound output, when it first plays the clip). A game that never plays a sound (headless,
// offscreen) never pays for the long tunes, and a one-core device spreads the cost over the
// first plays instead of the first frame. A lazy clip's length is given up front where it is
// known without the samples (a tune is a whole number of bars); otherwise asking for the
// length makes the samples.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    using Samples16 = std::vector<int16_t>;

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved; stays empty in a lazy clip (see Samples())

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static constexpr size_t kUnknownLength = static_cast<size_t>(-1);
    // A clip of `frames` frames (or kUnknownLength) whose samples `make` returns when first
    // needed. With a known length, `make` must return frames * channels samples (fewer are
    // padded with silence, more cut: the promised length holds).
    static std::shared_ptr<AudioClip> Lazy(std::string name, int sampleRate, int channels, size_t frames,
                                           std::function<Samples16()> make);

    // The samples, made now if the clip is lazy and they are not made yet. Safe to call from
    // several threads at once: one makes them, the others wait.
    const Samples16& Samples() const;
    bool isLazy() const { return static_cast<bool>(make_); }
    bool samplesReady() const;  // true for an eager clip, and for a lazy one once made

    size_t sampleCount() const {
        if (!make_) return samples.size();
        return lazyCount_ == kUnknownLength ? Samples().size() : lazyCount_;
    }
    float length() const {
        return sampleRate > 0 && channels > 0
                   ? static_cast<float>(sampleCount()) / static_cast<float>(sampleRate * channels)
                   : 0;
    }

private:
    std::function<Samples16()> make_;
    size_t lazyCount_ = 0;
    mutable std::once_flag once_;
    mutable Samples16 made_;
    mutable std::atomic<bool> ready_{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
public:
    static void Register(AudioClipPtr clip);
    static AudioClipPtr Find(const std::string& name);
    // Every registered clip, by name.
    static std::vector<AudioClipPtr> All();
    // A silent clip of the given length, for tests and missing sounds.
    static AudioClipPtr Silent(const std::string& name, float seconds);
    static void Clear();
};

}  // namespace eng
