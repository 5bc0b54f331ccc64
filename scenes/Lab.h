#pragma once
// The lab ("Lab"): a still field for experiments from the runner. A flat static floor between
// two walls, no drops, no plank, no rocking, nothing of a level; only what pieces need to
// behave as in play: the pieces' container (where the runner's spawned pieces go), the vanish
// pool with the fire ball (so fire spreads) and the audio managers. Spawned pieces fall, rest
// against each other and match, burn, freeze and pull, and the trace shows all of it.
//
// RegisterLab also adds each piece's frozen and burning flags to the runner's pieces trace
// (--trace-pieces), in every scene.
namespace game {

// The floor's top surface and the walls' inner faces (world units).
inline constexpr float kLabFloorTop = -8.0f;
inline constexpr float kLabWallInner = 6.2f;

void RegisterLab();

}  // namespace game
