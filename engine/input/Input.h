#pragma once
// Input: touches (id, screen position in pixels with y up from the bottom edge, phase), the
// multi-touch switch, the back key and the primary pointer. Backends feed it between frames.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    // Where the touch is in the world, when the host knows it exactly (a script or a replay
    // gives world points). A world point sent through the screen and back comes out a little
    // different on every screen size, and the game must not depend on the screen: readers go
    // through Camera::TouchToWorldPoint, which takes this when it is set.
    Vector2 world;
    bool hasWorld = false;
};

enum class KeyCode { Escape, Back = Escape, Space, Return };

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);  // index 0..touchCount()-1; a default touch otherwise
    static bool multiTouchEnabled() { return multiTouch_; }
    static void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

    static bool GetKeyDown(KeyCode k);
    // Primary pointer: the mouse's left button, or the first finger on a touch screen.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Feeding, by backends and the headless script. Call BeginFrame once before the events
    // of a frame: it retires ended touches and turns Began/Moved into Stationary.
    static void BeginFrame();
    static void FeedTouchDown(int id, Vector2 screenPos, std::optional<Vector2> world = {});
    static void FeedTouchMove(int id, Vector2 screenPos, std::optional<Vector2> world = {});
    static void FeedTouchUp(int id, Vector2 screenPos, std::optional<Vector2> world = {});
    // The primary pointer's exact world point, when its host gave one (see Touch::world).
    static std::optional<Vector2> mouseWorldPosition();
    static void FeedKeyDown(KeyCode k);
    static void Reset();
    // All touches including those hidden by the multi-touch switch (for the UI).
    static const std::vector<Touch>& RawTouches();

private:
    static inline bool multiTouch_ = true;
};

}  // namespace eng
