/*
 * Translates SDL events into the engine's input feed, one frame at a time. BeginFrame has to run
 * before the frame's events go to Handle, which converts positions and passes presses, drags and
 * releases to Down, Move and Up. Those three share the table of active ids, so a move or release
 * without an accepted press goes no further.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace eng::sdl {

namespace {
constexpr int kMouseId = 0;
}

void SdlInput::BeginFrame() {
    Input::BeginFrame();
    began_.clear();
    // Emptied before the loop because Up may append to heldUps_. began_ is cleared first too, or
    // Up would hold these same releases again.
    auto ups = std::move(heldUps_);
    heldUps_.clear();
    for (auto& [id, p] : ups) Up(id, p);
}

void SdlInput::Down(int id, Vector2 p) {
    Input::FeedTouchDown(id, p);
    active_[id] = p;
    began_.push_back(id);
}

void SdlInput::Move(int id, Vector2 p) {
    if (!active_.count(id)) return;
    active_[id] = p;
    Input::FeedTouchMove(id, p);
}

void SdlInput::Up(int id, Vector2 p) {
    // Also stops a duplicate: ReleaseAll after a quick tap queues a second release for the id, and
    // the first one delivered has already erased it.
    if (!active_.count(id)) return;
    if (std::find(began_.begin(), began_.end(), id) != began_.end()) {
        // Seen as began this frame, released next frame: the UI and the plank see both.
        Input::FeedTouchMove(id, p);
        // The id stays in active_ until the next BeginFrame, so no new press can take it
        // meanwhile.
        heldUps_.emplace_back(id, p);
        return;
    }
    Input::FeedTouchUp(id, p);
    active_.erase(id);
}

int SdlInput::IdFor(SDL_FingerID f) {
    if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
    int id = 0;
    auto taken = [&](int i) {
        // Covers the mouse and held releases, neither of which has an entry in fingers_. With the
        // mouse down on 0, the first finger gets 1.
        if (active_.count(i)) return true;
        for (auto& [k, v] : fingers_)
            if (v == i) return true;
        return false;
    };
    while (taken(id)) ++id;
    fingers_[f] = id;
    return id;
}

void SdlInput::ReleaseAll() {
    // A copy, since Up erases from active_ while this loop runs.
    std::vector<std::pair<int, Vector2>> all(active_.begin(), active_.end());
    for (auto& [id, p] : all) Up(id, p);
    fingers_.clear();
    mouseDown_ = false;
}

void SdlInput::Handle(const SDL_Event& e, float k, int w, int h) {
    const float fh = static_cast<float>(h);
    // Surface pixels to the game's frame; a touch that begins beside the frame (on a
    // pillarboxed screen) does nothing, one that began inside may wander out and back.
    const float left = static_cast<float>(Screen::frameLeft());
    const float frameW = static_cast<float>(Screen::width());
    auto inFrame = [&](Vector2 p) { return p.x >= 0 && p.x < frameW; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches that SDL also reports as mouse events come in as fingers below.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
                break;
            // Id 0 may belong to a finger, or to a click whose release is still held.
            if (active_.count(kMouseId)) break;
            mousePos_ = {static_cast<float>(e.button.x) * k - left, fh - static_cast<float>(e.button.y) * k};
            if (!inFrame(mousePos_)) break;
            mouseDown_ = true;
            Down(kMouseId, mousePos_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mousePos_ = {static_cast<float>(e.motion.x) * k - left, fh - static_cast<float>(e.motion.y) * k};
            Move(kMouseId, mousePos_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            mousePos_ = {static_cast<float>(e.button.x) * k - left, fh - static_cast<float>(e.button.y) * k};
            Up(kMouseId, mousePos_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window, so k is not applied. With w 2000 and
            // a frame starting at 370, x 0.5 becomes 1000 - 370 = 630.
            const Vector2 p{e.tfinger.x * static_cast<float>(w) - left, (1.0f - e.tfinger.y) * fh};
            if (e.type == SDL_FINGERDOWN) {
                // inFrame is tested before IdFor, so a refused touch gets no entry and its later
                // motion and release are ignored.
                if (!fingers_.count(e.tfinger.fingerId) && inFrame(p)) Down(IdFor(e.tfinger.fingerId), p);
            } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    Move(it->second, p);
                } else {
                    Up(it->second, p);
                    fingers_.erase(it);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding the key down feeds a single back press.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                Input::FeedKeyDown(KeyCode::Back);
            break;
        default:
            break;
    }
}

}  // namespace eng::sdl
