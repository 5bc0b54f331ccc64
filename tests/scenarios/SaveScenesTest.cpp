// Saving and loading in whole scenes on the headless host: the start-up load, the save when
// a scene is left and when the game quits, the survival of the first game state, and the
// registration of persistence managers. The scenes here are small stand-ins built for the
// test: a game state, a persistence manager and a probe that looks for the state in Start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameDataJson.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"

namespace fs = std::filesystem;

namespace {

// What the probe of the last scene saw in its Start.
struct Seen {
    eng::Ref<GameManager> state;
    int statesFound = -1;
};
Seen gSeen;

// Looks for the game state the way every controller does, before its first frame.
class StateProbe : public eng::Behaviour {
    ENGINE_COMPONENT(StateProbe)
public:
    void Start() override {
        auto all = eng::World::Current().FindObjectsOfType<GameManager>();
        gSeen.statesFound = static_cast<int>(all.size());
        gSeen.state = eng::Ref<GameManager>(eng::World::Current().FindObjectOfType<GameManager>());
    }
};

// A scene as the game's scenes hold it: its own game state for a direct start (with a food
// value that tells it apart), a persistence manager, a probe; `managers` persistence managers.
void BuildScene(eng::World& w, int ownFood, int managers = 1) {
    auto& state = w.CreateGameObject("GameManager").AddComponent<GameManager>();
    state.food = ownFood;
    state.level = 30;  // whatever the state held before the load
    for (int i = 0; i < managers; ++i)
        w.CreateGameObject("DataPersistenceManager").AddComponent<DataPersistenceManager>().fileName =
            "save.json";
    w.CreateGameObject("Probe").AddComponent<StateProbe>();
}

struct Registrar {
    Registrar() {
        eng::SceneManager::Register("SaveTest.A", [](eng::World& w) { BuildScene(w, 111); });
        eng::SceneManager::Register("SaveTest.B", [](eng::World& w) { BuildScene(w, 999); });
        eng::SceneManager::Register("SaveTest.Two", [](eng::World& w) { BuildScene(w, 222, 2); });
    }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int CountStates(eng::World& w) {
    int n = 0;
    for (auto& go : w.objects())
        if (!go->IsDestroyed() && go->GetComponent<GameManager>()) ++n;
    return n;
}

std::vector<std::string> LogTexts() {
    std::vector<std::string> v;
    for (auto& l : eng::Log::Lines()) v.push_back((l.level == eng::Log::Level::Error ? "E " : "I ") + l.text);
    return v;
}

class SaveScenes : public ::testing::Test {
protected:
    void SetUp() override {
        static Registrar once;
        char tmpl[] = "/tmp/cats-savescenes-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        eng::Application::SetPersistentDataPath(root.string());
        eng::Log::Clear();
        gSeen = Seen{};
        traces.clear();
        eng::Trace::SetSink(
            [this](const std::string& line) { traces.push_back(nlohmann::json::parse(line)); });
    }
    void TearDown() override {
        eng::Trace::SetSink(nullptr);
        fs::remove_all(root);
    }
    fs::path SavePath() const { return root / "Save" / "save.json"; }
    void WriteSave(const GameData& d) {
        ASSERT_TRUE(FileDataHandler((root / "Save").string(), "save.json").SaveData(d));
    }
    int SaveEvents() const {
        int n = 0;
        for (auto& t : traces)
            if (t["ev"] == "save") {
                EXPECT_EQ(t["path"], SavePath().string());
                ++n;
            }
        return n;
    }

    fs::path root;
    std::vector<nlohmann::json> traces;
};

}  // namespace

TEST_F(SaveScenes, FirstRunStartsFromDefaultsAndTheFirstSaveCreatesTheFile) {
    eng::HeadlessHost host;
    host.LoadScene("SaveTest.A");
    host.Step();
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"I No game data found. Intializing to defaults"});
    GameManager* gm = gSeen.state.Get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->level, 1);
    EXPECT_EQ(gm->food, 0);
    EXPECT_FALSE(fs::exists(root / "Save")) << "loading writes nothing";

    gm->AddFood(250);
    ASSERT_NE(DataPersistenceManager::instance(), nullptr);
    DataPersistenceManager::instance()->SaveGame();
    const std::string first = ReadFile(SavePath());
    DataPersistenceManager::instance()->SaveGame();
    EXPECT_EQ(ReadFile(SavePath()), first) << "two saves in a row write the same bytes";
    EXPECT_EQ(SaveEvents(), 2);

    // Quitting saves as well (once for the quit, once when the scene is torn down).
    gm->AddFood(1);
    host.Quit();
    auto back = FileDataHandler((root / "Save").string(), "save.json").LoadData();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->food, 251);
    EXPECT_GE(SaveEvents(), 3);
}

