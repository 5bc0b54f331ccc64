/*
 * Channel numbers index used_, and the public calls check a number against it before they touch
 * the mixer. Play either starts a clip at once or, for a registered clip still to be made, parks
 * the request in waiting_ and starts a thread; Update later moves it on to StartPlaying. Both ways
 * end in ChunkFor, which converts the samples on first use and finds them in chunks_ afterwards.
 * Threads only make samples: the mixer calls and these containers stay with the caller's thread.
 */
#include "engine/backends/sdl/MixerAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/platform/Log.h"

namespace eng::sdl {

namespace {
// Hashes evenly spaced samples, so the cost stays small for a long tune: 44100 samples give a step
// of 689 and 65 samples read. Under 128 samples the step is 1 and all are read.
uint64_t Fingerprint(const std::vector<int16_t>& s) {
    uint64_t h = 1469598103934665603ull;
    const size_t step = std::max<size_t>(1, s.size() / 64);
    for (size_t i = 0; i < s.size(); i += step) h = (h ^ static_cast<uint16_t>(s[i])) * 1099511628211ull;
    return h;
}
int Volume(float v, bool mute) {
    // Rounds to the nearest mixer step, then clamps: 0.5 gives 64 of 128, and 1.5 gives 128.
    return mute ? 0 : std::clamp(static_cast<int>(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
}
}  // namespace

MixerAudio::~MixerAudio() {
    Close();
}

bool MixerAudio::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("sound: no audio (") + SDL_GetError() + "); running silent");
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info(std::string("sound: no audio device (") + Mix_GetError() + "); running silent");
        // Undoes the SDL_InitSubSystem above, so a failed Open leaves nothing held and can be
        // tried again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int n = 0;
    // The device may run at another rate or channel count than asked for; ChunkFor converts to
    // what is read here.
    Mix_QuerySpec(&freq_, &format_, &channels_);
    n = Mix_AllocateChannels(16);
    used_.assign(static_cast<size_t>(n), false);
    open_ = true;
    return true;
}

void MixerAudio::Close() {
    // Joined even when the output is not open, since destroying a joinable std::thread ends the
    // program. This blocks until the clips in hand are made.
    for (auto& t : makers_) t.join();
    makers_.clear();
    waiting_.clear();
    if (!open_) return;
    // Playback stops before the chunks are freed, and they are freed before the mixer closes. The
    // sample bytes themselves go with chunks_.clear().
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c->chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    used_.clear();
    open_ = false;
}

// Hands out the lowest free channel and doubles the pool when none is left: with 16 in use it
// grows to 32 and returns 16. Gives -1 when closed or when the mixer does not grow.
int MixerAudio::OpenChannel() {
    if (!open_) return -1;
    auto it = std::find(used_.begin(), used_.end(), false);
    if (it == used_.end()) {
        const size_t n = used_.size();
        used_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(n * 2))), false);
        if (used_.size() <= n) return -1;
        it = used_.begin() + static_cast<long>(n);
    }
    *it = true;
    return static_cast<int>(it - used_.begin());
}

void MixerAudio::CloseChannel(int ch) {
    Forget(ch);
    if (!open_ || ch < 0 || ch >= static_cast<int>(used_.size())) return;
    // Silenced before it is marked free, so the next owner does not inherit the sound.
    Mix_HaltChannel(ch);
    used_[static_cast<size_t>(ch)] = false;
}

Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip) {
    if (clip.sampleCount() == 0 || clip.sampleRate <= 0 || clip.channels <= 0 || clip.channels > 8)
        return nullptr;
    const std::vector<int16_t>& samples = clip.Samples();  // a lazy clip is made here, once
    const Key key{samples.data(), samples.size(), clip.sampleRate, clip.channels, Fingerprint(samples)};
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second->chunk;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format_,
                          static_cast<Uint8>(channels_), freq_) < 0) {
        Log::Error("sound: cannot convert clip '" + clip.name + "' (" + SDL_GetError() + ")");
        return nullptr;
    }
    auto c = std::make_unique<Chunk>();
    const size_t bytes = samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest stage. 1000 mono samples at
    // 22050 Hz are 2000 bytes and grow to about 8000 as 16-bit stereo at 44100 Hz.
    c->pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c->pcm.data(), samples.data(), bytes);
    cvt.buf = c->pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("sound: cannot convert clip '" + clip.name + "' (" + SDL_GetError() + ")");
        return nullptr;
    }
    // Cut to the converted length before the chunk takes the pointer; resizing pcm afterwards
    // could leave the chunk pointing at freed memory.
    c->pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c->chunk = Mix_QuickLoad_RAW(c->pcm.data(), static_cast<Uint32>(c->pcm.size()));
    if (!c->chunk) {
        Log::Error("sound: cannot load clip '" + clip.name + "' (" + Mix_GetError() + ")");
        return nullptr;
    }
    Mix_Chunk* out = c->chunk;
    // Moving the unique_ptr leaves the Chunk where it is, so the pointers in it and in out stay
    // valid.
    chunks_[key] = std::move(c);
    return out;
}

