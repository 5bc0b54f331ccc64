/*
 * Carries one GameData between the save file and the scene's participants. Start must come first,
 * since it creates the handler and gathers the participants that LoadGame and SaveGame then walk;
 * until then both return without doing anything.
 */
#include "Scripts/DataAndSave/DataPersistenceManager.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

eng::Ref<DataPersistenceManager>& DataPersistenceManager::Registered() {
    static eng::Ref<DataPersistenceManager> registered;
    return registered;
}

DataPersistenceManager* DataPersistenceManager::instance() {
    return Registered().Get();
}

void DataPersistenceManager::Awake() {
    DataPersistenceManager* current = instance();
    if (current && current != this) {
        eng::Log::Error("ALREADY HAS DATA PERSISTENCE MANAGER");
        return;
    }
    Registered() = eng::Ref<DataPersistenceManager>(this);
}

void DataPersistenceManager::Start() {
    dataHandler.emplace(eng::Application::PersistentDataPath() + "/Save", fileName);
    dataPersistenceObjects.clear();
    // The weak references need a Component, so a participant that is not one is left out.
    for (IDataPersistence* p : FindAllDataPersistenceObjects())
        if (auto* c = dynamic_cast<eng::Component*>(p)) dataPersistenceObjects.emplace_back(c);
    LoadGame();
}

void DataPersistenceManager::OnDestroy() {
    SaveGame();
    // The check keeps a second, unregistered manager from clearing the first one's registration.
    if (instance() == this) Registered() = nullptr;
}

void DataPersistenceManager::OnApplicationQuit() {
    SaveGame();
}

void DataPersistenceManager::NewGame() {
    gameData = GameData();
}

void DataPersistenceManager::LoadGame() {
    if (!dataHandler) return;
    std::optional<GameData> read = dataHandler->LoadData();
    if (read) {
        gameData = std::move(*read);
    } else {
        eng::Log::Info("No game data found. Intializing to defaults");
        NewGame();
    }
    // Set for defaults as well, so a first run can be saved.
    loaded_ = true;
    for (auto& ref : dataPersistenceObjects)
        if (auto* p = dynamic_cast<IDataPersistence*>(ref.Get())) p->LoadData(gameData);
}

void DataPersistenceManager::SaveGame() {
    // Without this, a manager destroyed before its Start would have no handler to write with and
    // only default values to offer.
    if (!loaded_ || !dataHandler) return;
    for (auto& ref : dataPersistenceObjects)
        if (auto* p = dynamic_cast<IDataPersistence*>(ref.Get())) p->SaveData(gameData);
    dataHandler->SaveData(gameData);
}

std::vector<IDataPersistence*> DataPersistenceManager::FindAllDataPersistenceObjects() const {
    return eng::World::Current().FindObjectsOfType<IDataPersistence>();
}
