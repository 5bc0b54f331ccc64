#pragma once
// FileDataHandler: the save file on disk. Builds the path, reads the file into a record,
// writes a record to it, and reports every failure in the log with a fixed text:
//   "Error when trying to load data from " + path + "\n" + what went wrong
//   "Error when trying to save data to " + path + "\n" + what went wrong
// Neither operation throws or stops the game; a failed load is "no record" (the caller
// starts from the defaults), a failed save leaves the game running on its memory.
//
// Losing the save is the worst thing the game can do to a player, so the file is never
// rewritten in place:
//   * A save writes the text to "<file>.tmp" in the same folder, flushes it to the disk
//     (fsync), and renames it over the save file, then flushes the folder. A crash or power
//     cut at any moment leaves either the old file or the new one, never a torn mixture.
//   * A file that existed but could not be loaded cleanly (see GameDataJson for what counts)
//     is kept before the first save replaces it: it is linked (or copied) beside the save as
//     "<file>.damaged", or "<file>.damaged-2", "-3", ... when that name is taken. If it
//     cannot be kept, the save is refused and reported, so the damaged file stays where it
//     is rather than being lost; the next save tries again.
//   * Every save first keeps the file it replaces as "<file>.backup" when that file reads
//     cleanly, written and renamed into place the same way. So one damaged file never costs
//     more than the last save: a load that cannot read the save cleanly (torn, partly
//     readable, a value out of its range) loads the backup instead, with a log line, and keeps
//     the damaged file aside as above. Without a clean backup, what the save holds is played
//     (GameDataJson's rule); only when neither gives a record does the game start anew.
// The file's name, place and format are otherwise those of a plain rewrite.
//
// A file that can be read only in part (GameDataJson's rule: some keys missing, of the wrong
// type or out of range) gives the record it holds, with the load error naming the fields that
// fell back to the defaults of a new game; it counts as damaged and is kept as above.
#include <cstddef>
#include <optional>
#include <string>

#include "Scripts/DataAndSave/GameData.h"

class FileDataHandler {
public:
    // Save files are a little over a kilobyte; anything far larger is not ours, and reading it
    // whole could exhaust the phone's memory.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    FileDataHandler(std::string dataDirPath, std::string dataFileName);

    // The record in the file, or no record (missing, empty, unreadable or damaged file).
    std::optional<GameData> LoadData();
    // Writes the record. Returns whether the file now holds it; failures are logged.
    bool SaveData(const GameData& gameData);

    std::string FullPath() const;
    std::string TempPath() const;
    std::string BackupPath() const;
    // The path a damaged file was kept under by the last save, empty if none.
    const std::string& KeptDamagedPath() const { return keptDamagedPath_; }

    std::string dataDirPath;
    std::string dataFileName;

private:
    bool KeepDamagedAside(const std::string& full, std::string& why);
    // The record of the backup, when it reads cleanly.
    std::optional<GameData> LoadBackup();
    // Makes the save file, when it reads cleanly, the backup. False with a reason on failure.
    bool KeepBackup(const std::string& full, std::string& why);

    // Set by a load that found a file it could not read cleanly, until that file is kept.
    bool damagedPending_ = false;
    std::optional<std::string> damagedBytes_;  // its content, when it could be read
    std::string keptDamagedPath_;
};
