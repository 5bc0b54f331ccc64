#pragma once
// The sandbox: the plank demo. Cats fall on a plank pivoted at the origin between the field's
// walls; dragging low in the field tilts it, and a drifting tool crosses the field. It gives
// the runner, the desktop window and the engine's benchmarks a scene before the game's own
// scenes exist, and stays as a playground for the feel of the plank.
namespace eng {
class World;
}
class ViewFrame;

namespace game {
void RegisterSandbox();
// The main camera that fits the field to the screen and frames it as a level's is framed,
// and the cream wallpaper behind it: the stage of the sandbox and the lab. Returns the
// camera's framing, for a scene whose field has other marks than a level's.
ViewFrame& AddCreamStage(eng::World& w);
}  // namespace game
