// The save file: its JSON form, reading and writing through FileDataHandler, the reading rule
// for files the game did not write, the atomic replace, keeping damaged files, and a crash
// test that kills a saving process at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/DataAndSave/GameDataJson.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

const std::vector<std::string> kKeys = {
    "level", "food",  "fail",  "paper",     "fatcat", "unlockedhome", "unlockedpaper", "musicOn", "soundOn",
    "grows", "times", "feeds", "storeTime", "reward", "mode",         "maxScore",      "interval"};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

GameData Sample(float interval = 2.5f) {
    GameData d;
    d.level = 37;
    d.food = -42;
    d.fail = 1;
    d.paper = 4;
    d.fatcat = 12;
    d.unlockedhome = 9;
    d.unlockedpaper = 3;
    d.musicOn = false;
    d.soundOn = true;
    for (std::size_t i = 0; i < 20; ++i) {
        d.grows[i] = static_cast<std::int32_t>(i) * 37;
        d.times[i] = 29000000 + static_cast<std::int32_t>(i);
        d.feeds[i] = i % 2 ? INT32_MAX : 0;  // the two ends of a feed's range
    }
    d.storeTime = 20250;
    d.reward = 2;
    d.mode = true;
    d.maxScore = 77777;
    d.interval = interval;
    return d;
}

void ExpectSameRecord(const GameData& a, const GameData& b) {
    EXPECT_EQ(GameDataJson::ToText(a), GameDataJson::ToText(b));
    EXPECT_TRUE(SameBits(a.interval, b.interval));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
void WriteFile(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

bool LogHasError(const std::string& prefix) {
    for (auto& l : eng::Log::Lines())
        if (l.level == eng::Log::Level::Error && l.text.rfind(prefix, 0) == 0) return true;
    return false;
}

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/cats-savefile-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        dir = root / "Save";
        eng::Log::Clear();
    }
    void TearDown() override { fs::remove_all(root); }
    FileDataHandler Handler() const { return FileDataHandler(dir.string(), "save.json"); }
    fs::path SavePath() const { return dir / "save.json"; }

    fs::path root, dir;
};

}  // namespace

TEST(GameDataJson, WritesSeventeenKeysInOrderPrettyPrinted) {
    const std::string text = GameDataJson::ToText(GameData());
    const Json j = Json::parse(text);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, kKeys);
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 17) << "pretty-printed";
    for (const char* arr : {"grows", "times", "feeds"}) EXPECT_EQ(j[arr], Json(std::vector<int>(20, 0)));
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["musicOn"], true);
    EXPECT_EQ(j["mode"], false);
    EXPECT_NE(text.find("\"interval\": 1.8\n"), std::string::npos) << "shortest form:\n" << text;
}

TEST(GameDataJson, IntervalReadsBackBitForBit) {
    // Every legal interval: a tenth of a second and more, up to the largest float.
    std::vector<float> values = {1.8f,        2.5f,           3.5f, 0.1f, std::nextafter(0.1f, 1.0f),
                                 16777217.0f, 3.40282347e+38f};
    std::mt19937 rng(12345);
    while (values.size() < 5000) {
        const std::uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f) && f >= 0.1f) values.push_back(f);
    }
    for (float f : values) {
        GameData d;
        d.interval = f;
        auto r = GameDataJson::FromText(GameDataJson::ToText(d));
        ASSERT_TRUE(r.record && r.error.empty()) << f;
        ASSERT_TRUE(SameBits(r.record->interval, f)) << f << " came back as " << r.record->interval;
    }
}

