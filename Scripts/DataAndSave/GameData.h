#pragma once
// GameData: the save record. A plain record with exactly the fields of the game state, both
// declared from the one table in GameDataFields.h, whose order is also the order of the keys in
// the save file. The members start at the defaults of a new game; the record has no other
// operations (the JSON form lives in GameDataJson, the file work in FileDataHandler).
//
// Copying a GameData shares its three arrays (see SharedIntArray): the record and the game
// state are meant to hold the same arrays after a load or a save.
#include <cstdint>

#include "Scripts/DataAndSave/GameDataFields.h"
#include "Scripts/DataAndSave/SharedIntArray.h"

class GameData {
public:
    GameData() = default;

    CATS_SAVED_FIELDS(CATS_SAVED_MEMBER)
};
