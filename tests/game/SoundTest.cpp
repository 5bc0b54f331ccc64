// The effect queue and the theme music in the headless host, heard through the trace: every
// clip an audio source starts writes {"ev":"clip","name":...} with the game and host times.
// The effect clips are silent clips of known lengths, so that the timing can be checked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/MusicAndSound/SoundBank.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Trace.h"
#include "scenes/Sounds.h"

namespace {

struct Heard {
    std::string name;
    double rt;  // host time
};

struct Settings {
    int paper = 0;
    bool musicOn = true;
    bool soundOn = true;
};

// A scene with the game state and both managers, as every scene carries them for a direct
// start. The effects are silent clips: miao 0.5 s, miao2 0.8 s, wave 0.3 s, win 1.5 s.
void BuildAudioScene(eng::World& w, const Settings& s) {
    auto& gm = w.CreateGameObject("GameManager").AddComponent<GameManager>();
    gm.paper = s.paper;
    gm.musicOn = s.musicOn;
    gm.soundOn = s.soundOn;
    auto& so = w.CreateGameObject("SoundManager");
    so.AddComponent<eng::AudioSource>();
    auto& sm = so.AddComponent<SoundManager>();
    sm.miao = eng::AudioClips::Silent("miao", 0.5f);
    sm.miao2 = eng::AudioClips::Silent("miao2", 0.8f);
    sm.wave = eng::AudioClips::Silent("wave", 0.3f);
    sm.sun = eng::AudioClips::Silent("sun", 0.4f);
    sm.ice = eng::AudioClips::Silent("ice", 0.4f);
    sm.fire = eng::AudioClips::Silent("fire", 0.4f);
    sm.magn = eng::AudioClips::Silent("magn", 0.4f);
    sm.win = eng::AudioClips::Silent("win", 1.5f);
    auto& mo = w.CreateGameObject("MusicManager");
    mo.AddComponent<eng::AudioSource>().loop = true;
    auto& mm = mo.AddComponent<MusicManager>();
    for (int i = 0; i < 6; ++i) mm.themes.push_back(eng::AudioClips::Silent("theme" + std::to_string(i), 20));
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Trace::SetSink([this](const std::string& line) {
            auto j = nlohmann::json::parse(line);
            if (j["ev"] == "clip") heard.push_back({j["name"], j["rt"]});
        });
    }
    void TearDown() override {
        eng::Trace::SetSink({});
        eng::Time::SetTimeScale(1);
    }
    void Start(const Settings& s = {}) {
        eng::SceneManager::Register("AudioScene", [s](eng::World& w) { BuildAudioScene(w, s); });
        host.LoadScene("AudioScene");
        host.Step();
        sound = host.world().FindObjectOfType<SoundManager>();
        music = host.world().FindObjectOfType<MusicManager>();
        heard.clear();
    }
    // The effect clips heard, with their start times relative to t0.
    std::vector<std::pair<std::string, double>> Effects(double t0) const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& h : heard)
            if (h.name.rfind("theme", 0) != 0) out.emplace_back(h.name, h.rt - t0);
        return out;
    }
    static void ExpectTimes(const std::vector<std::pair<std::string, double>>& got,
                            const std::vector<std::pair<std::string, double>>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, want[i].first) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 0.04) << got[i].first;  // within two frames
        }
    }

    eng::HeadlessHost host;
    std::vector<Heard> heard;
    SoundManager* sound = nullptr;  // valid for the current scene only
    MusicManager* music = nullptr;
};

TEST_F(Sound, RequestsInOneFramePlayInOrderEachToItsEnd) {
    Start();
    const double t0 = host.hostTime();
    sound->PlayMiao();
    sound->PlayMiao2();
    sound->PlayWave();
    EXPECT_EQ(sound->playing, 3);
    host.RunSeconds(2.0);
    ExpectTimes(Effects(t0), {{"miao", 0}, {"miao2", 0.5}, {"wave", 1.3}});
    EXPECT_EQ(sound->playing, 0);
    EXPECT_TRUE(sound->audioQueue.empty());
}