void MixerAudio::Forget(int ch) {
    std::erase_if(waiting_, [ch](const Waiting& w) { return w.ch == ch; });
}

void MixerAudio::Play(int ch, const AudioClip& clip, bool loop, float volume, bool mute) {
    if (!open_ || ch < 0 || ch >= static_cast<int>(used_.size())) return;
    // The newest play wins: an earlier one still waiting on this channel would otherwise start
    // later and cut this one off.
    Forget(ch);
    if (!clip.samplesReady()) {
        // Held through the registry: a clip that is not registered is made here and now.
        if (AudioClipPtr held = AudioClips::Find(clip.name); held && held.get() == &clip) {
            // The channel's previous sound must not run on while the new clip is being made.
            Mix_HaltChannel(ch);
            waiting_.push_back({ch, held, loop, volume, mute});
            makers_.emplace_back([held] { held->Samples(); });
            return;
        }
    }
    StartPlaying(ch, clip, loop, volume, mute);
}

void MixerAudio::Update() {
    for (size_t i = 0; i < waiting_.size();) {
        if (!waiting_[i].clip->samplesReady()) {
            ++i;
            continue;
        }
        // Copied because the erase destroys the entry. The index stays put, as the next entry has
        // moved into its place.
        const Waiting w = waiting_[i];
        waiting_.erase(waiting_.begin() + static_cast<long>(i));
        StartPlaying(w.ch, *w.clip, w.loop, w.volume, w.mute);
    }
}

void MixerAudio::Prepare(std::vector<AudioClipPtr> clips) {
    if (!open_) return;
    // The closure owns the list, which keeps the clips alive until the thread is done. Nothing is
    // played here.
    makers_.emplace_back([clips = std::move(clips)] {
        for (const auto& c : clips)
            if (c) c->Samples();
    });
}

void MixerAudio::StartPlaying(int ch, const AudioClip& clip, bool loop, float volume, bool mute) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // Set before the start, so the first samples are not heard at the channel's previous volume.
    Mix_Volume(ch, Volume(volume, mute));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0)
        Log::Error("sound: cannot play clip '" + clip.name + "' (" + Mix_GetError() + ")");
}

void MixerAudio::Stop(int ch) {
    Forget(ch);
    if (open_ && ch >= 0 && ch < static_cast<int>(used_.size())) Mix_HaltChannel(ch);
}

void MixerAudio::SetMute(int ch, bool mute, float volume) {
    // A waiting play carries its own volume and mute, which StartPlaying applies over the
    // channel's; they have to change here too.
    for (Waiting& w : waiting_)
        if (w.ch == ch) {
            w.mute = mute;
            w.volume = volume;
        }
    if (open_ && ch >= 0 && ch < static_cast<int>(used_.size())) Mix_Volume(ch, Volume(volume, mute));
}

bool MixerAudio::IsChannelPlaying(int ch) const {
    if (std::any_of(waiting_.begin(), waiting_.end(), [ch](const Waiting& w) { return w.ch == ch; })) return true;
    return open_ && ch >= 0 && ch < static_cast<int>(used_.size()) && Mix_Playing(ch) != 0;
}

}  // namespace eng::sdl
