// Built into catseesaw-draw.so only (see DrawingHost.h), never into the program.
#include "app/DrawingHost.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

extern "C" int CatsRunDesktop(const eng::sdl::DesktopOptions* o) {
#if defined(__GLIBC__)
    // Pictures are rasterised into big buffers that live for a moment. glibc raises its mmap
    // threshold each time such a buffer is freed, so the next ones come from the heap and their
    // pages stay with the process: a level drawn at 1260 x 2844 kept some 3 MB it no longer
    // used at its peak. A fixed threshold hands every big buffer back when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return eng::sdl::RunDesktop(*o);
}
