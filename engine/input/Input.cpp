/*
 * Holds the input state of the current frame in file-level variables, which backends write through
 * the Feed calls and game code reads through the getters. Touches live in one list, and one finger
 * at a time is also mirrored as the primary pointer, so touch and mouse queries answer from the
 * same events. BeginFrame has to come before a frame's feeds, since it clears the one-frame key
 * and button flags.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<Touch> gTouches;
std::vector<KeyCode> gKeysDown;
bool gPrimaryDown = false, gPrimaryPressed = false, gPrimaryReleased = false;
Vector2 gPointer;
std::optional<Vector2> gPointerWorld;
// Finger that drives the primary pointer, or -1. When it lifts, a finger already held does not
// take over; the next new touch does.
int gPrimaryId = -1;

void SetWorld(Touch& t, std::optional<Vector2> w) {
    t.hasWorld = w.has_value();
    t.world = w.value_or(Vector2{});
}

// Skips finished touches, so an id lifted and pressed again within one frame gets a second entry.
// The pointer is good only until gTouches changes.
Touch* FindTouch(int id) {
    for (auto& t : gTouches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}
}  // namespace

int Input::touchCount() {
    int n = static_cast<int>(gTouches.size());
    return multiTouch_ ? n : std::min(n, 1);
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return {};
    return gTouches[index];
}

const std::vector<Touch>& Input::RawTouches() {
    return gTouches;
}

bool Input::GetKeyDown(KeyCode k) {
    return std::find(gKeysDown.begin(), gKeysDown.end(), k) != gKeysDown.end();
}

Vector2 Input::mousePosition() {
    return gPointer;
}
std::optional<Vector2> Input::mouseWorldPosition() {
    return gPointerWorld;
}
bool Input::GetMouseButton(int b) {
    return b == 0 && gPrimaryDown;
}
bool Input::GetMouseButtonDown(int b) {
    return b == 0 && gPrimaryPressed;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && gPrimaryReleased;
}

void Input::BeginFrame() {
    std::erase_if(gTouches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : gTouches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    gKeysDown.clear();
    gPrimaryPressed = false;
    gPrimaryReleased = false;
}

void Input::FeedTouchDown(int id, Vector2 p, std::optional<Vector2> w) {
    if (FindTouch(id)) {
        FeedTouchMove(id, p, w);
        return;
    }
    Touch t;
    t.fingerId = id;
    t.position = p;
    SetWorld(t, w);
    gTouches.push_back(t);
    if (gPrimaryId < 0) {
        gPrimaryId = id;
        gPrimaryDown = true;
        gPrimaryPressed = true;
        gPointer = p;
        gPointerWorld = w;
    }
}

void Input::FeedTouchMove(int id, Vector2 p, std::optional<Vector2> w) {
    Touch* t = FindTouch(id);
    if (!t) return;
    // Adds up over the frame, so moves from x 10 to 12 to 15 give 5; it must precede the position
    // update.
    t->deltaPosition += p - t->position;
    t->position = p;
    SetWorld(*t, w);
    // A touch that began this frame stays Began even if it moves, so readers don't miss its start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (id == gPrimaryId) {
        gPointer = p;
        gPointerWorld = w;
    }
}

void Input::FeedTouchUp(int id, Vector2 p, std::optional<Vector2> w) {
    Touch* t = FindTouch(id);
    if (!t) return;
    t->deltaPosition += p - t->position;
    t->position = p;
    SetWorld(*t, w);
    t->phase = TouchPhase::Ended;
    if (id == gPrimaryId) {
        gPointer = p;
        gPointerWorld = w;
        gPrimaryDown = false;
        // gPrimaryPressed is left alone, so a tap within one frame reports both down and up.
        gPrimaryReleased = true;
        gPrimaryId = -1;
    }
}

void Input::FeedKeyDown(KeyCode k) {
    gKeysDown.push_back(k);
}

void Input::Reset() {
    gTouches.clear();
    gKeysDown.clear();
    gPrimaryDown = gPrimaryPressed = gPrimaryReleased = false;
    gPrimaryId = -1;
    gPointer = {};
    gPointerWorld.reset();
    multiTouch_ = true;
}

}  // namespace eng
