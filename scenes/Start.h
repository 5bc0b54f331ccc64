#pragma once
// The title scene "Start": the cover cat and the way into play and the home.
namespace game {
void RegisterStart();
}
