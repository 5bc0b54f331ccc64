#pragma once
// Registers every scene and template of the game with the engine, once per process.
#include <string>

namespace game {
// Registers the scenes and templates, after telling the engine about the game (below).
void RegisterGameContent();
// What the engine knows of this game, told once at start (app/ does it first; the content
// registration repeats it for tests and benches): the name "catseesaw" (the data folder, the
// hosts' messages), the tag "Respawn" of the pieces whose copies ("(Clone)") and removals the
// trace follows, and where the pictures are: $CATS_ASSETS when set, else the source tree this
// build came from, else /assets (the web page's preloaded copy).
void TellEngineAboutGame();
// The scene the game starts with.
std::string FirstSceneName();
}  // namespace game
