// A host whose files live in memory (the web page keeps its data folder in IndexedDB) copies
// them to lasting storage when the game says a save is complete. The signal must come once
// per save that is in place, after it is in place, and never for a save that failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/DataAndSave/GameDataJson.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SaveFlush, EveryCompletedSaveIsSignalledOnceWithTheFileInPlaceAndAFailedOneNever) {
    char tmpl[] = "/tmp/cats-saveflush-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl;
    eng::Log::Clear();
    FileDataHandler h((root / "Save").string(), "save.json");
    std::vector<std::string> seen;  // the file's contents at each signal
    eng::Application::SetDataWrittenHook([&] { seen.push_back(ReadFile(h.FullPath())); });

    GameData d;
    for (int level : {3, 4}) {
        d.level = level;
        ASSERT_TRUE(h.SaveData(d));
    }
    d.level = 3;
    const std::string three = GameDataJson::ToText(d);
    d.level = 4;
    EXPECT_EQ(seen, (std::vector<std::string>{three, GameDataJson::ToText(d)}));

    // A save that cannot be written (its folder's name is taken by a file) signals nothing.
    std::ofstream(root / "blocker") << "not a folder";
    FileDataHandler blocked((root / "blocker" / "Save").string(), "save.json");
    EXPECT_FALSE(blocked.SaveData(d));
    EXPECT_EQ(seen.size(), 2u);

    eng::Application::SetDataWrittenHook(nullptr);
    EXPECT_TRUE(h.SaveData(d)) << "without a hook a save is only a save";
    EXPECT_EQ(seen.size(), 2u);
    fs::remove_all(root);
    eng::Log::Clear();
}

}  // namespace
