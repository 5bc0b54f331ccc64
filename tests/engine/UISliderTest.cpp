// Sliders dragged by touches: the finger that took hold of a slider moves it and no other
// finger does; lifted, it lets go; a slider hidden or gone while held is left alone.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/UI.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

eng::UISlider& AddSlider(eng::World& w, eng::GameObject& canvas, const std::string& name, float y) {
    auto& g = w.CreateGameObject(name, &canvas.transform());
    auto& r = g.AddComponent<eng::UIRect>();
    r.anchoredPosition = {0, y};
    r.sizeDelta = {600, 80};
    auto& s = g.AddComponent<eng::UISlider>();
    s.minValue = 0;
    s.maxValue = 10;
    return s;
}

TEST(UISlider, OnlyTheFingerHoldingASliderDragsIt) {
    Scene scene([](eng::World& w) {
        auto& canvas = w.CreateGameObject("Canvas");
        canvas.AddComponent<eng::Canvas>();
        AddSlider(w, canvas, "Upper", 300);
        AddSlider(w, canvas, "Lower", -300);
    });
    auto& host = *scene.host;
    auto* upper = scene.world().Find("Upper")->GetComponent<eng::UISlider>();
    auto* lower = scene.world().Find("Lower")->GetComponent<eng::UISlider>();
    auto* rect = upper->GetComponent<eng::UIRect>();
    const eng::Vector2 c = rect->ScreenCenter(), size = rect->ScreenSize();
    const eng::Vector2 lowerCentre = lower->GetComponent<eng::UIRect>()->ScreenCenter();
    auto at = [&](float t) { return eng::Vector2{c.x - size.x * 0.5f + t * size.x, c.y}; };
    auto step = [&] { host.Step(); };

    host.TouchDownScreen(0, at(0.5f));
    step();
    EXPECT_NEAR(upper->value(), 5, 0.05f) << "taken hold of where it is touched";
    host.TouchDownScreen(1, lowerCentre);
    step();
    host.TouchMoveScreen(0, at(0.2f));
    host.TouchMoveScreen(1, {lowerCentre.x + size.x * 0.3f, lowerCentre.y});
    step();
    EXPECT_NEAR(upper->value(), 2, 0.05f) << "follows its finger";
    EXPECT_NEAR(lower->value(), 8, 0.05f) << "the other finger drags the other slider";
    host.TouchMoveScreen(0, at(-1.0f));
    step();
    EXPECT_EQ(upper->value(), 0) << "held at its end beyond it";

    // Lifted: the finger's next touch elsewhere does not drag it.
    host.TouchUpScreen(0, at(0));
    step();
    host.TouchDownScreen(0, {c.x, c.y + 5 * size.y});
    step();
    host.TouchMoveScreen(0, at(0.9f));
    step();
    EXPECT_EQ(upper->value(), 0) << "let go once lifted";

    // Hidden while held: left where it was, and held again once shown.
    host.TouchMoveScreen(1, {lowerCentre.x, lowerCentre.y});
    step();
    EXPECT_NEAR(lower->value(), 5, 0.05f);
    lower->gameObject().SetActive(false);
    host.TouchMoveScreen(1, {lowerCentre.x - size.x * 0.5f, lowerCentre.y});
    step();
    lower->gameObject().SetActive(true);
    EXPECT_NEAR(lower->value(), 5, 0.05f) << "a hidden slider is not dragged";
    host.TouchMoveScreen(1, {lowerCentre.x + size.x * 0.5f, lowerCentre.y});
    step();
    EXPECT_EQ(lower->value(), 10) << "shown again, still held";
    // Gone while held: the finger moves on without it.
    scene.world().Destroy(lower->gameObject());
    step();
    host.TouchMoveScreen(1, {lowerCentre.x, lowerCentre.y});
    step();
    host.TouchUpScreen(1, {lowerCentre.x, lowerCentre.y});
    step();
    EXPECT_EQ(scene.world().Find("Lower"), nullptr);
}

}  // namespace
}  // namespace enginetest