// The reading rule for files the game did not write. Each case edits the JSON of a sample
// record; the result is either no record or one complete record in which only the named
// field fell back to the default of a new game.
TEST(GameDataJson, DamagedContentIsReadByOneTotalRule) {
    const GameData sample = Sample();
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::function<void(GameData&)> expect;  // from the sample, with the defaulted field
        const char* errorMentions;
    };
    auto setDefault = [](auto member) { return [member](GameData& d) { d.*member = GameData().*member; }; };
    auto zeros = [](SharedIntArray GameData::*member) {
        return [member](GameData& d) { d.*member = SharedIntArray(); };
    };
    const std::vector<Case> cases = {
        {"missing key", [](Json& j) { j.erase("food"); }, setDefault(&GameData::food), "food"},
        {"extra key", [](Json& j) { j["cheat"] = 1; }, [](GameData&) {}, "cheat"},
        {"string for an integer", [](Json& j) { j["level"] = "7"; }, setDefault(&GameData::level), "level"},
        {"float for an integer", [](Json& j) { j["level"] = 7.0; }, setDefault(&GameData::level), "level"},
        // An integer beyond 32 bits is still an integer: it takes the nearest end of its range.
        {"above 32 bits", [](Json& j) { j["maxScore"] = 2147483648LL; },
         [](GameData& d) { d.maxScore = INT32_MAX; }, "maxScore"},
        {"below 32 bits", [](Json& j) { j["food"] = -2147483649LL; }, [](GameData& d) { d.food = INT32_MIN; },
         "food"},
        {"beyond 64 bits", [](Json& j) { j["fail"] = 1e30; }, setDefault(&GameData::fail), "fail"},
        {"number for a boolean", [](Json& j) { j["musicOn"] = 0; }, setDefault(&GameData::musicOn),
         "musicOn"},
        {"null for a boolean", [](Json& j) { j["mode"] = nullptr; }, setDefault(&GameData::mode), "mode"},
        {"short array", [](Json& j) { j["grows"].erase(0); }, zeros(&GameData::grows), "grows"},
        {"long array", [](Json& j) { j["times"].push_back(1); }, zeros(&GameData::times), "times"},
        {"bad array entry", [](Json& j) { j["feeds"][5] = "x"; }, zeros(&GameData::feeds), "feeds"},
        {"array entry above 32 bits", [](Json& j) { j["feeds"][19] = 4294967296LL; },
         [](GameData& d) { d.feeds[19] = INT32_MAX; }, "feeds"},
        {"object for an array", [](Json& j) { j["grows"] = Json::object(); }, zeros(&GameData::grows),
         "grows"},
        {"interval beyond a float", [](Json& j) { j["interval"] = 1e39; },
         [](GameData& d) { d.interval = std::numeric_limits<float>::max(); }, "interval"},
        {"interval as text", [](Json& j) { j["interval"] = "2.5"; }, setDefault(&GameData::interval),
         "interval"},
        {"interval as integer", [](Json& j) { j["interval"] = 3; }, [](GameData& d) { d.interval = 3.0f; },
         nullptr},
        {"keys in another order",
         [](Json& j) {
             Json v = j["level"];
             j.erase("level");
             j["level"] = v;
         },
         [](GameData&) {}, nullptr},
    };
    for (const Case& c : cases) {
        Json j = GameDataJson::ToJson(sample);
        c.edit(j);
        auto r = GameDataJson::FromText(j.dump());
        ASSERT_TRUE(r.record.has_value()) << c.what;
        GameData expected = Sample();
        c.expect(expected);
        ExpectSameRecord(*r.record, expected);
        if (c.errorMentions)
            EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << c.what << ": " << r.error;
        else
            EXPECT_EQ(r.error, "") << c.what;
    }

    // No record at all: nothing usable in it. Empty text is the only silent case.
    const std::vector<std::pair<std::string, bool>> none = {
        {"", false},
        {"{", true},
        {"[]", true},
        {"null", true},
        {"17", true},
        {"{}", true},
        {"{\"x\":1}", true},
        {"\"{}\"", true},
        {" ", true},
        {"{\"level\":1}{", true},
        {std::string(100000, '['), true},
        {"{\"level\":\"\xff\"}", true},
    };
    for (auto& [text, isError] : none) {
        auto r = GameDataJson::FromText(text);
        EXPECT_FALSE(r.record.has_value()) << text.substr(0, 20);
        EXPECT_EQ(!r.error.empty(), isError) << text.substr(0, 20);
    }
    // One good key is enough to keep what it holds.
    auto one = GameDataJson::FromText("{\"level\": 7}");
    ASSERT_TRUE(one.record);
    EXPECT_EQ(one.record->level, 7);
    EXPECT_EQ(one.record->food, 0);
}

