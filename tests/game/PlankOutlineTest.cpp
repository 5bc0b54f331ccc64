// The plank outlines come from the assets folder the game names (its override honoured), and a
// missing or damaged outlines file is said in the log while every plank keeps a playable shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "scenes/GameContent.h"
#include "scenes/Play.h"

namespace fs = std::filesystem;

namespace {

// Recognises the fallback shape, a rectangle with corners at x = ±4 and y = ±0.22. The order of
// the points does not matter.
bool IsPlainBoard(const std::vector<eng::Vector2>& pts) {
    if (pts.size() != 4) return false;
    // Absolute values fold the corners into one comparison, so (-4, 0.22) and (4, -0.22) pass the
    // same check.
    for (auto& p : pts)
        if (std::abs(std::abs(p.x) - 4) > 1e-6f || std::abs(std::abs(p.y) - 0.22f) > 1e-6f) return false;
    return true;
}

// Inside these tests the bare name PlankOutline means this fixture, so the function under test has
// to be called as game::PlankOutline.
class PlankOutline : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share the path, so it is emptied before use.
        dir_ = fs::temp_directory_path() / ("plank-outlines-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "planks");
        eng::Log::Clear();
    }
    void TearDown() override {
        game::TellEngineAboutGame();  // the game's own folders for the tests after this one
        fs::remove_all(dir_);
    }
    void UseFolder() { eng::Assets::SetFolders({dir_.string(), {}}); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    void WriteOutlines(const std::string& text) { std::ofstream(dir_ / "planks" / "plank_outlines.json") << text; }
    std::string File() const { return (dir_ / "planks" / "plank_outlines.json").string(); }
    fs::path dir_;
};

TEST_F(PlankOutline, TheGameFolderGivesEachPlankItsOwnShape) {
    game::TellEngineAboutGame();
    const auto arch = game::PlankOutline("plank05_arch");
    // More than four points cannot be the plain board, so this shape came from the file.
    EXPECT_GT(arch.size(), 4u);
    EXPECT_FALSE(IsPlainBoard(game::PlankOutline("plank01_tray")));
    for (auto& l : eng::Log::Lines()) EXPECT_EQ(l.text.find("assets:"), std::string::npos) << l.text;
}

TEST_F(PlankOutline, TheOverrideIsReadAndItsOutlineTurnedCounterClockwise) {
    WriteOutlines(R"({"plank01_tray": [[-3, 1], [3, 1], [3, -1], [-3, -1]]})");  // clockwise, as drawn
    UseFolder();
    const auto pts = game::PlankOutline("plank01_tray");
    ASSERT_EQ(pts.size(), 4u);
    // Sums the cross products of neighbouring corners, which gives twice the signed area, positive
    // for counter-clockwise. The 6 by 2 outline gives -24 as drawn and 24 once turned.
    double area = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
        // The modulo joins the last corner back to the first, closing the outline.
        auto p = pts[k], q = pts[(k + 1) % pts.size()];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    EXPECT_GT(area, 0);
    // An x of 3 shows the override was used, as the plain board would give 4.
    EXPECT_FLOAT_EQ(std::abs(pts[0].x), 3);
}

TEST_F(PlankOutline, AMissingOrDamagedFileIsLoggedOnceAndEveryPlankStaysPlayable) {
    struct Case {
        const char* what;
        const char* text;      // nullptr: no file
        const char* logPart;   // what the log line says
    };
    const Case cases[] = {
        {"missing", nullptr, "assets: missing "},
        {"not JSON", "{\"plank01_tray\": [[", " is not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a file that is not there is no error, so the first case passes through here
        // too.
        fs::remove(File());
        if (c.text) WriteOutlines(c.text);
        // Each case counts only its own lines.
        eng::Log::Clear();
        UseFolder();
        for (const char* name : {"plank01_tray", "plank05_arch", "plank14_minus_vee"})
            EXPECT_TRUE(IsPlainBoard(game::PlankOutline(name))) << name;
        int lines = 0;
        for (auto& l : eng::Log::Lines())
            if (l.level == eng::Log::Level::Error && l.text.find(c.logPart) != std::string::npos &&
                l.text.find(File()) != std::string::npos)
                ++lines;
        // Three planks were asked for, yet the failure may be reported only once.
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(PlankOutline, DamagedEntriesGiveThePlainBoardWithoutACrash) {
    // In turn: points with a string or a missing number, a value that is no list, and two valid
    // points, too few to enclose an area. The fourth name below has no entry at all.
    WriteOutlines(R"({"plank01_tray": [[1, "x"], [2]], "plank02_vee": 7, "plank03_short": [[0, 0], [1, 1]]})");
    UseFolder();
    for (const char* name : {"plank01_tray", "plank02_vee", "plank03_short", "plank04_hump"})
        EXPECT_TRUE(IsPlainBoard(game::PlankOutline(name))) << name;
}

}  // namespace
