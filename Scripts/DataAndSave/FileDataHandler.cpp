#include "Scripts/DataAndSave/FileDataHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "Scripts/DataAndSave/GameDataJson.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"

namespace fs = std::filesystem;

namespace {

// Must be called straight after the failing call, before a close or unlink can change errno. That
// is why the callers fill in the reason first and clean up afterwards.
std::string ErrnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Reads a whole file of at most kMaxFileBytes. Returns false with a reason on failure.
bool ReadAll(const std::string& path, std::string& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = ErrnoText("cannot open the file");
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which has to be caught before the cast below turns it into a huge
    // unsigned number.
    if (size < 0) {
        why = "cannot tell the size of the file";
        return false;
    }
    // Checked before the buffer is allocated. A file of exactly 1048576 bytes is still accepted.
    if (static_cast<unsigned long long>(size) > FileDataHandler::kMaxFileBytes) {
        why = "the file is " + std::to_string(size) + " bytes long, more than a save can be";
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<std::size_t>(size), '\0');
    // An empty file skips the read and succeeds with empty text.
    if (size > 0 && !in.read(out.data(), size)) {
        why = "cannot read the file";
        return false;
    }
    return true;
}

// Writes all bytes to a fresh file at path and flushes them to the disk.
bool WriteDurably(const std::string& path, const std::string& text, std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = ErrnoText("cannot create the temporary file");
        return false;
    }
    const char* p = text.data();
    std::size_t left = text.size();
    // One write may take fewer bytes than asked: if 800 of 1200 go out, p moves on by 800 and the
    // loop runs again for the other 400. An interrupted call is simply repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = ErrnoText("cannot write the temporary file");
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The bytes must be on the disk before the caller renames, or a power cut could leave the
    // save's name on a file whose content never arrived.
    if (::fsync(fd) != 0) {
        why = ErrnoText("cannot flush the temporary file to the disk");
        ::close(fd);
        return false;
    }
    // Some file systems report a late write error only here, so a failed close counts as a failed
    // write.
    if (::close(fd) != 0) {
        why = ErrnoText("cannot close the temporary file");
        return false;
    }
    return true;
}

// Makes a finished rename durable. Best effort: some file systems refuse fsync on folders,
// and the new file is in place either way.
void SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

FileDataHandler::FileDataHandler(std::string dataDirPath_, std::string dataFileName_)
    : dataDirPath(std::move(dataDirPath_)), dataFileName(std::move(dataFileName_)) {}

std::string FileDataHandler::FullPath() const {
    return (fs::path(dataDirPath) / dataFileName).string();
}

std::string FileDataHandler::TempPath() const {
    return FullPath() + ".tmp";
}

std::string FileDataHandler::BackupPath() const {
    return FullPath() + ".backup";
}

std::optional<GameData> FileDataHandler::LoadBackup() {
    const std::string path = BackupPath();
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(path, ec))) return std::nullopt;
    std::string text, why;
    if (!ReadAll(path, text, why)) return std::nullopt;
    GameDataJson::ReadResult r = GameDataJson::FromText(text);
    if (!r.error.empty() || !r.record) return std::nullopt;
    eng::Log::Info("Loaded the backup " + path + " in place of the save that could not be read");
    return std::move(r.record);
}

