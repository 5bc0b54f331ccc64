// The one way every developer command ends: an exception (an unreadable file, a failed write)
// becomes a line naming the tool and exit code 2, never an abort with a core dump.
#pragma once

#include <cstdio>
#include <exception>

inline int RunTool(const char* name, int (*run)(int, char**), int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 2;
    }
}
