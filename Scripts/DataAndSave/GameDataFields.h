#pragma once
// The saved fields, one row each, in the order of the keys in the save file:
//
//   X(name, C++ type, new-game default, bound)
//
// The name is the member of the save record (GameData) and of the game state (GameManager)
// and the key in the file. The bound says what a value read from a file may be:
//   Quantity(range)  a count, a balance, a stamp: a value beyond the range takes its nearest end
//   Index(range)     an index into a table (a wallpaper, a cat): a value outside it means
//                    nothing, so the field takes the new game's default
//   Flag()           true or false
//   AtLeast(x)       a float not below x; below it takes x
// The array fields hold twenty entries, each bound as the row says.
//
// Everything else follows from the row: both records' members, the game state's copy, load and
// save, the file's writer and reader with its range checks. The checklist for a new field is
// in Scripts/README.md ("Adding a saved field").
#include <cstdint>

#include "Scripts/DataAndSave/GameDataRanges.h"
#include "Scripts/DataAndSave/SharedIntArray.h"

// clang-format off
#define CATS_SAVED_FIELDS(X)                                                           \
    X(level,         std::int32_t,   1,     gamedata::Quantity(gamedata::kLevel))         \
    X(food,          std::int32_t,   0,     gamedata::Quantity(gamedata::kFood))          \
    X(fail,          std::int32_t,   0,     gamedata::Quantity(gamedata::kFail))          \
    X(paper,         std::int32_t,   0,     gamedata::Index(gamedata::kPaper))            \
    X(fatcat,        std::int32_t,   0,     gamedata::Index(gamedata::kFatcat))           \
    X(unlockedhome,  std::int32_t,   0,     gamedata::Quantity(gamedata::kUnlockedHome))  \
    X(unlockedpaper, std::int32_t,   0,     gamedata::Quantity(gamedata::kUnlockedPaper)) \
    X(musicOn,       bool,           true,  gamedata::Flag())                             \
    X(soundOn,       bool,           true,  gamedata::Flag())                             \
    X(grows,         SharedIntArray, {},    gamedata::Quantity(gamedata::kGrow))          \
    X(times,         SharedIntArray, {},    gamedata::Quantity(gamedata::kTime))          \
    X(feeds,         SharedIntArray, {},    gamedata::Quantity(gamedata::kFeed))          \
    X(storeTime,     std::int32_t,   0,     gamedata::Quantity(gamedata::kStoreTime))     \
    X(reward,        std::int32_t,   0,     gamedata::Quantity(gamedata::kReward))        \
    X(mode,          bool,           false, gamedata::Flag())                             \
    X(maxScore,      std::int32_t,   0,     gamedata::Quantity(gamedata::kMaxScore))      \
    X(interval,      float,          1.8f,  gamedata::AtLeast(gamedata::kMinInterval))
// clang-format on

// A member with its new-game default, for the records' declarations.
#define CATS_SAVED_MEMBER(name, type, def, bound) type name = def;
