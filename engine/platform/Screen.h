#pragma once
// Screen: the drawing surface (the window, the offscreen surface, the page's canvas or the
// simulated phone screen of the headless host) and the portrait frame the game is drawn in.
//
// The game is made for portrait phones. A surface wider than kWidestAspect (a phone turned
// sideways, a desktop browser, a wide window) shows the game in a frame of that shape in its
// middle, at full height; the sides are the hosts' to fill. width() and height() are the
// frame's: cameras and canvases fit to it, and screen points are frame pixels (y up from the
// bottom). Hosts place the frame with frameLeft() and drop touches outside it.
//
// The safe area: insets of the surface that the system covers (a notch, rounded corners, a
// home indicator), in surface pixels. Layout keeps controls inside SafeRect(); pictures may
// run under the insets.
#include <algorithm>
#include <cmath>

namespace eng {

struct SafeInsets {
    int top = 0, bottom = 0, left = 0, right = 0;
};

// A rectangle in frame pixels, y up from the bottom.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    float top() const { return y + h; }
    float right() const { return x + w; }
    bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

class Screen {
public:
    // Width / height of the widest frame: 3 : 4, the squarest portrait screen the game lays out for.
    static constexpr float kWidestAspect = 0.75f;

    static int width() { return frameWidth_; }
    static int height() { return height_; }
    static int surfaceWidth() { return surfaceWidth_; }
    static int surfaceHeight() { return height_; }
    // Pixels from the surface's left edge to the frame's.
    static int frameLeft() { return frameLeft_; }

    // The surface's size in pixels; the frame follows.
    static void SetSize(int w, int h) {
        surfaceWidth_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
        const int widest =
            std::max(1, static_cast<int>(std::floor(static_cast<float>(height_) * kWidestAspect)));
        frameWidth_ = std::min(surfaceWidth_, widest);
        frameLeft_ = (surfaceWidth_ - frameWidth_) / 2;
    }
    // Insets are clamped to the surface: at least one pixel each way is always safe.
    static void SetSafeArea(SafeInsets s) { insets_ = s; }
    static SafeInsets safeInsets() { return insets_; }

    // The part of the frame outside every inset, in frame pixels (y up).
    static ScreenRect SafeRect() {
        const float w = static_cast<float>(frameWidth_), h = static_cast<float>(height_);
        const float rightGap = static_cast<float>(surfaceWidth_ - frameLeft_ - frameWidth_);
        const float left = std::max(0.0f, static_cast<float>(insets_.left - frameLeft_));
        const float right = std::max(0.0f, static_cast<float>(insets_.right) - rightGap);
        const float top = std::max(0.0f, static_cast<float>(insets_.top));
        const float bottom = std::max(0.0f, static_cast<float>(insets_.bottom));
        ScreenRect r;
        r.x = std::min(left, w - 1);
        r.w = std::max(1.0f, w - r.x - right);
        r.y = std::min(bottom, h - 1);
        r.h = std::max(1.0f, h - r.y - top);
        return r;
    }

private:
    // The design's shape until a host says otherwise.
    static inline int surfaceWidth_ = 630;
    static inline int frameWidth_ = 630;
    static inline int frameLeft_ = 0;
    static inline int height_ = 1422;
    static inline SafeInsets insets_{};
};
}  // namespace eng