// Each field has a range. A value outside it is damage, named in the error; a quantity (a
// count, a balance, a stamp) takes the nearest end of its range, an index into a table (a
// wallpaper, a cat) the default of a new game. The ends of each range are legal.
TEST(GameDataJson, ValuesOutsideTheirRangeTakeTheNearestEndOrTheDefault) {
    struct Case {
        const char* key;
        Json value;
        int entry;  // for the arrays: which entry gets the value; -1 for a plain field
        Json took;  // what the field holds afterwards: null for the value itself (legal)
    };
    const Json legal = nullptr;
    const Json def = "default";
    const std::vector<Case> cases = {
        {"level", 0, -1, 1},
        {"level", -5, -1, 1},
        {"level", INT32_MAX, -1, 1000000},
        {"level", 1000001, -1, 1000000},
        {"level", 1, -1, legal},
        {"level", 1000000, -1, legal},
        {"food", INT32_MIN, -1, legal},
        {"food", INT32_MAX, -1, legal},
        {"food", 2147483648LL, -1, INT32_MAX},
        {"fail", -1, -1, 0},
        {"paper", -1, -1, def},
        {"paper", 7, -1, def},
        {"paper", 6, -1, legal},
        {"fatcat", -1, -1, def},
        {"fatcat", 21, -1, def},
        {"fatcat", 20, -1, legal},
        {"unlockedhome", 21, -1, 20},
        {"unlockedhome", INT32_MAX, -1, 20},
        {"unlockedhome", -1, -1, 0},
        {"unlockedhome", 20, -1, legal},
        {"unlockedpaper", 6, -1, 5},
        {"unlockedpaper", -1, -1, 0},
        {"unlockedpaper", 5, -1, legal},
        {"reward", 4, -1, 3},
        {"reward", -1, -1, 0},
        {"reward", 3, -1, legal},
        {"maxScore", -1, -1, 0},
        {"storeTime", INT32_MIN, -1, legal},
        {"grows", -1, 7, 0},
        {"feeds", -1, 19, 0},
        {"feeds", INT32_MAX, 0, legal},
        {"times", INT32_MIN, 3, legal},
        {"interval", 0.0, -1, 0.1},
        {"interval", -0.0, -1, 0.1},
        {"interval", -2.5, -1, 0.1},
        {"interval", 0.0999, -1, 0.1},
        {"interval", 1e-45, -1, 0.1},
        {"interval", 0.1, -1, legal},
        {"interval", 3.40282347e+38, -1, legal},  // a long interval only slows the drops
    };
    const GameData sample = Sample();
    for (const Case& c : cases) {
        Json j = GameDataJson::ToJson(sample);
        auto at = [&](Json& o) -> Json& {
            return c.entry < 0 ? o[c.key] : o[c.key][static_cast<std::size_t>(c.entry)];
        };
        at(j) = c.value;
        const std::string what = std::string(c.key) + " = " + c.value.dump();
        auto r = GameDataJson::FromText(j.dump());
        ASSERT_TRUE(r.record.has_value()) << what;
        const Json back = GameDataJson::ToJson(*r.record);
        if (c.took.is_null()) {
            EXPECT_EQ(r.error, "") << what;
            if (std::string(c.key) == "interval") {
                EXPECT_EQ(r.record->interval, static_cast<float>(c.value.get<double>())) << what;
            } else {
                EXPECT_EQ(back, j) << what;
            }
            continue;
        }
        const std::string given = (c.entry < 0 ? "\" is " : "\" is an array holding ") + c.value.dump();
        EXPECT_NE(r.error.find(std::string("\"") + c.key + given), std::string::npos)
            << what << ": " << r.error;
        EXPECT_NE(r.error.find("outside"), std::string::npos) << what << ": " << r.error;
        Json expected = GameDataJson::ToJson(sample);
        if (c.took == def) {
            expected[c.key] = GameDataJson::ToJson(GameData())[c.key];
        } else {
            at(expected) = c.took;
            EXPECT_NE(r.error.find("taken as"), std::string::npos) << what << ": " << r.error;
        }
        EXPECT_EQ(back, expected) << what;
    }
}