TEST_F(SaveScenes, TheFileDecidesTheStateAtTheNextSceneStart) {
    GameData d;
    d.level = 7;
    d.interval = 3.5f;
    d.feeds[3] = 2000;
    WriteSave(d);
    eng::HeadlessHost host;
    host.LoadScene("SaveTest.A");
    host.Step();
    GameManager* gm = gSeen.state.Get();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GetLevel(), 7) << "the scene's own value (30) is replaced";
    EXPECT_EQ(gm->GetInterval(), 3.5f);
    EXPECT_EQ(gm->GetFeed(3), 2000);
    EXPECT_TRUE(gm->feeds.SharesWith(DataPersistenceManager::instance()->gameData.feeds));
    EXPECT_TRUE(LogTexts().empty());
}

TEST_F(SaveScenes, BrokenFileIsReportedThenDefaultsThenKeptAside) {
    fs::create_directories(root / "Save");
    std::ofstream(SavePath()) << "{";
    eng::HeadlessHost host;
    host.LoadScene("SaveTest.A");
    host.Step();
    const auto logs = LogTexts();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].rfind("E Error when trying to load data from " + SavePath().string() + "\n", 0), 0u)
        << logs[0];
    EXPECT_GT(logs[0].size(), ("E Error when trying to load data from " + SavePath().string() + "\n").size());
    EXPECT_EQ(logs[1], "I No game data found. Intializing to defaults");
    ASSERT_NE(gSeen.state.Get(), nullptr);
    EXPECT_EQ(gSeen.state->level, 1);

    eng::SceneManager::LoadScene("SaveTest.B");  // leaving the scene saves
    host.Step();
    EXPECT_EQ(ReadFile(root / "Save" / "save.json.damaged"), "{");
    auto now = FileDataHandler((root / "Save").string(), "save.json").LoadData();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->level, 1);
}

TEST_F(SaveScenes, TheFirstStateSurvivesAndTheNextSceneSeesWhatTheLastOneLeft) {
    eng::HeadlessHost host;
    host.LoadScene("SaveTest.A");
    host.Step();
    GameManager* first = gSeen.state.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gSeen.statesFound, 1);
    first->SetLevel(12);
    first->AddFood(4321);
    first->SetGrow(19, 77);

    eng::SceneManager::LoadScene("SaveTest.B");
    host.Step();
    // The scene's own copy was out of every search before any Start looked, and is removed at
    // the next end of frame; the survivor holds what scene A saved on its way out.
    EXPECT_EQ(gSeen.statesFound, 1);
    EXPECT_EQ(gSeen.state.Get(), first);
    host.Step();
    EXPECT_EQ(CountStates(host.world()), 1);
    EXPECT_EQ(first->GetLevel(), 12);
    EXPECT_EQ(first->GetFood(), 4321);
    EXPECT_EQ(first->GetGrow(19), 77);
    EXPECT_EQ(SaveEvents(), 1);

    // And back again: the persistence manager of each new scene registers itself.
    DataPersistenceManager* managerOfB = DataPersistenceManager::instance();
    ASSERT_NE(managerOfB, nullptr);
    eng::SceneManager::LoadScene("SaveTest.A");
    host.Step();
    EXPECT_NE(DataPersistenceManager::instance(), nullptr);
    EXPECT_EQ(gSeen.state.Get(), first);
    EXPECT_EQ(first->GetFood(), 4321);
    host.Step();
    EXPECT_EQ(CountStates(host.world()), 1);
    for (auto& l : eng::Log::Lines()) EXPECT_EQ(l.level, eng::Log::Level::Info) << l.text;
}

TEST_F(SaveScenes, SecondManagerInASceneIsReportedAndBothLoadAndSave) {
    eng::HeadlessHost host;
    host.LoadScene("SaveTest.Two");
    host.Step();
    int already = 0;
    for (auto& l : eng::Log::Lines())
        if (l.level == eng::Log::Level::Error && l.text == "ALREADY HAS DATA PERSISTENCE MANAGER") ++already;
    EXPECT_EQ(already, 1);
    std::vector<DataPersistenceManager*> managers = host.world().FindObjectsOfType<DataPersistenceManager>();
    ASSERT_EQ(managers.size(), 2u);
    EXPECT_EQ(DataPersistenceManager::instance(), managers[0]) << "the registration stays with the first";
    EXPECT_TRUE(managers[0]->HasLoaded());
    EXPECT_TRUE(managers[1]->HasLoaded());
    managers[1]->SaveGame();
    EXPECT_EQ(SaveEvents(), 1);
}

TEST_F(SaveScenes, SaveBeforeTheStartUpLoadWritesNothing) {
    eng::HeadlessHost host;
    host.LoadScene("SaveTest.A");
    host.Step();
    fs::remove_all(root / "Save");
    traces.clear();
    // A manager made during play has run Awake but not yet its start-up.
    auto& late = host.world().CreateGameObject("Late").AddComponent<DataPersistenceManager>();
    late.fileName = "save.json";
    EXPECT_FALSE(late.HasLoaded());
    late.SaveGame();
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(SaveEvents(), 0);
}
