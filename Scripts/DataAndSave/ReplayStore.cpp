/*
 * Stores attempts as files, encoded by replayfile. Keep writes each record under the next free
 * number, trims the oldest attempts and, for an endless run, updates the best file if the food is
 * higher. No counter is held between calls: Attempts lists the folder each time, and the file
 * names alone give the order.
 */
#include "Scripts/DataAndSave/ReplayStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace replaystore {

namespace {
constexpr const char* kPrefix = "attempt-";
constexpr const char* kSuffix = ".replay";
constexpr const char* kBestEndless = "best-endless.replay";

// The attempt files, oldest first (their numbers only grow).
std::vector<std::pair<unsigned long, fs::path>> Attempts(const fs::path& dir) {
    std::vector<std::pair<unsigned long, fs::path>> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string pre(kPrefix), suf(kSuffix);
        // The exact length keeps out the best endless file and any leftover ".tmp" file.
        if (name.size() != pre.size() + 8 + suf.size() || name.rfind(pre, 0) != 0 ||
            name.compare(name.size() - suf.size(), suf.size(), suf) != 0)
            continue;
        const std::string digits = name.substr(pre.size(), 8);
        // Eight plain digits always fit an unsigned long, so stoul below cannot throw.
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        out.push_back({std::stoul(digits), it->path()});
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    // The bytes go to a neighbouring file first and are renamed into place only when complete, so
    // a failed write leaves the previous file as it was. The inner block closes the stream before
    // the rename.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f || !f.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !f.flush()) {
            eng::Log::Error("replays: cannot write " + tmp.string());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) eng::Log::Error("replays: cannot write " + path.string() + " (" + ec.message() + ")");
    return !ec;
}

std::optional<ReplayRecord> ReadFile(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // The size is checked before the buffer is allocated.
    if (ec || size > ReplayRecord::kMaxBytes) return std::nullopt;
    std::ifstream f(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!f.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return replayfile::Read(bytes).record;
}
}  // namespace

std::string Folder() {
    return eng::Application::PersistentDataPath() + "/Replays";
}

std::string Keep(const ReplayRecord& r) {
    const fs::path dir = Folder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        eng::Log::Error("replays: cannot make " + dir.string() + " (" + ec.message() + ")");
        return "";
    }
    const std::string bytes = replayfile::Write(r);
    auto list = Attempts(dir);
    // One above the highest number found, or 0 in an empty folder; the remainder keeps it to the
    // eight digits that Attempts expects.
    const unsigned long next = (list.empty() ? 0 : list.back().first + 1) % 100000000;
    char name[32];
    std::snprintf(name, sizeof name, "%s%08lu%s", kPrefix, next, kSuffix);
    const fs::path path = dir / name;
    const bool written = WriteFile(path, bytes);
    // Only a written file counts, so a failed write does not push out an older attempt.
    if (written) list.push_back({next, path});
    // With 21 files and kKept at 20, just list[0], the oldest, goes. A failed removal is ignored;
    // the file is listed again at the next call.
    for (std::size_t k = 0; list.size() - k > static_cast<std::size_t>(kKept); ++k)
        fs::remove(list[k].second, ec);
    if (r.endless) {
        const fs::path best = dir / kBestEndless;
        const auto old = ReadFile(best);
        // A missing or unreadable best file is replaced by any endless run; on equal food the
        // older run stays.
        if (!old || r.food > old->food) WriteFile(best, bytes);
    }
    eng::Application::NotifyDataWritten();
    return written ? path.string() : "";
}

}  // namespace replaystore
