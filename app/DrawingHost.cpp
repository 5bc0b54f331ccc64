// Built into catseesaw-draw.so only (see DrawingHost.h), never into the program.
#include "app/DrawingHost.h"

extern "C" int CatsRunDesktop(const eng::sdl::DesktopOptions* o) {
    return eng::sdl::RunDesktop(*o);
}
