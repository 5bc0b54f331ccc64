#pragma once
// Registers every scene and template of the game with the engine, once per process.
#include <string>

namespace game {
void RegisterGameContent();
// The scene the game starts with.
std::string FirstSceneName();
}  // namespace game
