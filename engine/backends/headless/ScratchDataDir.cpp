/*
 * Makes a uniquely named temporary folder and deletes it with its contents on destruction.
 */
#include "engine/backends/headless/ScratchDataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/platform/Application.h"

namespace eng {

bool ScratchDataDir::Create(std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/" + Application::GameName() + "-data-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        error = "cannot make a data folder like " + pattern + " (" + std::strerror(errno) + ")";
        return false;
    }
    path_ = buf.data();
    return true;
}

ScratchDataDir::~ScratchDataDir() {
    if (path_.empty()) return;
    // With an error code passed, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace eng
