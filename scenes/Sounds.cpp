#include "scenes/Sounds.h"

#include <string>
#include <vector>

#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/MusicAndSound/SoundBank.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

void RegisterSounds() {
    // Made once per process and registered again whenever asked, so that a registry cleared
    // in between gets them back. The clips are lazy: a sound's samples are rendered when it
    // first plays, once per process, so a run that plays nothing renders nothing.
    static const std::vector<eng::AudioClipPtr> clips = [] {
        std::vector<eng::AudioClipPtr> out;
        for (const std::string& n : SoundBank::AllNames())
            if (auto c = SoundBank::MakeClip(n)) out.push_back(std::move(c));
        return out;
    }();
    for (const auto& c : clips) eng::AudioClips::Register(c);
}

void SetSoundClips(SoundManager& m) {
    for (const SoundManager::NamedClip& c : SoundManager::kNamedClips)
        m.*(c.field) = eng::AudioClips::Find(std::string(c.name));
    m.moreClips.clear();
    for (const std::string& n : SoundBank::EffectNames())
        if (!SoundManager::FieldNamed(n)) m.moreClips[n] = eng::AudioClips::Find(n);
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
