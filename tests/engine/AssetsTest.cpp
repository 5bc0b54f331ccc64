// Where the art is read from: the override as it stands, else the first built-in folder that
// exists, else "assets"; a file that is not there is said in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

TEST(Assets, TheOverrideWinsThenTheFirstBuiltInFolderThatExists) {
    const fs::path here = fs::temp_directory_path() / ("assets-test-" + std::to_string(::getpid()));
    fs::create_directories(here / "art");
    std::ofstream(here / "art" / "a.svg") << "<svg/>";
    const std::string art = (here / "art").string(), gone = (here / "gone").string();
    struct Case {
        eng::Assets::Folders folders;
        std::string folder;
    } cases[] = {
        {{"", {}}, "assets"},
        {{"", {gone, art}}, art},
        {{gone, {art}}, gone},  // the player's override is honoured even when it names nothing
        {{art, {gone}}, art},
    };
    for (auto& c : cases) {
        eng::Assets::SetFolders(c.folders);
        EXPECT_EQ(eng::Assets::Folder(), c.folder);
    }
    eng::Assets::SetFolders({"", {art}});
    eng::Log::Clear();
    EXPECT_EQ(eng::Assets::Find("a.svg").value_or(""), art + "/a.svg");
    EXPECT_FALSE(eng::Assets::Find("b.svg"));
    EXPECT_TRUE(eng::Log::Contains("assets: missing " + art + "/b.svg"));
    eng::Assets::SetFolders({});
    fs::remove_all(here);
}
