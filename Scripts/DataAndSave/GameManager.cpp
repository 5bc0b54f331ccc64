/*
 * Holds the game state and moves it to and from the save record, field by field. The per-cat
 * getters and setters go through Read and Write, which log a bad index under the calling
 * operation's name and hand the failure back. LoadData and SaveData assign array handles, not
 * entries, so state and record stay tied together afterwards, while the copy constructor clones
 * the arrays to keep two states apart.
 */
#include "Scripts/DataAndSave/GameManager.h"

#include <string>

#include "Scripts/DataAndSave/GameDataRanges.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace {

std::optional<std::int32_t> Read(const SharedIntArray& a, int i, const char* op) {
    auto v = a.Get(i);
    if (!v)
        eng::Log::Error(std::string("GameManager.") + op + ": index " + std::to_string(i) +
                        " is outside 0 to " + std::to_string(SharedIntArray::kLength - 1));
    return v;
}

// Set does the range check itself, so an index of 20 or -1 reaches the log line with the array
// unchanged.
bool Write(SharedIntArray& a, int i, std::int32_t value, const char* op) {
    if (a.Set(i, value)) return true;
    eng::Log::Error(std::string("GameManager.") + op + ": index " + std::to_string(i) + " is outside 0 to " +
                    std::to_string(SharedIntArray::kLength - 1));
    return false;
}

}  // namespace

// Every field is listed by hand: one left out would start the copy at its default from the class,
// without a compile error. Copying the array handles instead of cloning would let SetGrow on the
// copy change the original too.
GameManager::GameManager(const GameManager& o)
    : eng::Behaviour(o),
      IDataPersistence(o),
      level(o.level),
      food(o.food),
      fail(o.fail),
      paper(o.paper),
      fatcat(o.fatcat),
      unlockedhome(o.unlockedhome),
      unlockedpaper(o.unlockedpaper),
      musicOn(o.musicOn),
      soundOn(o.soundOn),
      grows(o.grows.Clone()),
      times(o.times.Clone()),
      feeds(o.feeds.Clone()),
      storeTime(o.storeTime),
      reward(o.reward),
      mode(o.mode),
      maxScore(o.maxScore),
      interval(o.interval) {}

void GameManager::Awake() {
    eng::World& world = eng::World::Current();
    // The search counts this object as well, so a result of 1 means it is the first and must
    // outlive the scene.
    if (world.FindObjectsOfType<GameManager>().size() < 2) {
        world.DontDestroyOnLoad(gameObject());
        return;
    }
    // A later copy: out of every search at once, gone at the end of the frame.
    gameObject().SetActive(false);
    world.Destroy(gameObject());
}

void GameManager::LoadData(const GameData& data) {
    level = data.level;
    food = data.food;
    fail = data.fail;
    paper = data.paper;
    fatcat = data.fatcat;
    unlockedhome = data.unlockedhome;
    musicOn = data.musicOn;
    soundOn = data.soundOn;
    // Rebinds the handle: the state lets go of the entries it held, and a later SetGrow(3, 5) also
    // shows in data.grows, although data is const here.
    grows = data.grows;
    times = data.times;
    feeds = data.feeds;
    unlockedpaper = data.unlockedpaper;
    storeTime = data.storeTime;
    reward = data.reward;
    mode = data.mode;
    maxScore = data.maxScore;
    interval = data.interval;
}

void GameManager::SaveData(GameData& data) {
    data.level = level;
    data.food = food;
    data.fail = fail;
    data.paper = paper;
    data.fatcat = fatcat;
    data.unlockedhome = unlockedhome;
    data.musicOn = musicOn;
    data.soundOn = soundOn;
    // When the record is the one last loaded, both sides already hold the same entries and this
    // changes nothing; with another record it starts the sharing.
    data.grows = grows;
    data.times = times;
    data.feeds = feeds;
    data.unlockedpaper = unlockedpaper;
    data.storeTime = storeTime;
    data.reward = reward;
    data.mode = mode;
    data.maxScore = maxScore;
    data.interval = interval;
}

void GameManager::AddFood(std::int32_t i) {
    food = gamedata::SaturatingAdd(food, i);
}
void GameManager::EatFood(std::int32_t i) {
    // Widened before the sign is turned, because the negative of the lowest 32-bit value does not
    // fit in 32 bits. With food 10 and i 25 the balance becomes -15.
    food = gamedata::SaturatingAdd(food, -static_cast<std::int64_t>(i));
}

std::optional<std::int32_t> GameManager::GetGrow(int i) const {
    return Read(grows, i, "GetGrow");
}
bool GameManager::SetGrow(int i, std::int32_t g) {
    return Write(grows, i, g, "SetGrow");
}
std::optional<std::int32_t> GameManager::GetFeed(int i) const {
    return Read(feeds, i, "GetFeed");
}
bool GameManager::SetFeed(int i, std::int32_t f) {
    return Write(feeds, i, f, "SetFeed");
}
std::optional<std::int32_t> GameManager::GetTime(int i) const {
    return Read(times, i, "GetTime");
}
bool GameManager::SetTime(int i, std::int32_t t) {
    return Write(times, i, t, "SetTime");
}
