// Every phone shape from 9:21 to 3:4, with and without a notch, and a phone held sideways:
// the controls of the level, its result panel, the title and the home scene lie inside the
// screen's safe area and answer a finger there, in the real scenes on the headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/DevScenes/SandboxDropper.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"
#include "scenes/FrontEndKit.h"
#include "scenes/Lab.h"
#include "tests/scenarios/FrontEndFixture.h"
#include "tests/scenarios/PlayFixture.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
    eng::SafeInsets insets;
};

// Pixel sizes at a device ratio of 1; what matters is the shape and the insets.
const Shape kShapes[] = {
    {"360x640 small phone", 360, 640, {}},
    {"390x664 phone with browser bars", 390, 664, {}},
    {"412x839", 412, 839, {}},
    {"390x844 notched, installed", 390, 844, {47, 34, 0, 0}},
    {"430x932", 430, 932, {}},
    {"360x840 9:21", 360, 840, {}},
    {"820x1180 tablet", 820, 1180, {24, 20, 0, 0}},
    {"844x390 sideways, pillarboxed", 844, 390, {0, 21, 47, 47}},
};

eng::HeadlessHost::Options On(const Shape& s) {
    eng::HeadlessHost::Options o;
    o.screenWidth = s.width;
    o.screenHeight = s.height;
    o.safeArea = s.insets;
    return o;
}

// A host on the shape with the scene loaded and run for a while.
std::unique_ptr<eng::HeadlessHost> Opened(const std::string& scene, const Shape& s, double seconds) {
    auto host = std::make_unique<eng::HeadlessHost>(On(s));
    host->LoadScene(scene);
    host->RunSeconds(seconds);
    return host;
}

