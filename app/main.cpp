// catseesaw: the game on the desktop, its offscreen mode (--offscreen), and the headless runner
// (--headless). See Runner.h.
#include "app/Runner.h"

int main(int argc, char** argv) {
    LaunchOptions o;
    if (const int rc = ParseLaunchOptions(argc, argv, o); rc >= 0) return rc;
    return Launch(o);
}