TEST_F(SaveFile, RoundTripOfEveryFieldThroughTheFile) {
    for (float interval : {1.8f, 2.5f, 3.5f}) {
        const GameData d = Sample(interval);
        EXPECT_TRUE(Handler().SaveData(d));
        auto back = Handler().LoadData();
        ASSERT_TRUE(back.has_value());
        ExpectSameRecord(*back, d);
        EXPECT_EQ(back->interval, interval);
    }
    EXPECT_TRUE(eng::Log::Lines().empty());
}

TEST_F(SaveFile, FirstRunWithoutFolderThenFirstSaveCreatesIt) {
    ASSERT_FALSE(fs::exists(dir));
    EXPECT_FALSE(Handler().LoadData().has_value());
    EXPECT_TRUE(eng::Log::Lines().empty()) << "a missing file is not an error";
    EXPECT_TRUE(Handler().SaveData(GameData()));
    EXPECT_TRUE(fs::is_regular_file(SavePath()));
    EXPECT_EQ(ReadFile(SavePath()), GameDataJson::ToText(GameData()));
    EXPECT_FALSE(fs::exists(Handler().TempPath())) << "no temporary file is left behind";
}

TEST_F(SaveFile, TwoSavesInARowWriteTheSameBytes) {
    FileDataHandler h = Handler();
    const GameData d = Sample();
    h.SaveData(d);
    const std::string first = ReadFile(SavePath());
    h.SaveData(d);
    EXPECT_EQ(ReadFile(SavePath()), first);
    // And a load-save cycle does not drift either.
    auto back = h.LoadData();
    ASSERT_TRUE(back);
    h.SaveData(*back);
    EXPECT_EQ(ReadFile(SavePath()), first);
}

TEST_F(SaveFile, BrokenFileReportsPathAndErrorThenLoadsNothing) {
    WriteFile(SavePath(), "{");
    EXPECT_FALSE(Handler().LoadData().has_value());
    ASSERT_EQ(eng::Log::Lines().size(), 1u);
    const auto& line = eng::Log::Lines()[0];
    EXPECT_EQ(line.level, eng::Log::Level::Error);
    const std::string prefix = "Error when trying to load data from " + SavePath().string() + "\n";
    ASSERT_EQ(line.text.rfind(prefix, 0), 0u) << line.text;
    EXPECT_GT(line.text.size(), prefix.size()) << "the parser's description follows";

    // Empty and oversized files: empty is silent, oversized is an error; neither is read.
    eng::Log::Clear();
    WriteFile(SavePath(), "");
    EXPECT_FALSE(Handler().LoadData().has_value());
    EXPECT_TRUE(eng::Log::Lines().empty());
    WriteFile(SavePath(), std::string(FileDataHandler::kMaxFileBytes + 1, ' '));
    EXPECT_FALSE(Handler().LoadData().has_value());
    EXPECT_TRUE(LogHasError("Error when trying to load data from "));
}

