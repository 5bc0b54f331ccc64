#pragma once
// MixerAudio: the sound output over SDL_mixer. Every AudioSource gets a mixer channel of its
// own, so a source's Stop or mute never cuts another's sound. A clip's samples are converted
// once to the device's format and kept as a chunk while the output is open.
// Open() fails (logged once) where there is no sound device, as on a build server: the game
// then runs silent with the engine's null output, which still keeps every clip's time.
// A registered clip whose samples are not made yet (a lazy tune) is made on a thread of its
// own, and its channel starts playing at the first Update() after that, so that asking for a
// tune never holds up a frame.
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSource.h"

namespace eng::sdl {

class MixerAudio : public AudioBackend {
public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool Open();
    void Close();
    bool isOpen() const { return open_; }

    int OpenChannel() override;
    void CloseChannel(int ch) override;
    void Play(int ch, const AudioClip& clip, bool loop, float volume, bool mute) override;
    void Stop(int ch) override;
    void SetMute(int ch, bool mute, float volume) override;

    // Once a frame: starts the channels whose clips have been made meanwhile.
    void Update();
    // Makes the samples of these clips on a thread, one after another (after the first frame,
    // so that later plays start at once).
    void Prepare(std::vector<AudioClipPtr> clips);

    // Playing, or waiting for its clip to be made.
    bool IsChannelPlaying(int ch) const;
    int chunkCount() const { return static_cast<int>(chunks_.size()); }

private:
    struct Chunk {
        std::vector<Uint8> pcm;  // owned: Mix_QuickLoad_RAW does not copy
        Mix_Chunk* chunk = nullptr;
    };
    // A clip is known by its sample buffer and a fingerprint of its content, so that a clip
    // freed and replaced by another at the same address is not played with stale sound.
    using Key = std::tuple<const void*, size_t, int, int, uint64_t>;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    void StartPlaying(int ch, const AudioClip& clip, bool loop, float volume, bool mute);
    void Forget(int ch);  // a waiting play of the channel is dropped

    struct Waiting {
        int ch;
        AudioClipPtr clip;  // held: the thread making it and the play both need it
        bool loop;
        float volume;
        bool mute;
    };
    std::vector<Waiting> waiting_;
    std::vector<std::thread> makers_;  // joined on Close

    bool open_ = false;
    int freq_ = 0, channels_ = 0;
    Uint16 format_ = 0;
    std::vector<bool> used_;  // mixer channels handed to sources
    std::map<Key, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace eng::sdl
