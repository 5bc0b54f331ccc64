/*
 * Answers questions about a designed level from the compiled table and adds a log message to the
 * table's silent refusal of a bad level number. Each getter passes its own name to Check, so the
 * message tells which query was misused, and reads the table only after that check. The getters
 * for matrix values share Column and differ just in the column they name. No state is kept between
 * calls.
 */
#include "Scripts/DataAndSave/LevelData.h"

#include <string>

#include "engine/platform/Log.h"

bool LevelData::Check(int n, const char* op) {
    if (LevelTable::InRange(n)) return true;
    eng::Log::Error(std::string("LevelData.") + op + ": level " + std::to_string(n) + " is outside 1 to " +
                    std::to_string(LevelTable::kLevelCount));
    return false;
}

std::optional<std::int32_t> LevelData::Column(int n, LevelTable::Column c, const char* op) {
    // GetMatrix would refuse a bad n too, but without a log entry.
    if (!Check(n, op)) return std::nullopt;
    // Level n sits in row n - 1, so level 60 with kDown reads row 59, column 7.
    return LevelTable::GetMatrix(n, c);
}

std::optional<std::int32_t> LevelData::GetKittyNum(int n) const {
    return Check(n, "GetKittyNum") ? LevelTable::GetKittyNum(n) : std::nullopt;
}
std::optional<std::int32_t> LevelData::GetToolNum(int n) const {
    return Check(n, "GetToolNum") ? LevelTable::GetToolNum(n) : std::nullopt;
}
std::optional<std::int32_t> LevelData::GetItemNum(int n) const {
    return Check(n, "GetItemNum") ? LevelTable::GetItemNum(n) : std::nullopt;
}
std::optional<std::string> LevelData::GetBeginNotice(int n) const {
    // The table holds string views; the text is copied into a new string that belongs to the
    // caller.
    return Check(n, "GetBeginNotice") ? LevelTable::GetBeginNotice(n) : std::nullopt;
}
std::optional<std::string> LevelData::GetEndNotice(int n) const {
    return Check(n, "GetEndNotice") ? LevelTable::GetEndNotice(n) : std::nullopt;
}
std::optional<std::int32_t> LevelData::GetDiamond(int n) const {
    return Column(n, LevelTable::kDiamond, "GetDiamond");
}
std::optional<std::int32_t> LevelData::GetIceball(int n) const {
    return Column(n, LevelTable::kIceball, "GetIceball");
}
std::optional<std::int32_t> LevelData::GetFireball(int n) const {
    return Column(n, LevelTable::kFireball, "GetFireball");
}
std::optional<std::int32_t> LevelData::GetPlus(int n) const {
    return Column(n, LevelTable::kPlus, "GetPlus");
}
std::optional<std::int32_t> LevelData::GetMinus(int n) const {
    return Column(n, LevelTable::kMinus, "GetMinus");
}
std::optional<std::int32_t> LevelData::GetBlackhole(int n) const {
    return Column(n, LevelTable::kBlackhole, "GetBlackhole");
}
std::optional<std::int32_t> LevelData::GetFog(int n) const {
    return Column(n, LevelTable::kFog, "GetFog");
}
std::optional<std::int32_t> LevelData::GetDown(int n) const {
    return Column(n, LevelTable::kDown, "GetDown");
}