TEST_F(SaveFile, DamagedFileIsKeptBeforeTheFirstSaveReplacesIt) {
    const fs::path aside = dir / "save.json.damaged";
    WriteFile(SavePath(), "{\"level\": 12, \"food\": ");
    FileDataHandler h = Handler();
    EXPECT_FALSE(h.LoadData());
    EXPECT_FALSE(fs::exists(aside)) << "loading alone changes nothing on disk";
    EXPECT_TRUE(h.SaveData(GameData()));
    EXPECT_EQ(ReadFile(aside), "{\"level\": 12, \"food\": ");
    EXPECT_EQ(h.KeptDamagedPath(), aside.string());
    EXPECT_EQ(ReadFile(SavePath()), GameDataJson::ToText(GameData()));
    // Kept once: the next save of the same run keeps nothing more.
    EXPECT_TRUE(h.SaveData(Sample()));
    // The save, the kept file, and the backup of the first clean save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 3);

    // A second incident does not overwrite the first kept file. Without a backup, the
    // readable part of a damaged save is played.
    fs::remove(dir / "save.json.backup");
    WriteFile(SavePath(), "{\"level\": \"x\", \"food\": 5}");
    FileDataHandler h2 = Handler();
    auto partial = h2.LoadData();
    ASSERT_TRUE(partial) << "the readable part is kept in play";
    EXPECT_EQ(partial->food, 5);
    EXPECT_EQ(partial->level, 1);
    EXPECT_TRUE(h2.SaveData(*partial));
    EXPECT_EQ(ReadFile(dir / "save.json.damaged-2"), "{\"level\": \"x\", \"food\": 5}");
    EXPECT_EQ(ReadFile(aside), "{\"level\": 12, \"food\": ");

    // Two handlers that read the same damaged file (two managers in one scene) keep it once.
    WriteFile(SavePath(), "[");
    FileDataHandler a = Handler(), b = Handler();
    a.LoadData();
    b.LoadData();
    a.SaveData(Sample());
    b.SaveData(Sample());
    EXPECT_TRUE(fs::exists(dir / "save.json.damaged-3"));
    EXPECT_FALSE(fs::exists(dir / "save.json.damaged-4"));

    // A clean file is never kept.
    FileDataHandler clean = Handler();
    ASSERT_TRUE(clean.LoadData());
    clean.SaveData(Sample());
    EXPECT_TRUE(clean.KeptDamagedPath().empty());
}

// A value out of its range counts as damage on disk too: the error names the field, the
// rest of the record is played, and the file is kept aside before the first save.
TEST_F(SaveFile, OutOfRangeFileIsReportedAndKeptAside) {
    Json j = GameDataJson::ToJson(Sample());
    j["level"] = -5;
    const std::string text = j.dump(2);
    WriteFile(SavePath(), text);
    FileDataHandler h = Handler();
    auto r = h.LoadData();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->level, 1);  // the nearest end of its range
    EXPECT_EQ(r->maxScore, 77777);
    ASSERT_EQ(eng::Log::Lines().size(), 1u);
    EXPECT_TRUE(LogHasError("Error when trying to load data from " + SavePath().string() + "\n"));
    EXPECT_NE(eng::Log::Lines()[0].text.find("\"level\" is -5, outside 1 to 1000000"), std::string::npos)
        << eng::Log::Lines()[0].text;
    EXPECT_TRUE(h.SaveData(*r));
    EXPECT_EQ(ReadFile(dir / "save.json.damaged"), text);
    EXPECT_EQ(Handler().LoadData()->level, 1);
}

// A folder where the save should be is an error, not a first run; the folder is left alone.
TEST_F(SaveFile, SavePathThatIsAFolderIsAnErrorAtLoad) {
    fs::create_directories(SavePath() / "inside");
    FileDataHandler h = Handler();
    EXPECT_FALSE(h.LoadData());
    ASSERT_EQ(eng::Log::Lines().size(), 1u);
    EXPECT_TRUE(LogHasError("Error when trying to load data from " + SavePath().string() + "\n"));
    EXPECT_NE(eng::Log::Lines()[0].text.find("folder"), std::string::npos) << eng::Log::Lines()[0].text;
    EXPECT_FALSE(h.SaveData(Sample()));
    EXPECT_TRUE(fs::is_directory(SavePath() / "inside"));
}

TEST_F(SaveFile, SaveIsRefusedRatherThanLosingADamagedFileItCannotKeep) {
    WriteFile(SavePath(), "{oops");
    fs::create_directories(dir / "save.json.damaged");
    for (int n = 2; n <= 999; ++n) fs::create_directories(dir / ("save.json.damaged-" + std::to_string(n)));
    FileDataHandler h = Handler();
    h.LoadData();
    eng::Log::Clear();
    EXPECT_FALSE(h.SaveData(Sample()));
    EXPECT_TRUE(LogHasError("Error when trying to save data to " + SavePath().string() + "\n"));
    EXPECT_EQ(ReadFile(SavePath()), "{oops");
    // Once there is room, the next save keeps it and goes ahead.
    fs::remove(dir / "save.json.damaged-500");
    EXPECT_TRUE(h.SaveData(Sample()));
    EXPECT_EQ(ReadFile(dir / "save.json.damaged-500"), "{oops");
}