bool FileDataHandler::KeepBackup(const std::string& full, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(full, ec))) return true;  // nothing to keep yet
    std::string text, ignored;
    if (!ReadAll(full, text, ignored)) return true;
    const GameDataJson::ReadResult r = GameDataJson::FromText(text);
    if (!r.error.empty() || !r.record) return true;  // not a good save: the backup stays as it is
    const std::string backup = BackupPath();
    const std::string tmp = backup + ".tmp";
    if (!WriteDurably(tmp, text, why)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), backup.c_str()) != 0) {
        why = ErrnoText("cannot put the backup in place");
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<GameData> FileDataHandler::LoadData() {
    const std::string full = FullPath();
    auto fail = [&](const std::string& why) {
        eng::Log::Error("Error when trying to load data from " + full + "\n" + why);
    };

    std::string text;
    std::error_code ec;
    const fs::file_status st = fs::status(full, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        fail(ec.message());
        return std::nullopt;
    }
    const bool isFile = fs::is_regular_file(st);
    if (fs::exists(st) && !isFile) {
        // Something else holds the save's name (a folder, a device): no save can be read
        // from it or written over it, which is not the same as a first run.
        fail(fs::is_directory(st) ? "the path is a folder, not a save file"
                                  : "the path is not a regular file");
        return std::nullopt;
    }
    if (isFile) {
        std::string why;
        if (!ReadAll(full, text, why)) {
            fail(why);
            damagedPending_ = true;  // cannot judge what is in it: keep it
            damagedBytes_.reset();
            return LoadBackup();
        }
    }

    GameDataJson::ReadResult r = GameDataJson::FromText(text);
    if (!r.error.empty()) {
        fail(r.error);
        damagedPending_ = true;
        damagedBytes_ = std::move(text);
    }
    // Anything but a clean save (damaged, only partly readable, gone while a backup is there)
    // gives way to a clean backup: the game never writes a value out of range, so such a
    // value is damage as much as a torn file. Without one, what could be read is played.
    if (r.record && r.error.empty()) return std::move(r.record);
    if (std::optional<GameData> b = LoadBackup()) return b;
    return std::move(r.record);
}

bool FileDataHandler::KeepDamagedAside(const std::string& full, std::string& why) {
    std::error_code ec;
    // symlink_status looks at the name itself, so a link that points nowhere still counts as
    // present.
    if (!fs::exists(fs::symlink_status(full, ec))) return true;  // gone already: nothing to keep
    // If the file now reads differently from what was loaded, the damaged content is no longer
    // there to keep. If it cannot be read now, the code goes on and keeps it.
    if (damagedBytes_) {
        std::string now, ignored;
        if (ReadAll(full, now, ignored) && now != *damagedBytes_) return true;  // already replaced
    }
    for (int n = 1; n <= 999; ++n) {
        const std::string aside = full + (n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        // A hard link keeps the bytes without copying them and is made in one step; where
        // the file system has no links, a copy does the same job.
        if (::link(full.c_str(), aside.c_str()) != 0) {
            // The name was free a moment ago but may have been taken since; the next number is
            // tried. The copy below has the same check, because copy_options::none refuses to
            // overwrite.
            if (errno == EEXIST) continue;
            ec.clear();
            if (!fs::copy_file(full, aside, fs::copy_options::none, ec)) {
                if (ec == std::errc::file_exists) continue;
                why = "cannot keep the damaged save as " + aside + ": " + ec.message();
                return false;
            }
        }
        keptDamagedPath_ = aside;
        eng::Log::Info("Kept the save that could not be loaded as " + aside);
        return true;
    }
    why = "cannot keep the damaged save: every name for it is taken";
    return false;
}

bool FileDataHandler::SaveData(const GameData& gameData) {
    const std::string full = FullPath();
    auto fail = [&](const std::string& why) {
        eng::Log::Error("Error when trying to save data to " + full + "\n" + why);
        return false;
    };

    std::string text;
    try {
        text = GameDataJson::ToText(gameData);
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    std::error_code ec;
    const fs::path dir = fs::path(full).parent_path();
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) return fail("cannot create the folder " + dir.string() + ": " + ec.message());
    }

    if (damagedPending_) {
        std::string why;
        if (!KeepDamagedAside(full, why)) return fail(why);
        damagedPending_ = false;
        damagedBytes_.reset();
    }

    std::string why;
    if (!KeepBackup(full, why)) {
        // The new save matters more than the backup of the old one: go on without it.
        eng::Log::Error("Error when trying to keep a backup of " + full + "\n" + why);
        why.clear();
    }

    const std::string tmp = TempPath();
    if (!WriteDurably(tmp, text, why)) {
        ::unlink(tmp.c_str());
        return fail(why);
    }
    if (::rename(tmp.c_str(), full.c_str()) != 0) {
        why = ErrnoText("cannot put the new save in place");
        ::unlink(tmp.c_str());
        return fail(why);
    }
    SyncFolder(dir.empty() ? std::string(".") : dir.string());
    eng::Application::NotifyDataWritten();

    eng::Trace::Emit(nlohmann::ordered_json{{"ev", "save"}, {"path", full}});
    return true;
}
