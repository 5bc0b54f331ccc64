// Pieces that leave the field for good, in every scene with a pieces' container: flung wide
// of the drain, or falling outside the walls past any floor, each is removed within a few
// seconds with one vanish event, instead of falling for ever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"
#include "scenes/GameContent.h"

namespace {

// The game's content registered, the log emptied, and a data folder of its own for one run,
// removed when it goes.
struct ScratchData {
    std::string dir;
    ScratchData() {
        game::RegisterGameContent();
        std::string t = (std::filesystem::temp_directory_path() / "cats-bounds-XXXXXX").string();
        if (::mkdtemp(t.data())) dir = t;
        eng::Application::SetPersistentDataPath(dir);
        eng::Log::Clear();
    }
    ~ScratchData() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
};

TEST(FieldBounds, PiecesFarOutsideTheFieldAreRemovedWithOneVanishEach) {
    struct Case {
        const char* scene;
        const char* container;
        const char* piece;
    };
    for (Case c : {Case{"Play", "KittyParent", "cat00_black"}, Case{"Lab", "KittyParent", "cat00_black"},
                   Case{"Sandbox", "Pieces", "SandboxBall"}}) {
        SCOPED_TRACE(c.scene);
        const ScratchData data;
        ASSERT_FALSE(data.dir.empty());
        std::vector<nlohmann::json> traces;
        eng::Trace::SetSink([&](const std::string& line) { traces.push_back(nlohmann::json::parse(line)); });
        {
            eng::HeadlessHost host;
            host.LoadScene(c.scene);
            host.Step();
            eng::GameObject* container = host.world().Find(c.container);
            ASSERT_NE(container, nullptr);
            // Wide of the drain on both sides, and outside a wall where only the void is below.
            std::vector<eng::Ref<eng::GameObject>> out;
            for (eng::Vector2 at : {eng::Vector2{40, 2}, {-45, 0}, {9, 4}})
                out.emplace_back(&host.world().Instantiate(*eng::Templates::Find(c.piece), eng::Vector3(at),
                                                           0, &container->transform()));
            for (int f = 0; f < 4 * 60; ++f) host.Step();
            for (auto& r : out) EXPECT_FALSE(r);
            host.Quit();
        }
        eng::Trace::SetSink(nullptr);
        int far = 0;
        for (auto& t : traces) far += t["ev"] == "Disappear" && std::abs(t["x"].get<double>()) > 8;
        EXPECT_EQ(far, 3);
    }
}

// The worst kind of pile a script could make, shortened: a burst of 48 plus balls and 48 cats
// on one point of the Lab, run for 600 frames. The magnets' pull on each other stays finite, so no body is
// flung out of the world or turns to NaN, and the pile spreads out within its frames.
TEST(FieldBounds, APileOfMagnetsAndCatsOnOnePointStaysFinite) {
    const ScratchData data;
    ASSERT_FALSE(data.dir.empty());
    {
        eng::HeadlessHost host;
        host.LoadScene("Lab");
        host.Step();
        // One sign only: opposite balls would take each other out at once.
        // A thousandth of a unit apart: as near as a burst puts them, not quite on one point.
        for (int i = 0; i < 48; ++i) {
            const float d = 0.001f * static_cast<float>(i);
            ASSERT_NE(host.Spawn("03plus1", {d, 0}), nullptr);
            ASSERT_NE(host.Spawn(i % 2 ? "cat00_black" : "cat01_white", {0, d}), nullptr);
        }
        for (int f = 0; f < 10 * 60; ++f) host.Step();
        for (auto& l : eng::Log::Lines())
            EXPECT_EQ(l.text.find("physics: removed"), std::string::npos) << l.text;
        eng::GameObject* pieces = host.world().Find("KittyParent");
        ASSERT_NE(pieces, nullptr);
        EXPECT_GT(pieces->transform().childCount(), 0) << "the pile is still in play";
        for (int k = 0; k < pieces->transform().childCount(); ++k) {
            const eng::Vector3 p = pieces->transform().GetChild(k)->position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        host.Quit();
    }
}

// Pieces spawned on the very same point: the physics finds no direction to push two circles
// with one centre apart, so before the pile was set apart it stayed one point for good, every
// pair touching in every step (141 magnet balls so cost a tenth of a second a step). Now the
// pile spreads within a second, for cats of kinds that never match and for magnet balls.
TEST(FieldBounds, APileOnOnePointSpreadsOut) {
    struct Case {
        const char* what;
        std::vector<std::string> kinds;
        int count;
    };
    std::vector<std::string> cats;
    for (const char* c : {"cat00_black", "cat01_white", "cat02_blue", "cat03_calico", "cat04_cheese",
                          "cat05_golden", "cat06_british", "cat07_cow", "cat08_silver", "cat09_orange"})
        cats.emplace_back(c);
    for (const Case& c :
         {Case{"two cats of each of ten kinds", cats, 20}, Case{"plus balls", {"03plus1"}, 24}}) {
        SCOPED_TRACE(c.what);
        const ScratchData data;
        ASSERT_FALSE(data.dir.empty());
        {
            eng::HeadlessHost host;
            host.LoadScene("Lab");
            host.Step();
            std::vector<eng::Ref<eng::GameObject>> pile;
            for (int i = 0; i < c.count; ++i)
                pile.emplace_back(host.Spawn(c.kinds[static_cast<size_t>(i) % c.kinds.size()], {1, 2}));
            for (int f = 0; f < 60; ++f) host.Step();
            // No two pieces left closer than a quarter of a piece's width: none inside another.
            int near = 0, left = 0;
            for (size_t i = 0; i < pile.size(); ++i) {
                if (!pile[i]) continue;
                ++left;
                for (size_t k = i + 1; k < pile.size(); ++k)
                    if (pile[k]) {
                        const eng::Vector3 d =
                            pile[i]->transform().position() - pile[k]->transform().position();
                        near += std::sqrt(d.x * d.x + d.y * d.y) < 0.375f;
                    }
            }
            EXPECT_GT(left, 1);
            EXPECT_EQ(near, 0) << "pairs of pieces still one inside the other, of " << left;
            host.Quit();
        }
    }
}

// A cat shut in between two saw planks, the second spawned onto it as it rested on the first:
// both planks rock and neither yields, so the cat is pushed both ways at once in every step.
// The solver's impulses carried from step to step grew by some per cent a step, passed the
// largest float after 25 s, and the cat and a plank turned NaN together. Now the cat stays
// shut in, at a finite place, and nothing is taken out by the physics guard.
TEST(FieldBounds, APieceShutInBetweenTwoPlanksStaysFinite) {
    const ScratchData data;
    ASSERT_FALSE(data.dir.empty());
    {
        eng::HeadlessHost host;
        host.LoadScene("Lab");
        host.Step();
        eng::Ref<eng::GameObject> lower(host.Spawn("plank06_saw", {3.1f, -2.8f}));
        host.RunSeconds(0.5);
        eng::Ref<eng::GameObject> cat(host.Spawn("cat17_persian", {-1.2f, -1.4f}));
        host.RunSeconds(6.3);
        eng::Ref<eng::GameObject> upper(host.Spawn("plank06_saw", {-2.4f, -1.7f}));
        host.RunFrames(30 * 60);
        for (auto& l : eng::Log::Lines())
            EXPECT_EQ(l.text.find("physics: removed"), std::string::npos) << l.text;
        ASSERT_TRUE(lower && upper && cat);
        const eng::Vector3 p = cat->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LT(std::abs(p.x), 10);
        host.Quit();
    }
}

// Dozens of arch planks and a few dozen cats on one point of the Lab, shortened from a minute
// that cost half a minute of host time. Planks never touch each other, yet every proxy of a
// turning plank is paired again with every proxy it overlaps, and each cat has a contact with
// every piece of every plank it is inside: both grow with the pieces an outline is cut into.
// The arch is 16 convex pieces (it was 32 triangles), so the pile holds half the proxies and
// the cats half the contacts.
TEST(FieldBounds, APileOfArchPlanksOnOnePointHoldsFewPieces) {
    const ScratchData data;
    ASSERT_FALSE(data.dir.empty());
    {
        eng::HeadlessHost host;
        host.LoadScene("Lab");
        host.Step();
        const int proxiesBefore = eng::PhysicsWorld::Current().b2().GetProxyCount();
        std::vector<eng::Ref<eng::GameObject>> arches;
        for (int i = 0; i < 65; ++i) arches.emplace_back(host.Spawn("plank05_arch", {0, 2}));
        const char* const kinds[] = {"cat00_black",    "cat01_white",   "cat02_blue",     "cat03_calico",
                                     "cat04_cheese",   "cat05_golden",  "cat06_british",  "cat07_cow",
                                     "cat08_silver",   "cat09_orange",  "cat10_siamese",  "cat11_lihua",
                                     "cat12_fold",     "cat13_sphynx",  "cat14_lion",     "cat15_ragdoll",
                                     "cat16_napoleon", "cat17_persian", "cat18_garfield", "cat19_mainecoon"};
        for (const char* k : kinds)
            for (int i = 0; i < 2; ++i) ASSERT_NE(host.Spawn(k, {0, 2}), nullptr);
        // Every arch is its 16 pieces and its core, every cat one circle.
        EXPECT_EQ(eng::PhysicsWorld::Current().b2().GetProxyCount(), proxiesBefore + 65 * 17 + 40);
        for (auto& a : arches) {
            ASSERT_TRUE(a);
            auto* c = a->GetComponent<eng::PolygonCollider2D>();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->fixtures().size(), 16u);
        }
        // The most contacts at once in two seconds: 55 599 with the triangles, 22 687 now.
        int most = 0;
        for (int f = 0; f < 2 * 60; ++f) {
            host.Step();
            most = std::max(most, eng::PhysicsWorld::Current().b2().GetContactCount());
        }
        EXPECT_LT(most, 30000);
        host.Quit();
    }
}

}  // namespace
