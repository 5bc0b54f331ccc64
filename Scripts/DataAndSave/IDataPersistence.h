#pragma once
// IDataPersistence: a participant in saving. The persistence manager asks every live
// participant to copy itself into the save record before the file is written, and to take
// its values from the record after the file has been read. Only the game state takes part
// today; anything else that must outlive a run would implement this too.
#include "Scripts/DataAndSave/GameData.h"

class IDataPersistence {
public:
    virtual ~IDataPersistence() = default;

    // Copy the participant's values into the record.
    virtual void SaveData(GameData& data) = 0;
    // Take the participant's values from the record. The record's arrays are handles: a
    // participant that keeps them shares them with the record (see SharedIntArray).
    virtual void LoadData(const GameData& data) = 0;
};
