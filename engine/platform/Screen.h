#pragma once
// Screen: size of the drawing surface in pixels (the window, the offscreen surface, or the
// simulated phone screen of the headless host).
namespace eng {
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }

private:
    static inline int width_ = 630;  // the design's shape until a host says otherwise
    static inline int height_ = 1422;
};
}  // namespace eng
