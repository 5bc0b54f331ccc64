/*
 * Builds the ad panel as a tree of UI objects and drives it frame by frame. Open creates the tree
 * and attaches the component last; Update then counts real time, passes each step to the platform
 * and refreshes the countdown. The platform is held weakly, and once it is gone the overlay
 * removes itself. Update finds the countdown and skip button by the names Open gave them, so both
 * must change together.
 */
#include "engine/ads/LocalAdOverlay.h"

#include <cmath>

#include "engine/ads/LocalAdPlatform.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/UI.h"

namespace eng::ads {

namespace {
GameObject& Element(World& w, const char* name, Transform& parent, Vector2 pos, Vector2 size) {
    auto& g = w.CreateGameObject(name, &parent);
    auto& r = g.AddComponent<UIRect>();
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return g;
}
// Replaces the first {0} alone; a format without it comes back unchanged, so the countdown would
// show no number.
std::string Format(const std::string& f, int n) {
    std::string out = f;
    auto p = out.find("{0}");
    if (p != std::string::npos) out.replace(p, 3, std::to_string(n));
    return out;
}
}  // namespace

void LocalAdOverlay::Open(std::weak_ptr<LocalAdPlatform> platform, float seconds, float skipAfter) {
    CloseAll();
    World& w = World::Current();
    auto& root = w.CreateGameObject("AdOverlay");
    w.DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 1000;
    auto& panel = Element(w, "AdPanel", root.transform(), {0, 0}, {1260, 2844});
    panel.AddComponent<UIImage>().color = {0.08f, 0.07f, 0.12f, 0.96f};
    auto& title = Element(w, "AdTitle", panel.transform(), {0, 700}, {1100, 160});
    auto& tt = title.AddComponent<UIText>();
    tt.text = titleText;
    tt.fontSize = 90;
    tt.color = Color::white();
    if (!pictureSprite.empty()) {
        auto& pic = Element(w, "AdPicture", panel.transform(), {0, 100}, {700, 700});
        pic.AddComponent<UIImage>().sprite = pictureSprite;
    }
    auto& count = Element(w, "AdCountdown", panel.transform(), {0, -500}, {1100, 120});
    auto& ct = count.AddComponent<UIText>();
    ct.fontSize = 64;
    ct.color = {1, 0.85f, 0.4f, 1};
    auto& skip = Element(w, "AdSkipButton", panel.transform(), {430, 1250}, {300, 120});
    skip.AddComponent<UIImage>().color = {1, 1, 1, 0.25f};
    auto& button = skip.AddComponent<UIButton>();
    // Copied before the parameter is moved into the component below. The weak capture keeps the
    // button from prolonging the platform's life, and a press after its end does nothing.
    std::weak_ptr<LocalAdPlatform> weak = platform;
    button.AddListener([weak] {
        if (auto p = weak.lock()) p->SkipVideo();
    });
    auto& label = Element(w, "AdSkipLabel", skip.transform(), {0, 0}, {300, 120});
    auto& lt = label.AddComponent<UIText>();
    lt.text = skipText;
    lt.fontSize = 56;
    lt.color = Color::white();
    skip.SetActive(false);
    auto& o = root.AddComponent<LocalAdOverlay>();
    o.platform_ = std::move(platform);
    o.seconds_ = seconds;
    o.skipAfter_ = skipAfter;
    o.Update();  // first countdown text at once
}

void LocalAdOverlay::CloseAll() {
    if (!World::HasCurrent()) return;
    for (auto* o : World::Current().FindObjectsOfType<LocalAdOverlay>()) World::Current().Destroy(o->gameObject());
}

void LocalAdOverlay::Update() {
    auto p = platform_.lock();
    if (!p) {
        World::Current().Destroy(gameObject());
        return;
    }
    // shown_ stays -1 until the first text is set, so the call from Open counts no time.
    if (shown_ >= 0) {
        elapsed_ += Time::unscaledDeltaTime();
        p->OverlayTick(Time::unscaledDeltaTime());  // may close this overlay
    }
    // OverlayTick may have destroyed this overlay, so stop before touching its children.
    if (IsPendingDestroy() || gameObject().IsPendingDestroy()) return;
    // Rounds up: of 30 s, 0.4 elapsed shows 30 and 29.2 shows 1; 0 appears once the full time has
    // passed.
    int left = static_cast<int>(std::ceil(std::max(0.0f, seconds_ - elapsed_)));
    if (left != shown_) {
        shown_ = left;
        if (auto* c = transform().Find("AdPanel"))
            if (auto* t = c->Find("AdCountdown"))
                if (auto* ui = t->gameObject().GetComponent<UIText>()) ui->text = Format(countdownFormat, left);
    }
    // A skipAfter_ of 0 reveals the button already during Open.
    if (elapsed_ >= skipAfter_)
        if (auto* c = transform().Find("AdPanel"))
            if (auto* s = c->Find("AdSkipButton"); s && !s->gameObject().activeSelf()) s->gameObject().SetActive(true);
}

}  // namespace eng::ads