// A world rectangle (centre, size) in screen pixels through the main camera.
eng::ScreenRect OnScreen(eng::Vector2 c, eng::Vector2 size) {
    const eng::Camera* cam = eng::Camera::main();
    const eng::Vector3 lo = cam->WorldToScreenPoint({c.x - size.x / 2, c.y - size.y / 2, 0});
    const eng::Vector3 hi = cam->WorldToScreenPoint({c.x + size.x / 2, c.y + size.y / 2, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

::testing::AssertionResult Inside(const std::string& what, const eng::ScreenRect& r,
                                  const eng::ScreenRect& safe) {
    const float e = 0.5f;  // half a pixel of rounding
    if (r.x >= safe.x - e && r.y >= safe.y - e && r.right() <= safe.right() + e && r.top() <= safe.top() + e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at x " << r.x << ".." << r.right() << ", y " << r.y
                                         << ".." << r.top() << " leaves the safe area x " << safe.x << ".."
                                         << safe.right() << ", y " << safe.y << ".." << safe.top();
}

eng::Vector2 Centre(const eng::ScreenRect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

namespace play_test {

class PlayLayout : public PlayScene, public ::testing::WithParamInterface<Shape> {
protected:
    void StartOn(const Shape& s, int paper = 0) {
        GameData d;
        d.level = 1;
        d.paper = paper;
        ASSERT_TRUE(
            FileDataHandler((root / "Save").string(), DataPersistenceManager::kGameFileName).SaveData(d));
        host = std::make_unique<eng::HeadlessHost>(On(s));
        host->LoadScene("Play");
        host->Step();
        lc = eng::Ref<LevelControl>(host->world().FindObjectOfType<LevelControl>());
        ASSERT_TRUE(lc);
    }
    // The drawn rectangle of the named object's picture.
    eng::ScreenRect Drawn(const std::string& name) {
        eng::GameObject* g = Find(name);
        EXPECT_NE(g, nullptr) << name;
        if (!g) return {};
        auto* sr = g->GetComponent<eng::SpriteRenderer>();
        const eng::Vector3 p = g->transform().position();
        const eng::Vector3 k = g->transform().lossyScale();
        return OnScreen({p.x, p.y},
                        sr ? eng::Vector2{sr->size.x * k.x, sr->size.y * k.y} : eng::Vector2{0, 0});
    }
    void Tap(eng::Vector2 screen) {
        host->TouchDownScreen(0, screen);
        host->Step();
        host->TouchUpScreen(0, screen);
        host->Step();
    }
};

TEST_P(PlayLayout, TheTopRowLanesPlankAndResultPanelShowInsideTheSafeAreaAndTakeTaps) {
    const Shape& s = GetParam();
    StartOn(s);
    Seconds(0.5);
    const eng::ScreenRect safe = eng::Screen::SafeRect();
    for (const char* name : {"BackButton", "PauseButton", "SpeedButton", "PreviewBox0", "PreviewBox1",
                             "PreviewBox2", "LaneMark0", "LaneMark2"})
        EXPECT_TRUE(Inside(name, Drawn(name), safe)) << s.name;
    // The bar and the fail band run the design's full width: a phone narrower than the design
    // cuts their ends (the camera fit keeps the design height there), never their height.
    for (const char* name : {"TopBar", "FailZoneMark"}) {
        eng::ScreenRect r = Drawn(name);
        r.x = safe.x;
        r.w = safe.w;
        EXPECT_TRUE(Inside(name, r, safe)) << s.name;
    }
    // The heading and the score sit on the bar's row; the touch zone under the plank shows.
    for (const char* name : {"LevelText", "ScoreText", "AimText"}) {
        const eng::Vector3 p = Find(name)->transform().position();
        EXPECT_TRUE(Inside(name, OnScreen({p.x, p.y}, {1, 0.9f}), safe)) << s.name;
    }
    EXPECT_TRUE(Inside("the touch zone", OnScreen({0, -0.75f}, {10.8f, 1.5f}), safe)) << s.name;
    // The wallpaper covers the whole view, under the insets too.
    const eng::ScreenRect screen{0, 0, static_cast<float>(eng::Screen::width()),
                                 static_cast<float>(eng::Screen::height())};
    EXPECT_TRUE(Inside("the screen", screen, Drawn("Wallpaper"))) << s.name;

    // The pause button answers a finger at its centre, and again (after its touch lock) to go on.
    Tap(Centre(Drawn("PauseButton")));
    EXPECT_EQ(eng::Time::timeScale(), 0) << s.name;
    Seconds(1);
    Tap(Centre(Drawn("PauseButton")));
    EXPECT_EQ(eng::Time::timeScale(), 1) << s.name;

    // A pass: the whole panel shows, and its button takes the finger.
    for (int i = 0; i < 3; ++i) EventHandler::CallCancel(0);
    ASSERT_TRUE(host->RunUntil([&] { return lc->semi->activeSelf(); }, 10)) << s.name;
    Seconds(1.6);
    EXPECT_TRUE(Inside("the result panel", Drawn("ResultPanel"), safe)) << s.name;
    EXPECT_TRUE(Inside("NextButton", Drawn("NextButton"), safe)) << s.name;
    Tap(Centre(Drawn("NextButton")));
    Seconds(0.1);
    EXPECT_FALSE(lc->semi->activeSelf()) << s.name;
    EXPECT_EQ(Text(lc->levelText), "第2关") << s.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayLayout, ::testing::ValuesIn(kShapes));

// Sideways: the game in a 3:4 frame in the middle, the sides in the chosen wallpaper's colour.
TEST_F(PlayLayout, SidewaysTheFrameIsCentredAndTheSidesTakeTheWallpapersColour) {
    StartOn(kShapes[std::size(kShapes) - 1], 4);
    EXPECT_EQ(eng::Screen::width(), 292);
    EXPECT_EQ(eng::Screen::frameLeft(), (844 - 292) / 2);
    EXPECT_EQ(eng::Camera::main()->backgroundColor, game::kPaperSides[4]);
}

// The developer scenes frame their fields as the level does: the sandbox (the level's field)
// shows where its cats drop in, its plank and the finger's zone under it; the lab shows its
// floor whole with a heap three cats high on it. Both fields run the design's full width,
// which a phone narrower than the design cuts at the sides.
class DevLayout : public PlayScene, public ::testing::WithParamInterface<Shape> {
protected:
    void Open(const std::string& scene, const Shape& s) { host = Opened(scene, s, 0.2); }
    // A world rectangle's height inside the safe area, its width cut to the screen's.
    static ::testing::AssertionResult RowInside(const std::string& what, eng::Vector2 c, eng::Vector2 size) {
        const eng::ScreenRect safe = eng::Screen::SafeRect();
        eng::ScreenRect r = OnScreen(c, size);
        r.x = std::max(r.x, safe.x);
        r.w = std::min(r.right(), safe.right()) - r.x;
        return Inside(what, r, safe);
    }
};

TEST_P(DevLayout, TheSandboxShowsItsDropsPlankAndTouchZone) {
    const Shape& s = GetParam();
    Open("Sandbox", s);
    const auto* dropper = host->world().FindObjectOfType<SandboxDropper>();
    ASSERT_TRUE(dropper);
    EXPECT_TRUE(RowInside("a cat dropping in", {0, dropper->height}, {1.6f, 1.6f})) << s.name;
    EXPECT_TRUE(RowInside("the plank", {0, 0}, {9, 2})) << s.name;
    EXPECT_TRUE(RowInside("the touch zone", {0, -0.75f}, {10.8f, 1.5f})) << s.name;
}

TEST_P(DevLayout, TheLabShowsItsFloorAndAHeapOnIt) {
    const Shape& s = GetParam();
    Open("Lab", s);
    const float floorThickness = 0.6f;
    EXPECT_TRUE(RowInside("the floor", {0, game::kLabFloorTop - floorThickness / 2}, {12.4f, floorThickness}))
        << s.name;
    EXPECT_TRUE(RowInside("a heap three cats high", {0, game::kLabFloorTop + 2.4f}, {12.4f, 4.8f})) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, DevLayout, ::testing::ValuesIn(kShapes));

}  // namespace play_test

namespace frontend_test {

class FrontLayout : public FrontEnd, public ::testing::WithParamInterface<Shape> {
protected:
    void Open(const std::string& scene, const Shape& s) { host = Opened(scene, s, 0.5); }
    eng::ScreenRect Rect(const std::string& name) {
        eng::GameObject* g = host->world().Find(name);
        EXPECT_NE(g, nullptr) << name;
        auto* r = g ? g->GetComponent<eng::UIRect>() : nullptr;
        if (!r) return {};
        const eng::Vector2 c = r->ScreenCenter(), z = r->ScreenSize();
        return {c.x - z.x / 2, c.y - z.y / 2, z.x, z.y};
    }
    void Tap(eng::Vector2 screen) {
        host->TouchDownScreen(0, screen);
        host->Step();
        host->TouchUpScreen(0, screen);
        host->Step();
    }
    // Every button the scene shows lies inside the safe area.
    void ExpectButtonsInside(const Shape& s) {
        const eng::ScreenRect safe = eng::Screen::SafeRect();
        for (auto* b : host->world().FindObjectsOfType<eng::UIButton>()) {
            if (!b->gameObject().activeInHierarchy()) continue;
            EXPECT_TRUE(Inside(b->gameObject().name(), Rect(b->gameObject().name()), safe)) << s.name;
        }
    }
};

TEST_P(FrontLayout, TitleButtonsFitAndTheirWordsTakeTheTap) {
    const Shape& s = GetParam();
    Open("Start", s);
    ExpectButtonsInside(s);
    EXPECT_TRUE(Inside("PlayButtonPlate", Rect("PlayButtonPlate"), eng::Screen::SafeRect())) << s.name;
    // The cover cat's place on the canvas and in the world agree on every shape.
    const eng::Vector3 world = eng::Camera::main()->WorldToScreenPoint({1.95f, -3.86f, 0});
    const eng::Vector2 canvas = Centre(Rect("CoverHint"));
    EXPECT_NEAR(world.x, canvas.x, 1.0) << s.name;
    EXPECT_NEAR(world.y, canvas.y, 1.0) << s.name;
    Tap(Centre(Rect("PlayButtonLabel")));  // the word under the icon
    host->RunSeconds(0.2);
    EXPECT_NE(host->world().Find("LevelControl"), nullptr) << s.name;
}

TEST_P(FrontLayout, HomeTabsAndTheirWordsFitAndOpenTheirPanels) {
    const Shape& s = GetParam();
    Open("Home", s);
    ExpectButtonsInside(s);
    const eng::ScreenRect safe = eng::Screen::SafeRect();
    for (const char* tab : {"TabHomeLabel", "TabCopyrightLabel"})
        EXPECT_TRUE(Inside(tab, Rect(tab), safe)) << s.name;
    Tap(Centre(Rect("TabCopyrightLabel")));
    ASSERT_NE(host->world().Find("CopyrightPanel"), nullptr);
    EXPECT_TRUE(host->world().Find("CopyrightPanel")->activeInHierarchy()) << s.name;
    ExpectButtonsInside(s);
    // The name under a wallpaper's thumbnail opens its preview.
    Tap(Centre(Rect("TabPaperLabel")));
    host->RunSeconds(0.2);
    Tap(Centre(Rect("PaperThumbName0")));
    ASSERT_NE(host->world().Find("PaperPreview"), nullptr) << s.name;
    ExpectButtonsInside(s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrontLayout, ::testing::ValuesIn(kShapes));

}  // namespace frontend_test
