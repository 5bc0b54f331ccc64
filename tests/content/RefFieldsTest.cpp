// The Ref fields of the game's components, over all of its content: every Ref a component's
// copy carries is one its type states in ForEachRef, and a copy of any template names nothing
// of the template it was made from. Together they catch a type that leaves a field out of its
// list, whether or not that field is set in today's data: its copy makes more Refs than the
// type states. The scenes are walked too, for the types that live only in a scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "scenes/GameContent.h"

namespace {

// Counts the Refs a component states and notes what they name.
class Census final : public eng::RefVisitor {
public:
    std::uint64_t stated = 0;
    std::vector<std::shared_ptr<eng::Object>> targets;

private:
    void Visit(eng::RefBase& ref) override {
        ++stated;
        if (auto t = ref.LockRaw()) targets.push_back(std::move(t));
    }
};

void Collect(const eng::GameObject& g, std::vector<const eng::GameObject*>& out) {
    out.push_back(&g);
    for (int i = 0; i < g.transform().childCount(); ++i)
        Collect(g.transform().GetChild(i)->gameObject(), out);
}

// Types whose copy carries other than the Refs they state, each with the first place seen.
struct Faults {
    std::map<std::string, std::string> byType;
    void Check(const eng::Component& c, const std::string& where) {
        const std::uint64_t before = eng::RefBase::CopiesMade();
        auto copy = c.CloneComponent();
        const std::uint64_t made = eng::RefBase::CopiesMade() - before;
        Census census;
        copy->ForEachRef(census);
        if (made != census.stated)
            byType.emplace(c.TypeName(), "its copy makes " + std::to_string(made) +
                                             " Refs, ForEachRef states " + std::to_string(census.stated) +
                                             " (" + where + ")");
    }
    std::string Text() const {
        std::string out;
        for (const auto& [type, what] : byType) out += type + ": " + what + "\n";
        return out;
    }
};

// The scenes the game registers, before any test adds one of its own.
const std::vector<std::string>& GameScenes() {
    static const std::vector<std::string> names = [] {
        game::RegisterGameContent();
        return eng::SceneManager::Names();
    }();
    return names;
}

TEST(RefFields, EveryComponentOfEveryTemplateStatesTheRefsItsCopyCarries) {
    GameScenes();
    ASSERT_FALSE(eng::Templates::Names().empty());
    Faults faults;
    for (const auto& name : eng::Templates::Names()) {
        std::vector<const eng::GameObject*> tree;
        Collect(*eng::Templates::FindRoot(name), tree);
        for (const auto* g : tree)
            for (const auto& c : g->components()) faults.Check(*c, "'" + g->name() + "' of template " + name);
    }
    EXPECT_EQ(faults.Text(), "");
}

// The scenes read and write the save: each run gets a data folder of its own.
class RefFieldsInScenes : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/cats-reffields-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        eng::Application::SetPersistentDataPath(root.string());
    }
    void TearDown() override {
        eng::Application::Reset();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

TEST_F(RefFieldsInScenes, EveryComponentOfEverySceneStatesTheRefsItsCopyCarries) {
    ASSERT_FALSE(GameScenes().empty());
    for (const auto& scene : GameScenes()) {
        eng::HeadlessHost host;
        host.LoadScene(scene);
        host.RunFrames(3);  // past the starts, where behaviours find their partners
        Faults faults;
        for (const auto& g : host.world().objects())
            if (!g->IsDestroyed())
                for (const auto& c : g->components()) faults.Check(*c, "'" + g->name() + "'");
        EXPECT_EQ(faults.Text(), "") << "in scene " << scene;
    }
}

TEST(RefFields, ACopyOfEveryTemplateNamesNothingOfTheTemplate) {
    GameScenes();
    eng::SceneManager::Register("RefFieldsEmpty", [](eng::World&) {});
    eng::HeadlessHost host;
    host.LoadScene("RefFieldsEmpty");
    eng::Log::Clear();
    std::set<std::string> stillInTemplate;
    for (const auto& name : eng::Templates::Names()) {
        const eng::GameObject& root = *eng::Templates::FindRoot(name);
        std::vector<const eng::GameObject*> original;
        Collect(root, original);
        std::set<const eng::Object*> parts;
        for (const auto* g : original) {
            parts.insert(g);
            for (const auto& c : g->components()) parts.insert(c.get());
        }
        eng::GameObject& copy = host.world().Instantiate(root);
        std::vector<const eng::GameObject*> copied;
        Collect(copy, copied);
        for (const auto* g : copied)
            for (const auto& c : g->components()) {
                Census census;
                c->ForEachRef(census);
                for (const auto& t : census.targets)
                    if (parts.count(t.get()))
                        stillInTemplate.insert(std::string(c->TypeName()) + " (copy of " + name + ")");
            }
    }
    std::string text;
    for (const auto& f : stillInTemplate) text += f + "\n";
    EXPECT_EQ(text, "") << "these copies still name parts of their template";
    std::string reports;  // Instantiate's own word on a copy with Refs its type does not state
    for (const auto& line : eng::Log::Lines())
        if (line.text.rfind("copy of '", 0) == 0) reports += line.text + "\n";
    EXPECT_EQ(reports, "");
}

}  // namespace