// The win jingle cuts the current clip at once and throws the rest away; while it plays alone
// every request is lost; after it has ended requests play again.
TEST_F(Sound, TheWinJingleClearsTheQueueAndCannotBeInterrupted) {
    Start();
    const double t0 = host.hostTime();
    sound->PlayMiao();
    sound->PlayMiao2();
    sound->PlayWave();
    host.RunSeconds(0.2);
    auto* src = sound->audioSource.Get();
    ASSERT_NE(src, nullptr);
    sound->PlayWin();
    EXPECT_EQ(src->clip, sound->win);
    EXPECT_EQ(sound->playing, 1);
    sound->PlayMiao();
    host.RunSeconds(1.0);
    sound->PlaySun();
    EXPECT_EQ(sound->playing, 1) << "a request during the jingle was queued";
    host.RunSeconds(0.6);  // the jingle has ended
    sound->PlayIce();
    host.RunSeconds(0.6);
    ExpectTimes(Effects(t0), {{"miao", 0}, {"win", 0.2}, {"ice", 1.8}});
}

// A pause (time scale 0) holds the queue: the clip started before it runs out in real time,
// but the next one starts only after play resumes, when the rest of the wait has passed.
TEST_F(Sound, APauseHoldsTheQueueAndResumingGoesOnWithTheNextClip) {
    Start();
    const double t0 = host.hostTime();
    sound->PlayMiao();
    sound->PlayWave();
    host.RunSeconds(0.2);
    eng::Time::SetTimeScale(0);
    host.RunSeconds(3.0);
    ExpectTimes(Effects(t0), {{"miao", 0}});
    eng::Time::SetTimeScale(1);
    host.RunSeconds(1.0);
    ExpectTimes(Effects(t0), {{"miao", 0}, {"wave", 3.5}});
}

// Sound off at start mutes the source, and the requests still run through the queue.
TEST_F(Sound, WithSoundOffTheQueueRunsSilently) {
    Start({0, true, false});
    ASSERT_NE(sound->audioSource.Get(), nullptr);
    EXPECT_TRUE(sound->audioSource->mute());
    const double t0 = host.hostTime();
    sound->PlayMagn();
    sound->PlayFire();
    host.RunSeconds(1.0);
    ExpectTimes(Effects(t0), {{"magn", 0}, {"fire", 0.4}});
}

// The theme of the stored wallpaper: entry paper - 1, wallpaper 0 sharing entry 0. Music off
// stops and mutes the source.
TEST_F(Sound, TheThemeFollowsTheStoredWallpaper) {
    struct Case {
        Settings settings;
        const char* theme;  // nullptr: no music
    };
    for (Case c : {Case{{0}, "theme0"}, Case{{1}, "theme0"}, Case{{4}, "theme3"}, Case{{6}, "theme5"},
                   Case{{3, false}, nullptr}}) {
        SCOPED_TRACE(testing::Message()
                     << "paper " << c.settings.paper << (c.settings.musicOn ? "" : ", music off"));
        eng::HeadlessHost fresh;
        eng::SceneManager::Register("AudioScene", [s = c.settings](eng::World& w) { BuildAudioScene(w, s); });
        fresh.LoadScene("AudioScene");
        fresh.Step();
        auto* mm = fresh.world().FindObjectOfType<MusicManager>();
        ASSERT_NE(mm, nullptr);
        auto* src = mm->audioSource.Get();
        ASSERT_NE(src, nullptr);
        if (c.theme) {
            ASSERT_NE(src->clip, nullptr);
            EXPECT_EQ(src->clip->name, c.theme);
            EXPECT_TRUE(src->isPlaying());
            EXPECT_FALSE(src->mute());
        } else {
            EXPECT_FALSE(src->isPlaying());
            EXPECT_TRUE(src->mute());
        }
    }
}

