// A word that names a button (the label under an icon) is part of that button's target: a
// press on the word, or a press on the icon released on the word, clicks it. A word outside
// any button takes nothing from what lies under it. And the canvas keeps clear of the insets.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/UI.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

struct Clicks {
    int icon = 0, under = 0;
};

// A 200 x 200 button with its word below it, a loose word over a second button, on a canvas.
void Build(eng::World& w, Clicks& clicks) {
    auto& canvas = w.CreateGameObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    auto rect = [&](eng::GameObject& parent, const char* name, eng::Vector2 at,
                    eng::Vector2 size) -> eng::GameObject& {
        auto& g = w.CreateGameObject(name, &parent.transform());
        auto& r = g.AddComponent<eng::UIRect>();
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return g;
    };
    auto& icon = rect(canvas, "Icon", {0, 300}, {200, 200});
    icon.AddComponent<eng::UIButton>().AddListener([&clicks] { ++clicks.icon; });
    auto& word = rect(icon, "Word", {0, -150}, {240, 70});
    word.AddComponent<eng::UIText>().raycastTarget = true;
    auto& under = rect(canvas, "Under", {0, -300}, {400, 200});
    under.AddComponent<eng::UIButton>().AddListener([&clicks] { ++clicks.under; });
    auto& loose = rect(canvas, "Loose", {0, -300}, {300, 70});
    loose.AddComponent<eng::UIText>().raycastTarget = true;
}

eng::Vector2 At(eng::World& w, const char* name) {
    return w.Find(name)->GetComponent<eng::UIRect>()->ScreenCenter();
}

TEST(UIButtonWord, TheWordUnderAnIconTakesItsTapsAndALooseWordBlocksNothing) {
    Clicks clicks;
    Scene scene([&clicks](eng::World& w) { Build(w, clicks); });
    auto& host = *scene.host;
    auto tap = [&](eng::Vector2 down, eng::Vector2 up) {
        host.TouchDownScreen(0, down);
        host.Step();
        host.TouchUpScreen(0, up);
        host.Step();
    };
    const struct {
        const char *down, *up;
        int icon, under;
    } cases[] = {
        {"Word", "Word", 1, 0},    // a tap on the word
        {"Icon", "Word", 1, 0},    // pressed on the icon, let go on its word
        {"Word", "Under", 0, 0},   // slid off onto another button: nothing
        {"Loose", "Loose", 0, 1},  // a word of no button: the button under it
    };
    for (const auto& c : cases) {
        clicks = {};
        tap(At(scene.world(), c.down), At(scene.world(), c.up));
        EXPECT_EQ(clicks.icon, c.icon) << c.down << " to " << c.up;
        EXPECT_EQ(clicks.under, c.under) << c.down << " to " << c.up;
    }
}

TEST(UIButtonWord, TheCanvasFitsInsideTheSafeAreaAndAWideScreenDrawsInAPortraitFrame) {
    const struct {
        int w, h;
        eng::SafeInsets insets;
        float frameWidth, left, scale, centreY;
    } cases[] = {
        {1260, 2844, {}, 1260, 0, 1, 1422},
        {1260, 2844, {144, 100, 0, 0}, 1260, 0, 2600.0f / 2844, 100 + 1300},  // a notch and a bar
        {2400, 1080, {0, 63, 141, 141}, 810, 795, (1080 - 63) / 2844.0f, 63 + (1080 - 63) / 2.0f},
    };
    for (const auto& c : cases) {
        eng::Screen::SetSize(c.w, c.h);
        eng::Screen::SetSafeArea(c.insets);
        eng::World w;
        auto& canvas = w.CreateGameObject("Canvas").AddComponent<eng::Canvas>();
        EXPECT_EQ(eng::Screen::width(), c.frameWidth) << c.w << "x" << c.h;
        EXPECT_EQ(eng::Screen::frameLeft(), c.left) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas.ScreenCenter().y, c.centreY, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas.ScreenCenter().x, c.frameWidth / 2, 1e-3) << c.w << "x" << c.h;
    }
    eng::Screen::SetSize(1080, 2400);
    eng::Screen::SetSafeArea({});
}

}  // namespace
}  // namespace enginetest
