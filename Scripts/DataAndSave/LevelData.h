#pragma once
// LevelData: the level table as a behaviour of the Play scene, on the same object as the
// level controller. The table is constant and compiled in (LevelTable); this behaviour only
// answers for it in the scene and reports misuse.
//
// Every getter takes a level number n from 1 to 60. A number outside that range is a caller
// error: the getter logs it and returns no value, and nothing outside the table is read.
// Levels above 60 and the endless mode generate their parameters instead.
#include <cstdint>
#include <optional>
#include <string>

#include "Scripts/DataAndSave/LevelTable.h"
#include "engine/core/Behaviour.h"

class LevelData : public eng::Behaviour {
    ENGINE_COMPONENT(LevelData)
public:
    std::optional<std::int32_t> GetKittyNum(int n) const;
    std::optional<std::int32_t> GetToolNum(int n) const;
    std::optional<std::int32_t> GetItemNum(int n) const;
    std::optional<std::string> GetBeginNotice(int n) const;
    std::optional<std::string> GetEndNotice(int n) const;
    std::optional<std::int32_t> GetDiamond(int n) const;
    std::optional<std::int32_t> GetIceball(int n) const;
    std::optional<std::int32_t> GetFireball(int n) const;
    std::optional<std::int32_t> GetPlus(int n) const;
    std::optional<std::int32_t> GetMinus(int n) const;
    std::optional<std::int32_t> GetBlackhole(int n) const;
    std::optional<std::int32_t> GetFog(int n) const;
    std::optional<std::int32_t> GetDown(int n) const;

private:
    // Logs a level number outside 1..60; returns whether n is usable.
    static bool Check(int n, const char* op);
    static std::optional<std::int32_t> Column(int n, LevelTable::Column c, const char* op);
};
