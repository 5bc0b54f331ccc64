#pragma once
// The screen-space UI: a Canvas of design units (1260 x 2844 unless set), scaled to fit the
// screen's safe area and centred in it; rectangles placed relative to their parent rectangle's centre;
// images, texts, buttons and sliders. Hit testing lives here so that the headless host and every backend
// click the same way.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    Vector2 designSize{1260, 2844};
    int sortingOrder = 0;
    // Pixels per canvas unit on the current screen, and the canvas centre in screen pixels
    // (both from the screen's safe area).
    float ScaleFactor() const;
    Vector2 ScreenCenter() const;
    int DrawnList() const override { return kDrawnCanvas; }
};

class UIRect : public Component {
    ENGINE_COMPONENT(UIRect)
public:
    Vector2 anchoredPosition{};  // canvas units, from the parent rectangle's centre (y up)
    Vector2 sizeDelta{100, 100};  // canvas units
    void SetSize(Vector2 s) { sizeDelta = s; }
    // Centre and size in canvas units relative to the canvas centre, and in screen pixels.
    Vector2 CanvasCenter() const;
    Vector2 ScreenCenter() const;
    Vector2 ScreenSize() const;
    bool ContainsScreenPoint(Vector2 p) const;
    Canvas* canvas() const;
};

class UIImage : public Component {
    ENGINE_COMPONENT(UIImage)
public:
    std::string sprite;  // empty: a plain rectangle in color
    Color color = Color::white();
    bool raycastTarget = true;
};

class UIText : public Component {
    ENGINE_COMPONENT(UIText)
public:
    std::string text;
    float fontSize = 60;  // canvas units
    Color color = Color::black();
    TextAlign alignment = TextAlign::Center;
    // A word that names the button it sits on or under: a press on it is a press on that button.
    bool raycastTarget = false;
};

class UIButton : public Component {
    ENGINE_COMPONENT(UIButton)
public:
    UIButton() = default;
    UIButton(const UIButton& o) : Component(o), interactable(o.interactable) {}  // listeners are scene wiring
    bool interactable = true;
    void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Click();  // what a press and release on the button does
    bool pressed() const { return pressed_; }

private:
    friend class UISystem;
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
    int pressId_ = -1;
};

class UISlider : public Component {
    ENGINE_COMPONENT(UISlider)
public:
    UISlider() = default;
    UISlider(const UISlider& o)
        : Component(o), minValue(o.minValue), maxValue(o.maxValue), interactable(o.interactable), value_(o.value_) {}
    float minValue = 0, maxValue = 1;
    bool interactable = true;
    float value() const { return value_; }
    void SetValue(float v);
    void AddListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }
    float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }

private:
    friend class UISystem;
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
    int dragId_ = -1;
};

// Turns touches into button clicks and slider drags, once per frame before Update.
class UISystem {
public:
    static void Process();
    // The topmost interactable element under a screen point (buttons and sliders), if any.
    static Component* HitTest(Vector2 screen);
    // Screen-space UI elements in drawing order (depth first, canvases by sorting order).
    static std::vector<UIRect*> DrawOrder();
    static bool PointerOverUI(Vector2 screen);
};

}  // namespace eng
