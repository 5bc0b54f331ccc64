// The tilting player (Scripts/Bots) on the real Play scene: it tilts the plank so that the cat
// in the air lands towards a resting cat of its own kind, levels it otherwise, and tips the
// heap's top off when it reaches up towards the fail zone. Level 1 must be passable by tilting.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Scripts/Bots/Player.h"
#include "tools/Trial.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "engine/platform/Application.h"
#include "scenes/Play.h"
#include "tests/scenarios/PlayFixture.h"

namespace play_test {
namespace {

// The game's own tilting player, fed the field each frame as a finger would be.
class TiltingPlayer {
public:
    explicit TiltingPlayer(eng::HeadlessHost& h) : host_(h), bot_(Player::Make("tilt")) {}
    void Act(LevelControl& lc) {
        fingers_.clear();
        bot_->Act(FieldView::Read(lc), fingers_);
        ApplyFingers(host_, fingers_);
    }

private:
    eng::HeadlessHost& host_;
    std::unique_ptr<Player> bot_;
    std::vector<FingerAction> fingers_;
};

class PlayBot : public PlayScene {
protected:
    double lastSeconds = 0;
    bool Run(uint64_t seed, bool tilt, double seconds, int level = 1) {
        Start([level](GameData& d) { d.level = level; }, seed);
        TiltingPlayer bot(*host);
        bool passed = false, failed = false;
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames && !passed && !failed; ++f) {
            if (tilt) bot.Act(*lc);
            host->Step();
            passed = Events("pass") > 0;
            failed = Events("fail") > 0;
        }
        lastSeconds = host->hostTime();
        if (std::getenv("CATS_BOT_LOG"))
            std::printf("seed %llu tilt %d: %s after %.1f s, %d matches\n",
                        static_cast<unsigned long long>(seed), tilt,
                        passed   ? "pass"
                        : failed ? "fail"
                                 : "timeout",
                        host->hostTime(), Events("Cancel"));
        host->Quit();
        host.reset();
        traces.clear();
        return passed;
    }
};

TEST_F(PlayBot, TiltingPassesLevelOneInMostSeeds) {
    int tilted = 0, idle = 0;
    double tiltedTime = 0, idleTime = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        tilted += Run(seed, true, 240);
        tiltedTime += lastSeconds;
        idle += Run(seed, false, 240);
        idleTime += lastSeconds;
    }
    std::printf(
        "level 1 passed in %d of 20 seeds by the tilting player (%.0f s on average), %d of 20 untouched "
        "(%.0f s)\n",
        tilted, tiltedTime / 20, idle, idleTime / 20);
    EXPECT_GE(tilted, 14);
}

TEST_F(PlayBot, TheSameSeedAndScriptPlayTheSameRun) {
    auto run = [&] {
        Start({}, 7);
        TiltingPlayer bot(*host);
        for (int f = 0; f < 60 * 40; ++f) {
            bot.Act(*lc);
            host->Step();
        }
        std::string all;
        bool started = false;  // from this run's scene on; a host torn down earlier may still report
        for (auto& t : traces) {
            started = started || t["ev"] == "scene";
            if (started) all += t.dump() + "\n";
        }
        host->Quit();
        host.reset();
        traces.clear();
        return all;
    };
    const std::string a = run();
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, run());
}

// A phone buzzes with the game: briefly at each match, longer at the pass or the fail, and
// never with the sound switched off. The screen is held on while the level is played and let
// go when the result panel waits for the player.
TEST_F(PlayBot, BuzzesGoWithTheSoundAndTheScreenStaysOnOnlyInPlay) {
    struct Case {
        const char* name;
        bool soundOn, tilt;
        const char* end;
    };
    const Case cases[] = {{"sound on, played", true, true, "pass"},
                          {"sound off, played", false, true, "pass"},
                          {"sound on, left alone", true, false, "fail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> buzzes;
        eng::Application::SetVibrateHook([&](int ms) { buzzes.push_back(ms); });
        Start([&](GameData& d) { d.soundOn = c.soundOn; }, 1);
        EXPECT_TRUE(eng::Application::keepScreenOn());
        TiltingPlayer bot(*host);
        for (int f = 0; f < 240 * 60 && Events(c.end) == 0; ++f) {
            if (c.tilt) bot.Act(*lc);
            host->Step();
        }
        ASSERT_EQ(Events(c.end), 1);
        Seconds(3);  // the field clears, the result panel opens
        EXPECT_FALSE(eng::Application::keepScreenOn());
        // Every match buzzes briefly and the end once, longer, in the order they happened.
        int matches = 0;
        std::vector<int> want;
        for (auto& t : traces) {
            const bool match = t["ev"] == "Cancel" && t["i"] >= 0 && t["i"] <= 3;
            matches += match;
            if (c.soundOn && match) want.push_back(SoundManager::kBuzzMatch);
            if (c.soundOn && t["ev"] == c.end) want.push_back(SoundManager::kBuzzEnd);
        }
        EXPECT_EQ(buzzes, want) << matches << " matches";
        if (c.tilt) {
            EXPECT_GE(matches, 3);
        }
        eng::Application::SetVibrateHook(nullptr);
        host->Quit();
        host.reset();
        traces.clear();
    }
}

}  // namespace
}  // namespace play_test
