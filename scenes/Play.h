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
// The fail zone's band (was 4.4 to 6.0). Its top lies under a dropped cat (centre 6.7, so its
// lowest point is 5.95): a cat starts outside the band and crosses it in about 0.31 s, well
// under the warning's 0.5 s, where it used to start inside and take 0.78 s, so the sign came on
// at every drop. Its bottom lies just under the top of a third layer of cats (the layers rest
// at about 1.0, 2.3 and 3.6, a cat is 1.5 high, so a third-layer cat reaches 4.3): two layers
// are safe, a third that rests in the band warns and fails, so that a heap left alone fails
// within a minute, while a cat that lands on two layers and rolls off them passes just below
// the band (untouched level 1 over 100 seeds: one warning in 258 came on with no piece at rest
// in the band). 4.1 (was 4.25) also takes a third-layer cat that sits low between two others,
// so that a magnet ball stirring an untouched heap does not make its matches for it: left
// alone, level 38 (the minus ball on the plain board) passed 5 of 20 seeds at 4.2, none at 4.1.
inline constexpr float kFailZoneBottom = 4.1f;
inline constexpr float kFailZoneTop = 4.75f;
inline constexpr float kDrainY = -13.2f;

// Draw orders of the fog, of the tools (their pictures; a used tool's effect draws one above)
// and of the fail warning. The tools lie over the fog: while it is closed the supply hands out
// windmills, the one tool that clears it, and a windmill under the fog could not be seen to be
// touched. The warning lies over both: under the fog the player cannot see the heap reach the
// band, so the sign is all that tells them to tilt, and a tool drifting by must not hide it.
// All stay under the hint (70), the start banner (80) and the top bar (90).
inline constexpr int kFogOrder = 60;
inline constexpr int kToolOrder = 62;
inline constexpr int kWarningOrder = 64;
static_assert(kFogOrder < kToolOrder && kToolOrder + 1 < kWarningOrder && kWarningOrder < 70);

}  // namespace game
