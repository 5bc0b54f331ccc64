#pragma once
// LevelInvite: what "我也来玩第N关" opens, after a friend's shared attempt was watched: that
// level, at once, and the player's progress touched no more than playing it would touch it.
//
// The game's rules give a player one level to play, the next one (`level`), and every
// unlock comes from passing levels in order. So:
//   * When N is the player's own next level (or the invite is to the endless mode and the
//     player has unlocked it), the player's own game opens straight in that level, as the
//     title's button would open it: the mode is set as that button sets it, and nothing else
//     changes before the level is played.
//   * Otherwise (a level not reached yet, or one passed long ago, or the endless mode before
//     all twenty cat homes are unlocked) the player gets a trial: a new game at level N (or
//     in the endless mode) that keeps only the player's wallpaper, sound and music switches
//     and drop speed, played in a data folder that is never stored. What the trial wins stays in the trial;
//     the player's save is untouched, so no level is skipped, no food is earned twice and nothing is unlocked
//     early.
#include <cstdint>
#include <optional>

#include "Scripts/DataAndSave/GameData.h"

struct LevelInvite {
    std::int32_t level = 1;  // the level invited to (ignored for the endless mode)
    bool endless = false;

    struct Plan {
        bool own = false;        // the player's own game; else a trial
        bool writeSave = false;  // the save to write first: own game's mode, or the trial's copy
        GameData save;           // what the game's data folder should hold
    };
    // saved: the player's save (none: a new player, who starts at level 1).
    Plan For(const std::optional<GameData>& saved) const;
};
