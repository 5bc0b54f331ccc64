// The world's lists of drawing components against a search of every object, in every scene
// played for a while (pieces spawned, matched and removed, panels opened and closed): the
// renderers and the UI's hit test walk those lists, so they must name the same components in
// the same order as the search they replace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"
#include "scenes/GameContent.h"

namespace {

namespace fs = std::filesystem;

std::vector<eng::Component*> Listed(eng::World& w, int list) {
    std::vector<eng::Component*> out;
    w.ForEachDrawn(list, [&](eng::Component& c) { out.push_back(&c); });
    return out;
}

// What the search of every object finds: world sprites and labels, and canvases.
std::vector<eng::Component*> Searched(eng::World& w, int list) {
    std::vector<eng::Component*> out;
    for (const auto& go : w.objects()) {
        if (!go->activeInHierarchy() || go->IsDestroyed()) continue;
        for (const auto& c : go->components()) {
            if (c->IsPendingDestroy()) continue;
            const bool drawn =
                list == eng::Component::kDrawnCanvas
                    ? dynamic_cast<eng::Canvas*>(c.get()) != nullptr
                    : dynamic_cast<eng::SpriteRenderer*>(c.get()) || dynamic_cast<eng::TextLabel*>(c.get());
            if (drawn) out.push_back(c.get());
        }
    }
    return out;
}

TEST(DrawLists, NameWhatASearchOfEveryObjectFindsInItsOrderInEveryScene) {
    game::RegisterGameContent();
    char tmpl[] = "/tmp/cats-drawlists-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    eng::Application::SetPersistentDataPath(tmpl);
    for (const std::string& scene : eng::SceneManager::Names()) {
        SCOPED_TRACE(scene);
        eng::HeadlessHost host({3, 630, 1422});
        host.LoadScene(scene);
        int checked = 0;
        for (int frame = 0; frame < 900; ++frame) {
            // Pieces dropped into the scenes that hold them; a tap now and then opens and
            // closes what the scene has under the finger.
            if (frame % 40 == 5)
                host.Spawn(frame % 80 == 5 ? "cat00_black" : "cat01_white", {0.3f * (frame % 7), 6});
            if (frame % 150 == 75) {
                host.TouchDownScreen(0, {315, 700});
                host.Step();
                host.TouchUpScreen(0, {315, 700});
            }
            host.Step();
            if (frame % 15 != 0) continue;
            eng::World& w = host.engine().world();
            for (int list : {eng::Component::kDrawnInWorld, eng::Component::kDrawnCanvas})
                ASSERT_EQ(Listed(w, list), Searched(w, list)) << "list " << list << " at frame " << frame;
            ++checked;
        }
        EXPECT_GT(checked, 0);
        host.Quit();
    }
    fs::remove_all(tmpl);
}

}  // namespace
