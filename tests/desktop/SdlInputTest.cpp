// SDL's events as the game's touches: what the plank and the buttons see from a mouse and from
// a touch screen, frame by frame.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/backends/sdl/SdlInput.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace eng::sdl {
namespace {

constexpr int kW = 400, kH = 900;

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID f, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = f;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::SetSize(kW, kH);
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(1080, 2400);
    }
    void Frame(std::initializer_list<SDL_Event> events, float pixelsPerPoint = 1) {
        in.BeginFrame();
        for (const SDL_Event& e : events) in.Handle(e, pixelsPerPoint, kW, kH);
    }
    static std::vector<std::pair<int, TouchPhase>> Phases() {
        std::vector<std::pair<int, TouchPhase>> out;
        for (int i = 0; i < Input::touchCount(); ++i)
            out.emplace_back(Input::GetTouch(i).fingerId, Input::GetTouch(i).phase);
        return out;
    }
    SdlInput in;
};

using P = std::vector<std::pair<int, TouchPhase>>;

TEST_F(SdlInputTest, MouseIsOneFingerWithYUp) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)});
    ASSERT_EQ(Phases(), (P{{0, TouchPhase::Began}}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, kH - 200}));
    Frame({Mouse(SDL_MOUSEMOTION, 150, 250)});
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Moved}}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{50, -50}));
    Frame({});
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Stationary}}));
    Frame({Mouse(SDL_MOUSEBUTTONUP, 150, 250)});
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Ended}}));
    Frame({Mouse(SDL_MOUSEMOTION, 10, 10)});  // moving without the button is no touch
    EXPECT_EQ(Input::touchCount(), 0);
    // A high-DPI window: two pixels a point.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)}, 2);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, kH - 400}));
}

TEST_F(SdlInputTest, QuickTapIsSeenAsBeganThenEnded) {
    // Down and up between two frames: without the held release the UI would see only Ended
    // for a touch that never began, and a button would not click.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Mouse(SDL_MOUSEBUTTONUP, 104, 200)});
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Began}}));
    Frame({});
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Ended}}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{104, kH - 200}));
    Frame({});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, FingersAreTouchesWithTheLowestFreeIds) {
    Frame({Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 502, 0.75f, 0.75f)});
    ASSERT_EQ(Phases(), (P{{0, TouchPhase::Began}, {1, TouchPhase::Began}}));
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{300, 225}));
    // The mouse events SDL makes from a finger are not a second touch.
    Frame(
        {Mouse(SDL_MOUSEBUTTONDOWN, 100, 450, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERMOTION, 502, 0.5f, 0.9f)});
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Stationary}, {1, TouchPhase::Moved}}));
    Frame({Finger(SDL_FINGERUP, 501, 0.25f, 0.5f)});
    Frame({Finger(SDL_FINGERDOWN, 503, 0.1f, 0.1f)});
    EXPECT_EQ(Phases(), (P{{1, TouchPhase::Stationary}, {0, TouchPhase::Began}}));
    // Events of a finger that was never down are ignored.
    Frame({Finger(SDL_FINGERUP, 999, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 998, 0.5f, 0.5f)});
    EXPECT_EQ(Input::touchCount(), 2);
    // Focus lost: every finger lifts.
    in.ReleaseAll();
    EXPECT_EQ(Phases(), (P{{1, TouchPhase::Ended}, {0, TouchPhase::Ended}}));
}

TEST_F(SdlInputTest, OnAWideSurfaceTouchesAreFramePixelsAndNoneBeginsBesideTheFrame) {
    // 1600 x 900: a 675-pixel-wide portrait frame from x 462 (3:4 of the height).
    Screen::SetSize(1600, 900);
    ASSERT_EQ(Screen::width(), 675);
    ASSERT_EQ(Screen::frameLeft(), 462);
    auto frame = [&](std::initializer_list<SDL_Event> events) {
        in.BeginFrame();
        for (const SDL_Event& e : events) in.Handle(e, 1, 1600, 900);
    };
    frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Finger(SDL_FINGERDOWN, 7, 0.95f, 0.5f)});
    EXPECT_EQ(Input::touchCount(), 0);  // both beside the frame
    frame({Mouse(SDL_MOUSEBUTTONUP, 100, 200), Finger(SDL_FINGERUP, 7, 0.95f, 0.5f)});
    frame({Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)});
    ASSERT_EQ(Phases(), (P{{0, TouchPhase::Began}}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{800 - 462, 450}));
    // Once down inside, a finger may wander beside the frame and is still followed.
    frame({Finger(SDL_FINGERMOTION, 8, 0.1f, 0.5f)});
    EXPECT_EQ(Phases(), (P{{0, TouchPhase::Moved}}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{160 - 462, 450}));
}

TEST_F(SdlInputTest, EscapeAndBackAreTheBackKey) {
    const struct {
        SDL_Event e;
        bool back;
    } cases[] = {{Key(SDLK_ESCAPE), true},
                 {Key(SDLK_AC_BACK), true},
                 {Key(SDLK_ESCAPE, true), false},
                 {Key(SDLK_a), false}};
    for (const auto& c : cases) {
        Frame({c.e});
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Back), c.back) << c.e.key.keysym.sym;
    }
    Frame({});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Back));
}

}  // namespace
}  // namespace eng::sdl
