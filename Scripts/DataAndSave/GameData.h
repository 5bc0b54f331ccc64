#pragma once
// GameData: the save record. A plain record with exactly the seventeen fields of the game
// state, in the same declaration order; that order is also the order of the keys in the save
// file. The constructor sets the defaults of a new game; the record has no other operations
// (the JSON form lives in GameDataJson, the file work in FileDataHandler).
//
// Copying a GameData shares its three arrays (see SharedIntArray): the record and the game
// state are meant to hold the same arrays after a load or a save.
#include <cstdint>

#include "Scripts/DataAndSave/SharedIntArray.h"

class GameData {
public:
    GameData() = default;

    std::int32_t level = 1;
    std::int32_t food = 0;
    std::int32_t fail = 0;
    std::int32_t paper = 0;
    std::int32_t fatcat = 0;
    std::int32_t unlockedhome = 0;
    std::int32_t unlockedpaper = 0;
    bool musicOn = true;
    bool soundOn = true;
    SharedIntArray grows;
    SharedIntArray times;
    SharedIntArray feeds;
    std::int32_t storeTime = 0;
    std::int32_t reward = 0;
    bool mode = false;
    std::int32_t maxScore = 0;
    float interval = 1.8f;
};
