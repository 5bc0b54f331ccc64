#pragma once
// SoundBank: the recipes of every sound the game plays, made by the synthesiser in code.
//
// Effect clips: one table in SoundBank.cpp gives each its name and recipe, the eight that the
// sound manager's fields use (miao, miao2, wave, sun, ice, fire, magn, win) first, then any
// other sound a piece kind names (piece::kDropKinds).
//
// Theme tunes, one per theme. The music manager's list takes them in this order; entry k
// belongs to wallpaper k + 1, and wallpaper 0 shares entry 0:
//   theme0  wallpapers 0 and 1: the everyday tune, cheerful marimba (C major)
//   theme1  wallpaper 2, 冬日时光 winter: a music-box waltz with sleigh bells (F major, 3/4)
//   theme2  wallpaper 3, 夏日炎炎 summer: steel drum and ukulele (G major)
//   theme3  wallpaper 4, 电磁法则 electromagnetism: pulsing synth arpeggios (A minor)
//   theme4  wallpaper 5, 时空秘境 space and time: slow pads and echoing bells (E minor)
//   theme5  wallpaper 6, the final theme: a warm brass-and-bells finale (C major)
//
// Every tune is a whole number of bars whose ringing tails wrap onto its start, so it loops
// without a click. Everything is deterministic: the same name gives the same samples.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

class SoundBank {
public:
    static const std::vector<std::string>& EffectNames();
    static const std::vector<std::string>& ThemeNames();
    static std::vector<std::string> AllNames();  // effects first, then themes
    static bool IsTheme(const std::string& name);

    // The samples of a clip or tune, mono float at 44100 Hz, peak below 1. Empty when the
    // name is unknown.
    static eng::Synth::Buffer Render(const std::string& name);

    // Tempo, metre and length of theme i (0 to 5); the tune is exactly this long.
    static eng::Synth::Loop ThemeLoop(int i);

    // The clip as the engine plays it (16-bit mono), named after the recipe; null if unknown.
    // The clip is lazy: its samples are rendered when first asked for (a tune's length is
    // known before that).
    static eng::AudioClipPtr MakeClip(const std::string& name);
    // Registers every clip and tune (lazy) with the engine's clip registry.
    static void RegisterAll();
};
