#pragma once
// AudioClip: a sound in memory (samples made in code or read from a file), with its length.
// Clips are shared resources registered by name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
    float length() const {
        return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels) : 0;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
public:
    static void Register(AudioClipPtr clip);
    static AudioClipPtr Find(const std::string& name);
    // A silent clip of the given length, for tests and missing sounds.
    static AudioClipPtr Silent(const std::string& name, float seconds);
    static void Clear();
};

}  // namespace eng