TEST_F(SaveFile, FailedSaveIsReportedAndChangesNothing) {
    WriteFile(root / "blocker", "not a folder");
    FileDataHandler h((root / "blocker" / "Save").string(), "save.json");
    EXPECT_FALSE(h.SaveData(Sample()));
    ASSERT_EQ(eng::Log::Lines().size(), 1u);
    EXPECT_EQ(eng::Log::Lines()[0].text.rfind("Error when trying to save data to " + h.FullPath() + "\n", 0),
              0u);
    EXPECT_EQ(ReadFile(root / "blocker"), "not a folder");

    // The save's own name taken by a folder: the temporary file is cleaned up.
    fs::create_directories(SavePath() / "inside");
    eng::Log::Clear();
    EXPECT_FALSE(Handler().SaveData(Sample()));
    EXPECT_TRUE(LogHasError("Error when trying to save data to "));
    EXPECT_FALSE(fs::exists(Handler().TempPath()));
}

TEST_F(SaveFile, LeftoverTemporaryFileDoesNotMatter) {
    Handler().SaveData(Sample());
    WriteFile(Handler().TempPath(), "{\"level\": 99, \"fo");  // a crash before the rename
    auto back = Handler().LoadData();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 37);
    EXPECT_TRUE(Handler().SaveData(GameData()));
    EXPECT_FALSE(fs::exists(Handler().TempPath()));
    EXPECT_EQ(Handler().LoadData()->level, 1);
}

// A child process saves in a loop, confirming each finished save through a pipe, and is
// killed with SIGKILL while it is saving, many times over. Wherever the kill lands, the file on
// disk must load cleanly as one whole record the child wrote, and never one older than the
// last save the child confirmed: the confirmed one or the one it was writing. The rounds are
// counted by confirmations, not by the clock, so a slow or busy machine changes where the
// kills land but not the verdict.
TEST_F(SaveFile, KilledWhileSavingLeavesTheOldOrTheNewRecord) {
    auto recordFor = [](std::int32_t k) {
        GameData d;
        d.level = k;
        d.food = k * 7;
        d.maxScore = k * 3;
        d.interval = (k % 3 == 0) ? 1.8f : (k % 3 == 1) ? 2.5f : 3.5f;
        for (std::size_t i = 0; i < 20; ++i) {
            d.grows[i] = k + static_cast<std::int32_t>(i);
            d.times[i] = k;
            d.feeds[i] = 2 * k;
        }
        return d;
    };
    ASSERT_TRUE(Handler().SaveData(recordFor(1)));
    std::mt19937 rng(20261223);
    std::int32_t last = 1;
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        const std::int32_t from = last;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            FileDataHandler h(dir.string(), "save.json");
            for (std::int32_t k = from + 1;; ++k) {
                // A failed save is confirmed as its negative so that the parent stops at once.
                const std::int32_t note = h.SaveData(recordFor(k)) ? k : -k;
                if (::write(pipeFds[1], &note, sizeof note) != static_cast<ssize_t>(sizeof note)) ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        // Wait for a few whole saves, then let the next one run for a moment before the kill:
        // the moment decides which step of a save the kill interrupts.
        std::int32_t confirmed = from;
        const int wanted = std::uniform_int_distribution<int>(1, 3)(rng);
        auto readNote = [&](std::int32_t& note) {
            return ::read(pipeFds[0], &note, sizeof note) == static_cast<ssize_t>(sizeof note);
        };
        for (int i = 0; i < wanted; ++i) {
            std::int32_t note = 0;
            ASSERT_TRUE(readNote(note)) << "round " << round << ": the child stopped saving";
            ASSERT_GT(note, 0) << "round " << round << ": the child's save " << -note << " failed";
            confirmed = note;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Whatever the child confirmed before it died counts too.
        for (std::int32_t note = 0; readNote(note);) {
            ASSERT_GT(note, 0) << "round " << round << ": the child's save " << -note << " failed";
            confirmed = note;
        }
        ::close(pipeFds[0]);

        const std::string text = ReadFile(SavePath());
        auto r = GameDataJson::FromText(text);
        ASSERT_TRUE(r.record.has_value() && r.error.empty()) << "round " << round << ":\n" << text;
        const std::int32_t k = r.record->level;
        ASSERT_GE(k, confirmed) << "round " << round << ": a confirmed save was lost";
        ASSERT_LE(k, confirmed + 1) << "round " << round << ": a record the child never wrote";
        ExpectSameRecord(*r.record, recordFor(k));
        last = k;
    }
}

namespace {

// A rich player's save and its backup, as two saves in a row leave them.
GameData RichPlayer() {
    GameData d = Sample();
    d.level = 59;
    d.food = 987654;
    d.unlockedhome = 19;
    return d;
}

// Where the number after "key": stands in the text, with the space before it (a digit there
// makes a longer number that reads as cleanly).
std::pair<std::size_t, std::size_t> NumberSpan(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\"" + key + "\": ");
    const std::size_t from = at + key.size() + 4;
    return {from - 1, text.find_first_not_of("-0123456789", from)};
}

}  // namespace

