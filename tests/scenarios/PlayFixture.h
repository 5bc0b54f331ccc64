#pragma once
// What the Play scene's whole-scene tests share: a fresh data folder with a save written
// before the scene starts, the real scene on the headless host, the trace, and short ways to
// reach the controller and its objects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/EventHandler.h"
#include "Scripts/SceneControl/LevelControl.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Trace.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameContent.h"

namespace play_test {

namespace fs = std::filesystem;

class PlayScene : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameContent();
        char tmpl[] = "/tmp/cats-play-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        eng::Application::SetPersistentDataPath(root.string());
        traces.clear();
        eng::Trace::SetSink([this](const std::string& line) { traces.push_back(nlohmann::json::parse(line)); });
    }
    void TearDown() override {
        if (host) host->Quit();
        host.reset();
        eng::Trace::SetSink(nullptr);
        eng::Time::SetTimeScale(1);
        fs::remove_all(root);
    }

    // Writes the save, then starts the Play scene and runs its first frame.
    void Start(const std::function<void(GameData&)>& edit = {}, uint64_t seed = 1) {
        GameData d;
        if (edit) edit(d);
        ASSERT_TRUE(FileDataHandler((root / "Save").string(), DataPersistenceManager::kGameFileName).SaveData(d));
        eng::HeadlessHost::Options o;
        o.seed = seed;
        host = std::make_unique<eng::HeadlessHost>(o);
        host->LoadScene("Play");
        host->Step();
        lc = eng::Ref<LevelControl>(host->world().FindObjectOfType<LevelControl>());
        ASSERT_TRUE(lc);
    }
    void StartAt(int level) {
        Start([level](GameData& d) { d.level = level; });
    }

    GameManager& State() { return *host->world().FindObjectOfType<GameManager>(); }
    eng::GameObject* Find(const std::string& n) { return host->world().Find(n); }
    std::vector<std::string> DropNames() const {
        std::vector<std::string> out;
        for (auto& k : lc->kittys) out.push_back(k ? k->name() : "?");
        return out;
    }
    std::vector<std::string> ToolNames() const {
        std::vector<std::string> out;
        for (auto& k : lc->tools) out.push_back(k ? k->name() : "?");
        return out;
    }
    int Pieces() const { return lc->kittyParent->transform().childCount(); }
    eng::GameObject* PanelChild(int i) const { return &lc->semi->transform().GetChild(i)->gameObject(); }
    std::string PanelText() const { return PanelChild(2)->GetComponent<eng::TextLabel>()->text; }
    std::string Text(const eng::Ref<eng::TextLabel>& l) const { return l ? l->text : "?"; }
    int Events(const std::string& ev) const {
        int n = 0;
        for (auto& t : traces) n += t["ev"] == ev;
        return n;
    }
    // Frames of real time (a frame is 1/60 s of host time).
    void Seconds(double s) { host->RunSeconds(s); }
    // A tool of the attempt handed out at a place of the test's choosing.
    eng::GameObject& Tool(const std::string& templ, eng::Vector2 at) {
        auto& g = host->world().Instantiate(*eng::Templates::Find(templ), eng::Vector3(at), 0,
                                            &lc->toolParent->transform());
        return g;
    }
    // A piece floating where the test puts it (no gravity; still a dynamic body, so that the
    // static fail zone senses it).
    eng::GameObject& Held(const std::string& templ, eng::Vector2 at) {
        eng::GameObject* g = host->Spawn(templ, at);
        g->GetComponent<eng::Rigidbody2D>()->SetGravityScale(0);
        return *g;
    }

    fs::path root;
    std::unique_ptr<eng::HeadlessHost> host;
    eng::Ref<LevelControl> lc;
    std::vector<nlohmann::json> traces;
};

}  // namespace play_test
