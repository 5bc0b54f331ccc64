/*
 * Resolves asset paths against one configured folder, searched afresh on each call rather than
 * cached. SetFolders replaces the folder list and raises the generation count; Find goes through
 * Folder, which goes through FindFolder.
 */
#include "engine/platform/Assets.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/Log.h"

namespace eng {
namespace {
Assets::Folders& Configured() {
    static Assets::Folders f;
    return f;
}

int gGeneration = 0;
}  // namespace

void Assets::SetFolders(Folders f) {
    Configured() = std::move(f);
    ++gGeneration;
}
int Assets::Generation() { return gGeneration; }

std::optional<std::string> Assets::FindFolder() {
    const Folders& f = Configured();
    // Not checked for existence: a wrong override shows up as missing files in Find, not as a
    // silent fallback.
    if (!f.override.empty()) return f.override;
    std::error_code ec;
    for (const std::string& d : f.builtIn)
        if (!d.empty() && std::filesystem::is_directory(d, ec)) return d;
    return std::nullopt;
}

std::string Assets::Folder() { return FindFolder().value_or("assets"); }

std::optional<std::string> Assets::Find(const std::string& relative) {
    const std::string path = Folder() + "/" + relative;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    Log::Error("assets: missing " + path);
    return std::nullopt;
}

}  // namespace eng
