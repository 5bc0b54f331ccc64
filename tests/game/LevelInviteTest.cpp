// "我也来玩第N关": the player's own game only where the level rules would open that level
// for the player now; everywhere else a trial, which starts a new game at the level and keeps
// only the player's settings. The player's save is written only to set the mode, as the
// title's buttons set it.
#include <gtest/gtest.h>

#include "Scripts/DataAndSave/LevelInvite.h"

namespace {
GameData Saved(int level, bool mode = false, int unlockedhome = 0) {
    GameData g;
    g.level = level;
    g.mode = mode;
    g.unlockedhome = unlockedhome;
    g.food = 4321;
    g.fail = 3;
    g.paper = 4;
    g.soundOn = false;
    g.interval = 3.5f;
    g.grows.Set(2, 77);
    return g;
}
}  // namespace

TEST(LevelInvite, OwnGameOnlyAtTheLevelTheRulesOpenElseATrial) {
    struct Case {
        const char* what;
        std::optional<GameData> saved;
        LevelInvite invite;
        bool own, writeSave;
    };
    const Case cases[] = {
        {"a new player, level 1", std::nullopt, {1, false}, true, false},
        {"a new player, level 12", std::nullopt, {12, false}, false, true},
        {"at level 12, level 12", Saved(12), {12, false}, true, false},
        {"at level 12 after endless play, level 12", Saved(12, true, 20), {12, false}, true, true},
        {"at level 5, level 12 (not reached)", Saved(5), {12, false}, false, true},
        {"at level 30, level 12 (passed)", Saved(30), {12, false}, false, true},
        {"all cat homes, endless", Saved(70, false, 20), {1, true}, true, true},
        {"all cat homes in endless, endless", Saved(70, true, 20), {1, true}, true, false},
        {"nineteen cat homes, endless", Saved(40, false, 19), {1, true}, false, true},
        {"a new player, endless", std::nullopt, {1, true}, false, true},
    };
    for (const Case& c : cases) {
        const LevelInvite::Plan p = c.invite.For(c.saved);
        EXPECT_EQ(p.own, c.own) << c.what;
        EXPECT_EQ(p.writeSave, c.writeSave) << c.what;
        EXPECT_EQ(p.save.mode, c.invite.endless) << c.what;
        if (!c.invite.endless) {
            EXPECT_EQ(p.save.level, c.invite.level) << c.what;
        }
        const GameData base = c.saved.value_or(GameData{});
        if (p.own) {
            // Nothing but the mode differs from the save.
            EXPECT_EQ(p.save.food, base.food) << c.what;
            EXPECT_EQ(p.save.fail, base.fail) << c.what;
            EXPECT_EQ(p.save.unlockedhome, base.unlockedhome) << c.what;
            EXPECT_EQ(p.save.grows.Get(2), base.grows.Get(2)) << c.what;
        } else {
            // A new game at the level, in the player's look and settings.
            EXPECT_EQ(p.save.food, 0) << c.what;
            EXPECT_EQ(p.save.fail, 0) << c.what;
            EXPECT_EQ(p.save.unlockedhome, 0) << c.what;
            EXPECT_EQ(p.save.maxScore, 0) << c.what;
            EXPECT_EQ(p.save.grows.Get(2), 0) << c.what;
            EXPECT_EQ(p.save.paper, base.paper) << c.what;
            EXPECT_EQ(p.save.soundOn, base.soundOn) << c.what;
            EXPECT_EQ(p.save.interval, base.interval) << c.what;
        }
    }
}

TEST(LevelInvite, ATrialSharesNoArrayWithThePlayersSave) {
    const GameData saved = Saved(5);
    LevelInvite::Plan p = LevelInvite{12, false}.For(saved);
    p.save.grows.Set(2, 1);
    EXPECT_EQ(saved.grows.Get(2), 77);
}
