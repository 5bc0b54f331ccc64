#include "engine/render/UI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace eng {

// The canvas fits whole inside the safe area, so that no control lies under a notch or a
// home indicator; what is drawn beyond its edges (wallpapers) may run under them.
float Canvas::ScaleFactor() const {
    const ScreenRect safe = Screen::SafeRect();
    return std::min(safe.w / designSize.x, safe.h / designSize.y);
}

Vector2 Canvas::ScreenCenter() const {
    const ScreenRect safe = Screen::SafeRect();
    return {safe.x + safe.w * 0.5f, safe.y + safe.h * 0.5f};
}

Canvas* UIRect::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Vector2 UIRect::CanvasCenter() const {
    Vector2 p = anchoredPosition;
    // Ancestors without a UIRect add nothing, and the nearest canvas ends the sum. The scale of
    // ancestors is not applied, so it does not move their children.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) break;
        if (auto* r = t->gameObject().GetComponent<UIRect>()) p += r->anchoredPosition;
    }
    return p;
}

Vector2 UIRect::ScreenCenter() const {
    Canvas* c = canvas();
    // Without a canvas, a canvas unit counts as one pixel from the origin.
    if (!c) return CanvasCenter();
    return c->ScreenCenter() + CanvasCenter() * c->ScaleFactor();
}

Vector2 UIRect::ScreenSize() const {
    Canvas* c = canvas();
    float k = c ? c->ScaleFactor() : 1.0f;
    Vector3 s = transform().localScale();
    // A negative scale mirrors the element but must not give it a negative size, which no point
    // could lie in.
    return {sizeDelta.x * k * std::abs(s.x), sizeDelta.y * k * std::abs(s.y)};
}

bool UIRect::ContainsScreenPoint(Vector2 p) const {
    Vector2 c = ScreenCenter(), s = ScreenSize();
    return std::abs(p.x - c.x) <= s.x * 0.5f && std::abs(p.y - c.y) <= s.y * 0.5f;
}

void UIButton::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    auto copy = listeners_;  // a listener may change the listeners or remove the button
    for (auto& f : copy) f();
}

void UISlider::SetValue(float v) {
    float nv = std::clamp(v, minValue, maxValue);
    // An unchanged value calls no listener, so a listener that sets the same value again does not
    // loop.
    if (nv == value_) return;
    value_ = nv;
    auto copy = listeners_;
    for (auto& f : copy) f(value_);
}

namespace {
void Collect(GameObject& g, std::vector<UIRect*>& out) {
    // An inactive object hides its whole subtree. A parent enters before its children, so they are
    // drawn over it.
    if (!g.activeInHierarchy()) return;
    if (auto* r = g.GetComponent<UIRect>()) out.push_back(r);
    for (int i = 0; i < g.transform().childCount(); ++i) Collect(g.transform().GetChild(i)->gameObject(), out);
}
}  // namespace

