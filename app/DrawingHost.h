#pragma once
// The drawing host: the desktop window and the offscreen mode (eng::sdl::RunDesktop with SDL,
// its image, text and sound libraries and the fonts they open) live in a shared object of
// their own, catseesaw-draw.so beside the program, which the program opens only when it is to
// draw. A headless run, the tests' and the tools' runs, never load a drawing library. The
// object holds the desktop host alone: the engine, the game and Box2D it finds in the program
// that opens it (whose symbols the program exports for it), so there is one of each.
#include "engine/backends/sdl/Desktop.h"

// The one name the program looks up in the object.
inline constexpr const char* kDrawingHostEntry = "CatsRunDesktop";
using DrawingHostEntry = int(const eng::sdl::DesktopOptions*);
