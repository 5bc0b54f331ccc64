/*
 * Keeps the registry of clips by name, makes the samples of lazy clips on demand, and plays clips
 * through whichever sound output is set. An AudioSource opens a channel on the output and passes
 * it the clip, but works out from the unscaled game time whether it is still playing, so it
 * behaves the same with no output at all. The output and the registry are shared by all sources.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Time.h"
#include "engine/platform/Trace.h"

namespace eng {

namespace {
// Not owned here: whoever sets an output must keep it alive until another one, or nullptr, is set.
AudioBackend* gBackend = nullptr;
std::map<std::string, AudioClipPtr>& Clips() {
    static std::map<std::string, AudioClipPtr> m;
    return m;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Lazy(std::string name, int sampleRate, int channels, size_t frames,
                                           std::function<Samples16()> make) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    c->channels = channels;
    // Counted in samples over all channels, not frames: 100 stereo frames give 200.
    c->lazyCount_ = frames == kUnknownLength ? kUnknownLength : frames * static_cast<size_t>(std::max(channels, 0));
    c->make_ = std::move(make);
    return c;
}

const AudioClip::Samples16& AudioClip::Samples() const {
    if (!make_) return samples;
    // If make_ throws, call_once does not count the call as done, and the next caller tries again.
    std::call_once(once_, [this] {
        made_ = make_();
        // The length was promised before the samples existed; keep the promise.
        if (lazyCount_ != kUnknownLength) made_.resize(lazyCount_, 0);
        // Stored only after made_ is complete; with the acquire in samplesReady(), a thread that
        // reads true also sees the finished samples.
        ready_.store(true, std::memory_order_release);
    });
    return made_;
}

bool AudioClip::samplesReady() const {
    return !make_ || ready_.load(std::memory_order_acquire);
}

AudioBackend* AudioBackend::Current() { return gBackend; }
void AudioBackend::SetCurrent(AudioBackend* b) { gBackend = b; }

// A clip replaces an earlier one of the same name; sources that hold the old one keep it alive.
void AudioClips::Register(AudioClipPtr clip) {
    if (clip) Clips()[clip->name] = std::move(clip);
}
AudioClipPtr AudioClips::Find(const std::string& name) {
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}
std::vector<AudioClipPtr> AudioClips::All() {
    std::vector<AudioClipPtr> out;
    out.reserve(Clips().size());
    for (const auto& [name, clip] : Clips()) out.push_back(clip);
    return out;
}
AudioClipPtr AudioClips::Silent(const std::string& name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    // Uses the clip's default format, 44100 Hz mono, so 0.5 s is 22050 zeros.
    c->samples.assign(static_cast<size_t>(seconds * static_cast<float>(c->sampleRate)), 0);
    return c;
}
void AudioClips::Clear() { Clips().clear(); }

AudioSource::~AudioSource() = default;

void AudioSource::OnEnable() {
    if (gBackend && channelId_ < 0) channelId_ = gBackend->OpenChannel();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stop() needs the channel id, so it comes before the channel is closed and the id cleared.
    Stop();
    if (gBackend && channelId_ >= 0) gBackend->CloseChannel(channelId_);
    channelId_ = -1;
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    startedAt_ = Time::unscaledTimeAsDouble();
    // The length is kept from the start of playing, so changing clip later does not alter
    // isPlaying(). For a lazy clip of unknown length this call makes the samples.
    playingLength_ = clip->length();
    if (Trace::Enabled()) Trace::Emit({{"ev", "clip"}, {"name", clip->name}});
    if (gBackend) {
        // The channel may still be missing if no output was set when the component was enabled.
        if (channelId_ < 0) channelId_ = gBackend->OpenChannel();
        if (channelId_ >= 0) gBackend->Play(channelId_, *clip, loop, volume, mute_);
    }
}

// Replaces clip and cuts off what was playing; a later Play() repeats this clip.
void AudioSource::PlayOneShot(AudioClipPtr c) {
    if (!c) return;
    clip = std::move(c);
    Play();
}

void AudioSource::Stop() {
    // playing_ stays true after a clip has run out, so a Stop() then still reaches the output.
    if (!playing_) return;
    playing_ = false;
    if (gBackend && channelId_ >= 0) gBackend->Stop(channelId_);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop) return true;
    return Time::unscaledTimeAsDouble() - startedAt_ < playingLength_;
}

float AudioSource::time() const {
    if (!playing_ || playingLength_ <= 0) return 0;
    double t = Time::unscaledTimeAsDouble() - startedAt_;
    // A looping clip of 2 s, asked 5 s after its start, is at 1 s.
    if (loop) t = std::fmod(t, static_cast<double>(playingLength_));
    return static_cast<float>(t);
}

void AudioSource::SetMute(bool m) {
    // Remembered even without a channel, because Play() passes it on to the output.
    mute_ = m;
    if (gBackend && channelId_ >= 0) gBackend->SetMute(channelId_, m, volume);
}

}  // namespace eng
