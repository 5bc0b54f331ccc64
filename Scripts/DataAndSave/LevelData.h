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
#include <string_view>

#include "Scripts/DataAndSave/LevelTable.h"
#include "engine/core/Behaviour.h"

class LevelData : public eng::Behaviour {
    ENGINE_COMPONENT(LevelData)
    using Row = LevelTable::Row;

public:
    std::optional<std::int32_t> GetKittyNum(int n) const { return Number(n, &Row::kittyNum, "GetKittyNum"); }
    std::optional<std::int32_t> GetToolNum(int n) const { return Number(n, &Row::toolNum, "GetToolNum"); }
    std::optional<std::int32_t> GetItemNum(int n) const { return Number(n, &Row::itemNum, "GetItemNum"); }
    std::optional<std::string> GetBeginNotice(int n) const {
        return Text(n, &Row::beginNotice, "GetBeginNotice");
    }
    std::optional<std::string> GetEndNotice(int n) const { return Text(n, &Row::endNotice, "GetEndNotice"); }
    std::optional<std::int32_t> GetDiamond(int n) const { return Number(n, &Row::diamond, "GetDiamond"); }
    std::optional<std::int32_t> GetIceball(int n) const { return Number(n, &Row::iceball, "GetIceball"); }
    std::optional<std::int32_t> GetFireball(int n) const { return Number(n, &Row::fireball, "GetFireball"); }
    std::optional<std::int32_t> GetPlus(int n) const { return Number(n, &Row::plus, "GetPlus"); }
    std::optional<std::int32_t> GetMinus(int n) const { return Number(n, &Row::minus, "GetMinus"); }
    std::optional<std::int32_t> GetBlackhole(int n) const {
        return Number(n, &Row::blackhole, "GetBlackhole");
    }
    std::optional<std::int32_t> GetFog(int n) const { return Number(n, &Row::fog, "GetFog"); }
    std::optional<std::int32_t> GetDown(int n) const { return Number(n, &Row::down, "GetDown"); }

private:
    // Level n's row; logs a level number outside 1..60 under the getter's name and gives null.
    static const Row* Find(int n, const char* op);
    static std::optional<std::int32_t> Number(int n, std::int32_t Row::*field, const char* op) {
        if (const Row* r = Find(n, op)) return r->*field;
        return std::nullopt;
    }
    static std::optional<std::string> Text(int n, std::string_view Row::*field, const char* op) {
        if (const Row* r = Find(n, op)) return std::string(r->*field);
        return std::nullopt;
    }
};
