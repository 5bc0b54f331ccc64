/*
 * Keeps the running game's state: one manager survives scene changes, and its fields are copied to
 * and from the save record by macros over CATS_SAVED_FIELDS. Arrays are shared with the record
 * after a load or save, so a later SetGrow, SetFeed or SetTime shows in the record at once, while
 * plain fields wait for the next SaveData. Food changes saturate, and indexed access goes through
 * two helpers that log a bad index.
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

// Only the index is checked; the value is stored as given, so keeping it within its range is up to
// the caller.
bool Write(SharedIntArray& a, int i, std::int32_t value, const char* op) {
    if (a.Set(i, value)) return true;
    eng::Log::Error(std::string("GameManager.") + op + ": index " + std::to_string(i) + " is outside 0 to " +
                    std::to_string(SharedIntArray::kLength - 1));
    return false;
}

}  // namespace

namespace {
// A copied state's own arrays; every other field is a plain value.
template <class T>
T Copied(const T& v) {
    return v;
}
// Preferred over the template for arrays; copying the handle instead would let two managers change
// each other's cats.
SharedIntArray Copied(const SharedIntArray& a) {
    return a.Clone();
}
}  // namespace

// The leading comma lets each field continue the initializer list after the base classes.
#define CATS_COPY_FIELD(name, type, def, bound) , name(Copied(o.name))
GameManager::GameManager(const GameManager& o)
    : eng::Behaviour(o), IDataPersistence(o) CATS_SAVED_FIELDS(CATS_COPY_FIELD) {}
#undef CATS_COPY_FIELD

void GameManager::Awake() {
    eng::World& world = eng::World::Current();
    // Fewer than two means that no other manager was found, so this one stays.
    if (world.FindObjectsOfType<GameManager>().size() < 2) {
        world.DontDestroyOnLoad(gameObject());
        return;
    }
    // A later copy: out of every search at once, gone at the end of the frame.
    gameObject().SetActive(false);
    world.Destroy(gameObject());
}

// Field for field; the arrays are handles, so the state and the record then share them.
#define CATS_LOAD_FIELD(name, type, def, bound) name = data.name;
void GameManager::LoadData(const GameData& data) {
    CATS_SAVED_FIELDS(CATS_LOAD_FIELD)
}
#undef CATS_LOAD_FIELD

#define CATS_SAVE_FIELD(name, type, def, bound) data.name = name;
void GameManager::SaveData(GameData& data) {
    CATS_SAVED_FIELDS(CATS_SAVE_FIELD)
}
#undef CATS_SAVE_FIELD

// With food at 2,147,483,000, adding 1,000 stops at 2,147,483,647.
void GameManager::AddFood(std::int32_t i) {
    food = gamedata::SaturatingAdd(food, i);
}
void GameManager::EatFood(std::int32_t i) {
    // Widened before the minus sign, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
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
