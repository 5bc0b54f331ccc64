#pragma once
// The game's sounds as engine clips. RegisterSounds renders every effect clip and theme tune
// of the sound bank once and registers it with eng::AudioClips under its recipe name ("miao",
// ..., "win", "theme0" ... "theme5"), so that scenes set the audio managers' clips by name.
namespace eng {
class GameObject;
}
class SoundManager;
class MusicManager;

namespace game {

// Safe to call more than once; the clips are rendered the first time only.
void RegisterSounds();

// Sets every effect clip of the sound bank on the manager from the registry: the eight into
// their fields, the others into its moreClips (a missing one stays empty and is then simply
// not heard).
void SetSoundClips(SoundManager& m);
// Sets the music manager's six theme tunes, theme0 to theme5, from the registry.
void SetThemeTunes(MusicManager& m);

// The persistent audio objects a scene carries so that it can be started directly: an object
// "SoundManager" and an object "MusicManager", each with its own audio source and its clips.
// Only the first of each survives; a later scene's copies remove themselves.
SoundManager& AddSoundManager();
MusicManager& AddMusicManager();

}  // namespace game
