#include "Scripts/DataAndSave/LevelInvite.h"

#include "Scripts/DataAndSave/GameDataRanges.h"

LevelInvite::Plan LevelInvite::For(const std::optional<GameData>& saved) const {
    Plan p;
    p.save = saved ? *saved : GameData{};
    p.own = endless ? p.save.unlockedhome == gamedata::kUnlockedHome.hi : p.save.level == level;
    if (p.own) {
        // The title sets the mode before it opens Play, and its scene writes it when left.
        p.writeSave = saved && p.save.mode != endless;
        p.save.mode = endless;
        return p;
    }
    // A new game at that level, in the player's look and settings: its arrays are its own,
    // never the loaded record's.
    GameData trial;
    trial.level = endless ? 1 : level;
    trial.mode = endless;
    trial.paper = p.save.paper;
    trial.musicOn = p.save.musicOn;
    trial.soundOn = p.save.soundOn;
    trial.interval = p.save.interval;
    p.save = trial;
    p.writeSave = true;
    return p;
}
