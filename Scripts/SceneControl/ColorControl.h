#pragma once
// ColorControl: the wallpaper theme of a scene. The game state's `paper` picks the background
// picture and, with it, which of two letter colours the scene's texts use, so that they stay
// readable on light and dark wallpapers. Applied when the scene starts, when the player
// chooses a wallpaper and when a level pass unlocks one. A number outside 0 to 5 changes
// nothing, so the scene keeps the colours its data sets.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class GameManager;
namespace eng {
class UIText;
class TextLabel;
}  // namespace eng

class ColorControl : public eng::Behaviour {
    ENGINE_COMPONENT(ColorControl)
public:
    std::vector<eng::Color> color;                  // letter colours; 0 and 1 are used
    std::vector<std::string> papers;                // wallpaper sprites, by wallpaper number 0 to 5
    eng::Ref<eng::GameObject> bg;                   // the background, with a sprite renderer
    // The main camera's background by wallpaper number: what shows beside the game's frame on
    // a wide screen, in the wallpaper's own colour (none: the camera keeps its own).
    std::vector<eng::Color> sides;
    std::vector<eng::Ref<eng::UIText>> start;       // title-scene texts
    std::vector<eng::Ref<eng::UIText>> home;        // home-scene texts
    std::vector<eng::Ref<eng::TextLabel>> playTop;  // Play scene, top bar
    std::vector<eng::Ref<eng::TextLabel>> playMid;  // Play scene, middle
    eng::Ref<GameManager> gameManager;              // found when the scene starts
    void ForEachRef(eng::RefVisitor& v) override { v(bg, start, home, playTop, playMid, gameManager); }

    void Start() override;

    void SetPaperAndColor(std::int32_t i);
    void SetLetterColor(std::int32_t s, std::int32_t h, std::int32_t pt, std::int32_t pm);
};
