#pragma once
// The home scene "Home": the cat-home list, wallpapers, store, settings, copyright page, and
// the cat home itself.
namespace game {
void RegisterHome();
}
