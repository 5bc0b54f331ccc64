#pragma once
// What the front-end scenario tests share: a fresh data folder per test, a save written before
// the scene starts, a headless host on a set wall clock, and short ways to reach the scenes'
// objects. The Play scene is someone else's; where it is not in the build yet, a bare stand-in
// of that name lets the title scene's buttons be followed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/EventHandler.h"
#include "Scripts/SceneControl/CatGrowth.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/UI.h"
#include "scenes/GameContent.h"

namespace frontend_test {

namespace fs = std::filesystem;

// 2026-01-01 12:00:00 UTC, the headless host's default.
inline constexpr std::int64_t kNoonUtc = 1767268800;
// UTC seconds of a given hour and minute on 2026-01-01.
constexpr std::int64_t At(int hour, int minute = 0, int second = 0) {
    return kNoonUtc + (hour - 12) * 3600 + minute * 60 + second;
}

// Counts the PlayAdn requests raised while it lives.
struct AdnRequests {
    std::vector<std::int32_t> seen;
    void On(std::int32_t i) { seen.push_back(i); }
    AdnRequests() { EventHandler::PlayAdn.Subscribe<&AdnRequests::On>(this); }
    ~AdnRequests() { EventHandler::PlayAdn.Unsubscribe<&AdnRequests::On>(this); }
    int Count(std::int32_t i) const {
        int n = 0;
        for (auto v : seen) n += v == i;
        return n;
    }
};

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameContent();
        if (!eng::SceneManager::Has("Play"))
            eng::SceneManager::Register("Play", [](eng::World& w) { w.CreateGameObject("PlayStandIn"); });
        char tmpl[] = "/tmp/cats-frontend-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        eng::Application::SetPersistentDataPath(root.string());
        eng::Application::SetLaunchFlag("fast-boot", false);
        eng::Log::Clear();
    }
    void TearDown() override {
        host.reset();
        eng::Application::Reset();
        fs::remove_all(root);
    }

    FileDataHandler Handler() const {
        return FileDataHandler((root / "Save").string(), DataPersistenceManager::kGameFileName);
    }
    // Ends the running host first: its scene saves when torn down and would write over this.
    void WriteSave(const GameData& d) {
        host.reset();
        ASSERT_TRUE(Handler().SaveData(d));
    }
    GameData ReadSave() {
        auto d = Handler().LoadData();
        EXPECT_TRUE(d.has_value());
        return d.value_or(GameData{});
    }

    // Starts a scene on a host whose wall clock reads utc (local time offset from UTC).
    eng::HeadlessHost& Start(const std::string& scene, std::int64_t utc = kNoonUtc, int offset = 0,
                             std::uint64_t seed = 1) {
        eng::HeadlessHost::Options o;
        o.clockUtc = utc;
        o.clockOffset = offset;
        o.seed = seed;
        host.reset();
        host = std::make_unique<eng::HeadlessHost>(o);
        host->LoadScene(scene);
        host->Step();
        return *host;
    }

    // Minute clock at the host's start time, and a stamp that lies `minutesAgo` before it.
    static std::int32_t MinutesAt(std::int64_t utc) { return catgrowth::MinuteClockAt(utc * 1000); }

    eng::World& world() { return host->world(); }
    eng::GameObject* Find(const std::string& name) { return world().Find(name); }
    template <class T>
    T* Get(const std::string& name) {
        eng::GameObject* g = Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    GameManager* State() { return world().FindObjectOfType<GameManager>(); }
    std::string Text(const std::string& name) {
        auto* t = Get<eng::UIText>(name);
        return t ? t->text : std::string("<no label ") + name + ">";
    }
    // A tap on a UI element: pressed in one frame, lifted (and clicked) in the next.
    void Tap(const std::string& name) {
        ASSERT_TRUE(host->Tap(name)) << name;
        host->Step();
        host->Step();
    }

    fs::path root;
    std::unique_ptr<eng::HeadlessHost> host;
};

}  // namespace frontend_test
