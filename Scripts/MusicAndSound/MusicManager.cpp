/*
 * Start finds the audio source and plays the current wallpaper's theme or mutes it, and
 * PlayThemeMusic later swaps clips on that same source, doing nothing until Start has found it.
 */
#include "Scripts/MusicAndSound/MusicManager.h"

#include <string>

#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/SurviveOnce.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

void MusicManager::Awake() {
    SurviveOnce(*this);
}

void MusicManager::Start() {
    gameManager = eng::FindObjectOfType<GameManager>();
    audioSource = GetComponent<eng::AudioSource>();
    eng::AudioSource* src = audioSource.Get();
    GameManager* gm = gameManager.Get();
    if (!src || !gm) return;
    if (gm->musicOn) {
        const std::int32_t entry = ThemeOfPaper(gm->paper);
        // With six themes, wallpaper 6 maps to entry 5, while wallpaper 7 maps to 6, which is
        // logged and leaves the source's clip as it was.
        if (entry >= 0 && static_cast<size_t>(entry) < themes.size()) {
            src->clip = themes[static_cast<size_t>(entry)];
        } else {
            eng::Log::Error("MusicManager: no theme for wallpaper " + std::to_string(gm->paper));
        }
        src->Play();
        src->SetMute(false);
    } else {
        src->Stop();
        src->SetMute(true);
    }
}

void MusicManager::PlayThemeMusic(std::int32_t i) {
    eng::AudioSource* src = audioSource.Get();
    if (!src) return;
    if (i < 0 || static_cast<size_t>(i) >= themes.size()) {
        eng::Log::Error("MusicManager: no theme " + std::to_string(i));
        return;
    }
    const eng::AudioClipPtr& theme = themes[static_cast<size_t>(i)];
    if (src->clip == theme) return;  // already playing: goes on undisturbed
    src->clip = theme;
    // The mute flag is left alone, so choosing a theme does not switch the sound back on.
    src->Play();
}
