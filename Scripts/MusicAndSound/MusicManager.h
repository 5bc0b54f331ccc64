#pragma once
// MusicManager: the theme music of the chosen wallpaper. Entry k of `themes` belongs to
// wallpaper k + 1, and wallpaper 0 shares entry 0. The theme is chosen at start-up and by
// PlayThemeMusic only; a scene change does not touch it. The first manager created survives
// scene changes; a later copy removes itself.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameManager;
namespace eng {
class AudioSource;
}

class MusicManager : public eng::Behaviour {
    ENGINE_COMPONENT(MusicManager)
public:
    eng::Ref<eng::AudioSource> audioSource;  // on this object, found at start-up
    eng::Ref<GameManager> gameManager;       // found at start-up
    std::vector<eng::AudioClipPtr> themes;   // set in the scene; at least six
    void ForEachRef(eng::RefVisitor& v) override { v(audioSource, gameManager); }

    void Awake() override;
    void Start() override;

    // Switches to theme entry i; the theme already playing goes on undisturbed.
    void PlayThemeMusic(std::int32_t i);

    // Theme entry of wallpaper number p (0 and 1 share entry 0).
    static std::int32_t ThemeOfPaper(std::int32_t p) { return p > 0 ? p - 1 : 0; }
};
