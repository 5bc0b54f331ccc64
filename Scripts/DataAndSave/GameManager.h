#pragma once
// GameManager: the game state. Everything that outlives a level, a scene or a run of the
// game: the next level, the failure counter, the cat food balance, what is unlocked, the
// chosen wallpaper and cat, the audio switches, the growth of the twenty cat-home cats, the
// store counter, the endless mode and its best score, and the drop interval.
//
// The fields are public and in the order of the save record (GameData); other behaviours read
// and write them directly as well as through the operations below. The state lives for the
// whole run: the first GameManager ever created survives scene changes; a later one (a scene
// may carry its own for a direct start) deactivates itself in Awake, before any Start of its
// scene can find it, and is destroyed at the end of the frame.
//
// Others find the state in their own Start with World::FindObjectOfType<GameManager>() and
// keep an eng::Ref to it.
#include <cstdint>
#include <optional>

#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/DataAndSave/IDataPersistence.h"
#include "Scripts/DataAndSave/SharedIntArray.h"
#include "engine/core/Behaviour.h"

class GameManager : public eng::Behaviour, public IDataPersistence {
    ENGINE_COMPONENT(GameManager)
public:
    // Values until the first load replaces every field: a new game's, except `level`, which is
    // 0 here (1 in a new record); play never sees it because every scene with a persistence
    // manager loads first.
    GameManager() : level(0) {}
    // A copy (Instantiate) gets arrays of its own, like any copied scene object; the sharing
    // of arrays is only between the state and the save record.
    GameManager(const GameManager& o);
    GameManager& operator=(const GameManager&) = delete;

    CATS_SAVED_FIELDS(CATS_SAVED_MEMBER)

    void Awake() override;

    // IDataPersistence. Both copy every field, nothing validated or clamped; the three arrays
    // are handed over by reference, so after either call the state and the record share them.
    void LoadData(const GameData& data) override;
    void SaveData(GameData& data) override;

    std::int32_t GetLevel() const { return level; }
    void SetLevel(std::int32_t i) { level = i; }
    std::int32_t GetFood() const { return food; }
    // The balance may go negative, so a spender compares the balance with the price first.
    // It stops at the 32-bit limits instead of wrapping: a rich player never becomes poor.
    void AddFood(std::int32_t i);
    void EatFood(std::int32_t i);
    std::int32_t GetFail() const { return fail; }
    void SetFail(std::int32_t i) { fail = i; }
    bool GetMusic() const { return musicOn; }
    void SetMusic(bool b) { musicOn = b; }
    bool GetSound() const { return soundOn; }
    void SetSound(bool b) { soundOn = b; }
    std::int32_t GetPaper() const { return paper; }
    void SetPaper(std::int32_t i) { paper = i; }
    std::int32_t GetFatcat() const { return fatcat; }
    void SetFatcat(std::int32_t i) { fatcat = i; }
    std::int32_t GetUnlockedHome() const { return unlockedhome; }
    void SetUnlockedHome(std::int32_t i) { unlockedhome = i; }
    std::int32_t GetUnlockedPaper() const { return unlockedpaper; }
    void SetUnlockedPaper(std::int32_t i) { unlockedpaper = i; }

    // Per cat-home cat, i from 0 to 19. An index outside the array is a caller error: the
    // getter returns no value, the setter returns false and changes nothing; both log it.
    std::optional<std::int32_t> GetGrow(int i) const;
    bool SetGrow(int i, std::int32_t g);
    std::optional<std::int32_t> GetFeed(int i) const;
    bool SetFeed(int i, std::int32_t f);
    std::optional<std::int32_t> GetTime(int i) const;
    bool SetTime(int i, std::int32_t t);

    std::int32_t GetStoreTime() const { return storeTime; }
    void SetStoreTime(std::int32_t i) { storeTime = i; }
    std::int32_t GetReward() const { return reward; }
    void SetReward(std::int32_t i) { reward = i; }
    bool GetMode() const { return mode; }
    void SetMode(bool b) { mode = b; }
    std::int32_t GetMaxScore() const { return maxScore; }
    void SetMaxScore(std::int32_t i) { maxScore = i; }
    float GetInterval() const { return interval; }
    void SetInterval(float f) { interval = f; }
};
