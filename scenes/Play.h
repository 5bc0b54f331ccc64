#pragma once
// The Play scene ("Play") and the templates only it uses: the diamond, the twelve tools, the
// fifteen planks, the level-1 hint and the black hole. Registered after the piece and hazard
// templates, whose names the scene's lists take.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

void RegisterPlayTemplates();
void RegisterPlayScene();

// The template names of the scene's lists, in the order the level controller counts into.
const std::vector<std::string>& PlayPieceNames();  // 26: cats 0-19, sun, diamond, balls, magnets
const std::vector<std::string>& PlayToolNames();   // 12
const std::vector<std::string>& PlayPlankNames();  // 15

// The collision outline of the plank template `name` (counter-clockwise), from the outlines file
// in the assets folder; the plain board's when the file or its entry is missing.
std::vector<eng::Vector2> PlankOutline(const std::string& name);

// Field geometry shared by the scene and its tests (world units).
inline constexpr float kFailZoneBottom = 4.4f;
inline constexpr float kFailZoneTop = 6.0f;
inline constexpr float kDrainY = -13.2f;

}  // namespace game
