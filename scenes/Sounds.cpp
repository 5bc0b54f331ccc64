#include "scenes/Sounds.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "MusicAndSound/MusicManager.h"
#include "MusicAndSound/SoundBank.h"
#include "MusicAndSound/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

#ifdef __EMSCRIPTEN__
namespace {
// A browser page has one thread, and rendering every tune before the first frame would hold
// the loading screen up for most of a second. The clips are registered at once, silent, and
// filled in one per frame after the first frame (RenderNextSound): the boot card lasts far
// longer than that, and an empty clip is simply not heard.
struct PendingSounds {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    size_t next = 0;
};
PendingSounds& Pending() {
    static PendingSounds p = [] {
        PendingSounds out;
        for (const std::string& n : SoundBank::AllNames()) {
            auto c = std::make_shared<eng::AudioClip>();
            c->name = n;
            out.clips.push_back(std::move(c));
        }
        return out;
    }();
    return p;
}
}  // namespace

void RegisterSounds() {
    for (const auto& c : Pending().clips) eng::AudioClips::Register(c);
}

bool RenderNextSound() {
    PendingSounds& p = Pending();
    if (p.next >= p.clips.size()) return false;
    eng::AudioClip& c = *p.clips[p.next++];
    if (eng::AudioClipPtr made = SoundBank::MakeClip(c.name)) {
        c.sampleRate = made->sampleRate;
        c.channels = made->channels;
        c.samples = made->samples;
    }
    return p.next < p.clips.size();
}
#else
void RegisterSounds() {
    // Rendered once per process (the tunes take a moment); registered again whenever asked,
    // so that a registry cleared in between gets them back.
    // The recipes are pure functions of their names, so they render side by side on the
    // machine's cores and give the same samples as one after the other.
    static const std::vector<eng::AudioClipPtr> clips = [] {
        std::vector<std::future<eng::AudioClipPtr>> jobs;
        for (const std::string& n : SoundBank::AllNames())
            jobs.push_back(std::async(std::launch::async, [n] { return SoundBank::MakeClip(n); }));
        std::vector<eng::AudioClipPtr> out;
        for (auto& j : jobs)
            if (auto c = j.get()) out.push_back(std::move(c));
        return out;
    }();
    for (const auto& c : clips) eng::AudioClips::Register(c);
}
#endif

void SetSoundClips(SoundManager& m) {
    m.miao = eng::AudioClips::Find("miao");
    m.miao2 = eng::AudioClips::Find("miao2");
    m.wave = eng::AudioClips::Find("wave");
    m.sun = eng::AudioClips::Find("sun");
    m.ice = eng::AudioClips::Find("ice");
    m.fire = eng::AudioClips::Find("fire");
    m.magn = eng::AudioClips::Find("magn");
    m.win = eng::AudioClips::Find("win");
}

void SetThemeTunes(MusicManager& m) {
    m.themes.clear();
    for (const std::string& n : SoundBank::ThemeNames()) m.themes.push_back(eng::AudioClips::Find(n));
}

SoundManager& AddSoundManager() {
    eng::GameObject& go = eng::World::Current().CreateGameObject("SoundManager");
    go.AddComponent<eng::AudioSource>();
    auto& m = go.AddComponent<SoundManager>();
    SetSoundClips(m);
    return m;
}

MusicManager& AddMusicManager() {
    eng::GameObject& go = eng::World::Current().CreateGameObject("MusicManager");
    go.AddComponent<eng::AudioSource>().loop = true;  // the themes are seamless loops
    auto& m = go.AddComponent<MusicManager>();
    SetThemeTunes(m);
    return m;
}

}  // namespace game