// Switching themes: the theme already playing goes on undisturbed, another starts afresh.
TEST_F(Sound, PlayingTheCurrentThemeAgainDoesNotRestartIt) {
    Start({2});
    auto* src = music->audioSource.Get();
    host.RunSeconds(1.0);
    music->PlayThemeMusic(1);
    EXPECT_NEAR(src->time(), 1.0, 0.05);
    music->PlayThemeMusic(4);
    EXPECT_EQ(src->clip->name, "theme4");
    EXPECT_NEAR(src->time(), 0.0, 0.02);
    music->PlayThemeMusic(6);  // no such entry: nothing changes
    EXPECT_EQ(src->clip->name, "theme4");
    std::vector<std::string> themes;
    for (const auto& h : heard) themes.push_back(h.name);
    EXPECT_EQ(themes, std::vector<std::string>{"theme4"});
}

// Both managers live for the whole run: the next scene's own copies remove themselves, and a
// queue under way goes on across the scene change.
TEST_F(Sound, TheFirstManagersSurviveSceneChangesAndTheQueueCarriesOver) {
    Start();
    eng::Ref<SoundManager> first = sound;
    eng::Ref<MusicManager> firstMusic = music;
    const double t0 = host.hostTime();
    sound->PlayMiao();
    sound->PlayWave();
    eng::SceneManager::LoadScene("AudioScene");
    host.RunSeconds(1.0);
    EXPECT_EQ(host.world().FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(host.world().FindObjectsOfType<MusicManager>().size(), 1u);
    EXPECT_EQ(host.world().FindObjectOfType<SoundManager>(), first.Get());
    EXPECT_EQ(host.world().FindObjectOfType<MusicManager>(), firstMusic.Get());
    ExpectTimes(Effects(t0), {{"miao", 0}, {"wave", 0.5}});
}

// The game's own clips and tunes are registered by name for the scenes to set.
TEST(SoundClips, EveryClipAndTuneIsRegisteredByName) {
    game::RegisterSounds();
    eng::HeadlessHost host;
    eng::SceneManager::Register("AudioClipsScene", [](eng::World&) {
        game::AddSoundManager();
        game::AddMusicManager();
    });
    host.LoadScene("AudioClipsScene");
    auto* sm = host.world().FindObjectOfType<SoundManager>();
    auto* mm = host.world().FindObjectOfType<MusicManager>();
    ASSERT_TRUE(sm && mm);
    const std::vector<std::pair<const char*, eng::AudioClipPtr>> clips{
        {"miao", sm->miao}, {"miao2", sm->miao2}, {"wave", sm->wave}, {"sun", sm->sun},
        {"ice", sm->ice},   {"fire", sm->fire},   {"magn", sm->magn}, {"win", sm->win}};
    for (const auto& [name, clip] : clips) {
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length(), 0.1f) << name;
    }
    // The bank's every effect reaches the manager by its name, a field's or not.
    for (const std::string& name : SoundBank::EffectNames()) {
        const eng::AudioClipPtr clip = sm->ClipNamed(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
    }
    ASSERT_EQ(mm->themes.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(mm->themes[static_cast<size_t>(i)], nullptr) << i;
        EXPECT_EQ(mm->themes[static_cast<size_t>(i)]->name, "theme" + std::to_string(i));
    }
}

// A clip without a field of its own (a piece kind's new sound) is found in the manager's other
// clips; the eight fields by their names; an unknown name finds nothing.
TEST(SoundClips, ClipNamedFindsTheFieldsThenTheOtherClips) {
    SoundManager sm;
    sm.ice = eng::AudioClips::Silent("ice", 0.4f);
    sm.moreClips["zap"] = eng::AudioClips::Silent("zap", 0.3f);
    EXPECT_EQ(sm.ClipNamed("ice"), sm.ice);
    EXPECT_EQ(sm.ClipNamed("zap"), sm.moreClips["zap"]);
    EXPECT_EQ(sm.ClipNamed("fire"), nullptr);  // a field the scene left empty
    EXPECT_EQ(sm.ClipNamed("nothing"), nullptr);
}

}  // namespace
