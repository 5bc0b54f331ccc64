#pragma once
// The home scene "Home": the cat-home list, wallpapers, store, settings, copyright page, and
// the cat home itself.
namespace eng {
class World;
}

namespace game {
void RegisterHome();
// The scene's objects, for the registered builder and for screenshots of its states.
void BuildHome(eng::World& w);
}  // namespace game
