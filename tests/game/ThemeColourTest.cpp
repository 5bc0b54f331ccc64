// Theme colours in a scene of the headless host: a game state with a stored wallpaper, a
// background and the four label lists, each label starting in a colour of the scene's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/SceneControl/ColorControl.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"

namespace {

const eng::Color kLight{1, 1, 1, 1};
const eng::Color kDark{0.29f, 0.18f, 0.16f, 1};
const eng::Color kSceneOwn{0.5f, 0, 0.5f, 1};
const std::string kSceneBg = "ui/room_bg.svg";

std::string Paper(int i) {
    return "wallpapers/wallpaper" + std::to_string(i) + ".svg";
}

struct Theme {
    int paper;
    bool playLists = true;  // the scene fills playTop and playMid
};

void BuildScene(eng::World& w, const Theme& t) {
    w.CreateGameObject("GameManager").AddComponent<GameManager>().paper = t.paper;
    auto& bg = w.CreateGameObject("Background");
    bg.AddComponent<eng::SpriteRenderer>().sprite = kSceneBg;
    auto& cc = w.CreateGameObject("ColorControl").AddComponent<ColorControl>();
    cc.color = {kLight, kDark};
    for (int i = 0; i < 6; ++i) cc.papers.push_back(Paper(i));
    cc.bg = &bg;
    for (int i = 0; i < 2; ++i) {
        auto& s = w.CreateGameObject("start" + std::to_string(i)).AddComponent<eng::UIText>();
        s.color = kSceneOwn;
        cc.start.push_back(&s);
        auto& h = w.CreateGameObject("home" + std::to_string(i)).AddComponent<eng::UIText>();
        h.color = kSceneOwn;
        cc.home.push_back(&h);
        auto& top = w.CreateGameObject("top" + std::to_string(i)).AddComponent<eng::TextLabel>();
        top.color = kSceneOwn;
        auto& mid = w.CreateGameObject("mid" + std::to_string(i)).AddComponent<eng::TextLabel>();
        mid.color = kSceneOwn;
        if (t.playLists) {
            cc.playTop.push_back(&top);
            cc.playMid.push_back(&mid);
        }
    }
}

// The colours of the lists start, home, playTop, playMid after the scene started.
struct Seen {
    std::string bg;
    std::vector<eng::Color> lists;
};

Seen Look(eng::HeadlessHost& host) {
    Seen s;
    s.bg = host.world().Find("Background")->GetComponent<eng::SpriteRenderer>()->sprite;
    for (const char* list : {"start", "home"})
        for (int i = 0; i < 2; ++i) {
            auto c = host.world().Find(list + std::to_string(i))->GetComponent<eng::UIText>()->color;
            if (i == 0) s.lists.push_back(c);
            EXPECT_EQ(c, s.lists.back()) << list << " labels disagree";
        }
    for (const char* list : {"top", "mid"})
        for (int i = 0; i < 2; ++i) {
            auto c = host.world().Find(list + std::to_string(i))->GetComponent<eng::TextLabel>()->color;
            if (i == 0) s.lists.push_back(c);
            EXPECT_EQ(c, s.lists.back()) << list << " labels disagree";
        }
    return s;
}

Seen StartScene(eng::HeadlessHost& host, const Theme& t) {
    eng::SceneManager::Register("ThemeScene", [t](eng::World& w) { BuildScene(w, t); });
    host.LoadScene("ThemeScene");
    host.Step();
    return Look(host);
}

TEST(ThemeColour, TheStoredWallpaperSetsTheBackgroundAndTheLetterColours) {
    struct Case {
        Theme theme;
        std::string bg;
        std::vector<eng::Color> lists;  // start, home, playTop, playMid
    };
    const std::vector<Case> cases{
        {{0}, Paper(0), {kLight, kDark, kDark, kDark}},
        {{1}, Paper(1), {kLight, kDark, kDark, kDark}},
        {{2}, Paper(2), {kDark, kDark, kDark, kDark}},
        {{3}, Paper(3), {kDark, kDark, kDark, kDark}},
        {{4}, Paper(4), {kLight, kLight, kLight, kLight}},
        {{5}, Paper(5), {kDark, kDark, kDark, kDark}},
        // Out of range: the scene keeps its own look.
        {{6}, kSceneBg, {kSceneOwn, kSceneOwn, kSceneOwn, kSceneOwn}},
        {{-1}, kSceneBg, {kSceneOwn, kSceneOwn, kSceneOwn, kSceneOwn}},
        // A scene without play labels changes only its other lists.
        {{4, false}, Paper(4), {kLight, kLight, kSceneOwn, kSceneOwn}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "paper " << c.theme.paper << (c.theme.playLists ? "" : ", no play lists"));
        eng::HeadlessHost host;
        const Seen s = StartScene(host, c.theme);
        EXPECT_EQ(s.bg, c.bg);
        EXPECT_EQ(s.lists, c.lists);
    }
}

// Choosing a wallpaper later (the home scene, a level pass) applies it at once; a number out
// of range leaves the current theme as it is.
TEST(ThemeColour, ChoosingAWallpaperInPlayAppliesIt) {
    eng::HeadlessHost host;
    StartScene(host, {0});
    auto* cc = host.world().FindObjectOfType<ColorControl>();
    ASSERT_NE(cc, nullptr);
    cc->SetPaperAndColor(4);
    Seen s = Look(host);
    EXPECT_EQ(s.bg, Paper(4));
    EXPECT_EQ(s.lists, std::vector<eng::Color>(4, kLight));
    cc->SetPaperAndColor(9);
    s = Look(host);
    EXPECT_EQ(s.bg, Paper(4));
    EXPECT_EQ(s.lists, std::vector<eng::Color>(4, kLight));
}

}  // namespace
