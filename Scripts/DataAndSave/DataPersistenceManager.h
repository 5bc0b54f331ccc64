#pragma once
// DataPersistenceManager: the save file's side of a scene. Each scene that reads or changes
// the game state holds one. Before its first frame it reads the save file into `gameData`
// (or makes a fresh record) and hands the record to every participant (IDataPersistence);
// SaveGame lets every participant copy itself into the record and writes the file. It saves
// by itself when its scene is left (OnDestroy) and when the application quits.
//
// Registration: the first manager alive is `instance()`, through which the rest of the game
// asks for saves. A manager created while a registered one is still alive logs
// "ALREADY HAS DATA PERSISTENCE MANAGER" and leaves the registration alone (it still loads
// and saves for itself). Managers do not survive scene changes, and a destroyed one no longer
// counts, so the manager of each newly loaded scene registers itself.
#include <optional>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/DataAndSave/IDataPersistence.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class DataPersistenceManager : public eng::Behaviour {
    ENGINE_COMPONENT(DataPersistenceManager)
public:
    // The name every scene's manager uses for `fileName`, so that all scenes share one file.
    static constexpr const char* kGameFileName = "catseesaw.json";

    // Scene setting: the save file's name inside "<persistent data folder>/Save".
    std::string fileName;
    std::optional<FileDataHandler> dataHandler;  // made at start-up
    GameData gameData;
    // The participants, found once at start-up; weak, so a participant that is destroyed
    // later is skipped instead of being used after its end.
    std::vector<eng::Ref<eng::Component>> dataPersistenceObjects;
    void ForEachRef(eng::RefVisitor& v) override { v(dataPersistenceObjects); }

    // The registered manager, or nullptr when none is alive.
    static DataPersistenceManager* instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Replaces `gameData` with a fresh record (the defaults of a new game). Writes nothing.
    void NewGame();
    // Reads the file and hands the record to the participants.
    void LoadGame();
    // Fills the record from the participants and writes the file. Does nothing before the
    // manager's start-up load has run.
    void SaveGame();
    // Every live, active behaviour of the loaded scenes that takes part, in world order.
    std::vector<IDataPersistence*> FindAllDataPersistenceObjects() const;

    bool HasLoaded() const { return loaded_; }

private:
    static eng::Ref<DataPersistenceManager>& Registered();
    bool loaded_ = false;
};
