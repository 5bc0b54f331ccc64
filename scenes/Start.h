#pragma once
// The title scene "Start": the cover cat and the way into play and the home.
namespace eng {
class World;
}

namespace game {
void RegisterStart();
// The scene's objects, for the registered builder and for screenshots of its states.
void BuildStart(eng::World& w);
}  // namespace game
