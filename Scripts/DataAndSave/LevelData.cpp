/*
 * Finds a level's row and logs a number outside the table, so the getters only have to handle
 * null.
 */
#include "Scripts/DataAndSave/LevelData.h"

#include <string>

#include "engine/platform/Log.h"

const LevelTable::Row* LevelData::Find(int n, const char* op) {
    if (const Row* r = LevelTable::At(n)) return r;
    eng::Log::Error(std::string("LevelData.") + op + ": level " + std::to_string(n) + " is outside 1 to " +
                    std::to_string(LevelTable::kLevelCount));
    return nullptr;
}