std::vector<UIRect*> UISystem::DrawOrder() {
    std::vector<UIRect*> out;
    if (!World::HasCurrent()) return out;
    // From the world's list of canvases: a search of every component for them cost a big heap
    // a sixth of its frame.
    std::vector<Canvas*> canvases;
    World::Current().ForEachDrawn(Component::kDrawnCanvas, [&](Component& c) {
        if (auto* cv = dynamic_cast<Canvas*>(&c)) canvases.push_back(cv);
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (auto* c : canvases) {
        // A canvas inside another canvas is drawn with its parent.
        if (auto* p = c->transform().parent(); p && p->gameObject().GetComponentInParent<Canvas>()) continue;
        Collect(c->gameObject(), out);
    }
    return out;
}

Component* UISystem::HitTest(Vector2 screen) {
    auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        UIRect* r = *it;
        GameObject& g = r->gameObject();
        auto* img = g.GetComponent<UIImage>();
        auto* text = g.GetComponent<UIText>();
        const bool own = (img && img->IsEnabled() && img->raycastTarget) || g.GetComponent<UIButton>() ||
                         g.GetComponent<UISlider>();
        const bool word = text && text->IsEnabled() && text->raycastTarget;
        bool target = own || word;
        if (!target || !r->ContainsScreenPoint(screen)) continue;
        // The element under the finger, or the first of its ancestors, that handles a press.
        for (Transform* t = &g.transform(); t; t = t->parent()) {
            if (auto* b = t->gameObject().GetComponent<UIButton>(); b && b->IsEnabled()) return b;
            if (auto* s = t->gameObject().GetComponent<UISlider>(); s && s->IsEnabled()) return s;
        }
        if (!own) continue;  // a word outside any button blocks nothing
        return img;  // blocks what lies below
    }
    return nullptr;
}

bool UISystem::PointerOverUI(Vector2 screen) { return HitTest(screen) != nullptr; }

namespace {
void SlideTo(UISlider& s, Vector2 p) {
    auto* r = s.GetComponent<UIRect>();
    if (!r) return;
    Vector2 c = r->ScreenCenter(), sz = r->ScreenSize();
    // A slider 200 wide centred at 300 starts at 200, so a finger at 250 gives 0.25; with values 0
    // to 10 that sets 2.5. Zero width gives 0 instead of a division by zero.
    float t = sz.x > 0 ? (p.x - (c.x - sz.x * 0.5f)) / sz.x : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}
}  // namespace

namespace {
// The sliders a finger has taken hold of: a moving finger drags only these, so the world is
// not searched for sliders on every move of every touch (a drag moves a finger each frame).
std::vector<Ref<UISlider>>& HeldSliders() {
    static std::vector<Ref<UISlider>> held;
    return held;
}
// A held slider that the world's search would find: live, active, not going.
UISlider* Reachable(const Ref<UISlider>& r) {
    UISlider* s = r.Get();
    return s && s->gameObject().activeInHierarchy() && !s->gameObject().IsDestroyed() && !s->IsPendingDestroy()
               ? s
               : nullptr;
}
}  // namespace

void UISystem::Process() {
    if (!World::HasCurrent()) return;
    for (const Touch& t : Input::RawTouches()) {
        if (t.phase == TouchPhase::Began) {
            Component* hit = HitTest(t.position);
            if (auto* b = dynamic_cast<UIButton*>(hit); b && b->interactable) {
                b->pressed_ = true;
                b->pressId_ = t.fingerId;
            } else if (auto* s = dynamic_cast<UISlider*>(hit); s && s->interactable) {
                s->dragId_ = t.fingerId;
                if (std::find(HeldSliders().begin(), HeldSliders().end(), s) == HeldSliders().end())
                    HeldSliders().emplace_back(s);
                SlideTo(*s, t.position);
            }
        } else if (t.phase == TouchPhase::Moved) {
            std::erase_if(HeldSliders(), [](const Ref<UISlider>& r) { return !r.Get() || r.Get()->dragId_ < 0; });
            // A copy of the list: a slider's listener may take hold of another.
            for (const Ref<UISlider>& r : std::vector<Ref<UISlider>>(HeldSliders()))
                if (auto* s = Reachable(r); s && s->dragId_ == t.fingerId) SlideTo(*s, t.position);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            for (const Ref<UISlider>& r : HeldSliders())
                if (auto* s = Reachable(r); s && s->dragId_ == t.fingerId) s->dragId_ = -1;
            std::erase_if(HeldSliders(), [](const Ref<UISlider>& r) { return !r.Get() || r.Get()->dragId_ < 0; });
            std::vector<Ref<UIButton>> released;
            for (auto* b : World::Current().FindObjectsOfType<UIButton>())
                if (b->pressed_ && b->pressId_ == t.fingerId) {
                    b->pressed_ = false;
                    b->pressId_ = -1;
                    if (t.phase == TouchPhase::Ended) {
                        auto* r = b->GetComponent<UIRect>();
                        // Released on the button, or on its label or plate.
                        if (!r || r->ContainsScreenPoint(t.position) || HitTest(t.position) == b)
                            released.emplace_back(b);
                    }
                }
            for (auto& b : released)
                if (auto* bp = b.Get()) bp->Click();
        }
    }
}

}  // namespace eng