// One damaged byte, anywhere in a rich player's save, never costs the player's level, food or
// homes: a save that does not read cleanly gives way to the backup, and the next save does not
// write the damage back. Only a digit changed inside that very number (or one put in the space
// before it) reads as a clean, different value; such a value is still within its range. The normal suite
// takes a sample of the bytes; CATS_SAVE_DAMAGE=full (script/test-extra) takes every byte and more
// replacement values.
TEST_F(SaveFile, OneDamagedByteNeverCostsTheLastGoodSave) {
    const GameData rich = RichPlayer();
    {
        FileDataHandler h = Handler();
        ASSERT_TRUE(h.SaveData(rich));
        ASSERT_TRUE(h.SaveData(rich));
    }
    const std::string good = ReadFile(SavePath());
    ASSERT_EQ(ReadFile(dir / "save.json.backup"), good);
    const bool full =
        std::getenv("CATS_SAVE_DAMAGE") && std::string(std::getenv("CATS_SAVE_DAMAGE")) == "full";
    const std::size_t stride = full ? 1 : 11;
    std::vector<unsigned char> (*values)(unsigned char) = [](unsigned char b) {
        return std::vector<unsigned char>{
            static_cast<unsigned char>(b ^ 0x01), static_cast<unsigned char>(b ^ 0x40), '9', 0x00, 0xff, '"'};
    };
    const struct {
        const char* key;
        std::int32_t GameData::*member;
    } kept[] = {
        {"level", &GameData::level}, {"food", &GameData::food}, {"unlockedhome", &GameData::unlockedhome}};
    int cases = 0;
    for (std::size_t i = 0; i < good.size(); i += stride) {
        std::vector<unsigned char> replacements = values(static_cast<unsigned char>(good[i]));
        if (!full) replacements = {replacements[i % replacements.size()]};
        for (unsigned char v : replacements) {
            if (v == static_cast<unsigned char>(good[i])) continue;
            std::string bad = good;
            bad[i] = static_cast<char>(v);
            fs::remove_all(dir);
            WriteFile(SavePath(), bad);
            WriteFile(dir / "save.json.backup", good);
            std::optional<GameData> first, again;
            {
                FileDataHandler h = Handler();
                first = h.LoadData();
                ASSERT_TRUE(first) << "byte " << i;
                ASSERT_TRUE(h.SaveData(*first)) << "byte " << i;
            }
            again = Handler().LoadData();
            ASSERT_TRUE(again) << "byte " << i;
            for (const auto& k : kept) {
                auto [from, to] = NumberSpan(good, k.key);
                if (i >= from && i < to) continue;  // the value itself was changed
                EXPECT_EQ((*first).*k.member, rich.*k.member) << k.key << ", byte " << i << " = " << int(v);
                EXPECT_EQ((*again).*k.member, rich.*k.member) << k.key << " after a save, byte " << i;
            }
            ++cases;
        }
    }
    EXPECT_GT(cases, full ? 5000 : 100);
}
