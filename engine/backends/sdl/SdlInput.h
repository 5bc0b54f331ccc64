#pragma once
// SdlInput: turns SDL's events into the engine's touches and keys.
//
// The left mouse button is one finger (id 0 while it is held); touch-screen fingers are
// touches too, with the lowest free ids, so several can rock the plank at once. Positions are
// screen pixels with y up from the bottom edge. A press released within the same frame (a
// quick tap on a touchpad) would never be seen as began, so its release waits one frame.
// Escape and the platform back key are the back key.
#include <SDL2/SDL.h>

#include <map>
#include <vector>

#include "engine/core/Math.h"

namespace eng::sdl {

class SdlInput {
public:
    // Before the events of a frame: starts the engine's input frame and delivers held releases.
    void BeginFrame();
    // pixelsPerPoint turns window coordinates into renderer pixels (high-DPI windows).
    void Handle(const SDL_Event& e, float pixelsPerPoint, int screenW, int screenH);
    // Lifts every finger (focus lost: the releases would go to another window).
    void ReleaseAll();

private:
    int IdFor(SDL_FingerID f);
    void Down(int id, Vector2 p);
    void Move(int id, Vector2 p);
    void Up(int id, Vector2 p);
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
    Vector2 mousePos_;
    std::vector<int> began_;  // ids that began this frame
    std::vector<std::pair<int, Vector2>> heldUps_;
    std::map<int, Vector2> active_;
};

}  // namespace eng::sdl
