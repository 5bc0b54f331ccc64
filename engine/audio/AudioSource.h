#pragma once
// AudioSource: plays one clip at a time on its own channel. Audio runs in real time (a pause
// of the game does not pause it); isPlaying follows the clip's length in real time.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnAwake(o.playOnAwake), mute_(o.mute_) {}
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    void Play();
    void PlayOneShot(AudioClipPtr c);
    void Stop();
    bool isPlaying() const;
    bool mute() const { return mute_; }
    void SetMute(bool m);
    float time() const;  // seconds into the clip

    void OnEnable() override;
    void OnDisable() override;

    int channelId() const { return channelId_; }

private:
    bool mute_ = false;
    bool playing_ = false;
    double startedAt_ = 0;
    float playingLength_ = 0;
    int channelId_ = -1;
};

// The sound output. The null output (headless) only keeps time; the desktop mixes.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int OpenChannel() = 0;
    virtual void CloseChannel(int ch) = 0;
    virtual void Play(int ch, const AudioClip& clip, bool loop, float volume, bool mute) = 0;
    virtual void Stop(int ch) = 0;
    virtual void SetMute(int ch, bool mute, float volume) = 0;

    static AudioBackend* Current();
    static void SetCurrent(AudioBackend* b);  // nullptr: silent
};

}  // namespace eng
