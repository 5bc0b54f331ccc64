#pragma once
// Building blocks of the front-end scenes (boot, title, home): the camera and wallpaper, the
// state and audio objects a scene carries so that it can also be started directly, the
// home-cat templates, and short-hands for the canvas widgets.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
class UIText;
class World;
}  // namespace eng
class ColorControl;

namespace game {

// The front end's view: the 9 x 16 portrait frame of the art, 16 world units tall; the cat
// sits at (1.95, -3.86), low on the right.
inline constexpr float kFrontViewHalfHeight = 8;
// Canvas units a world unit on the design screen (2844 canvas units tall).
inline constexpr float kCanvasPerWorld = 2844.0f / (2 * kFrontViewHalfHeight);
// Letter colours of the wallpaper themes (see assets/README.md).
inline constexpr eng::Color kLetterLight{1, 1, 1, 1};
inline constexpr eng::Color kLetterCocoa{0.29f, 0.18f, 0.16f, 1};
// Each wallpaper's middle colour (wallpapers 0 to 5, from assets/make_art.py): beside the game
// on a wide screen.
inline const std::vector<eng::Color> kPaperSides = {{1.0f, 0.922f, 0.827f, 1},  {1.0f, 0.902f, 0.933f, 1},
                                                    {0.878f, 0.945f, 1.0f, 1},  {0.847f, 0.953f, 1.0f, 1},
                                                    {0.145f, 0.133f, 0.31f, 1}, {0.965f, 0.882f, 1.0f, 1}};

void AddFrontCamera(eng::World& w);
// The wallpaper behind the scene (a world sprite) and the ColorControl on `owner` that picks
// it from the game state.
eng::GameObject& AddWallpaper(eng::World& w);
ColorControl& AddThemeColours(eng::GameObject& owner, eng::GameObject& wallpaper);
// The game state and the save file's manager, then the two audio managers, in that order, so
// that the save is read before anything looks at the state.
void AddStateAndAudio(eng::World& w);

// The twenty home cats, one template per cat number ("HomeCat00" ...): a picture with the
// animator states awake, asleep, touched and eating, and a collider for the touch test.
void RegisterHomeCatTemplates();
const std::vector<std::string>& HomeCatTemplateNames();
const std::vector<std::string>& HomeCatStems();
const std::vector<std::string>& HomeCatKindNames();  // the Chinese names of the kinds

// Canvas short-hands. Positions and sizes are canvas units from the parent's centre.
eng::GameObject& AddCanvas(eng::World& w, const std::string& name, int sortingOrder = 0);
eng::GameObject& AddRect(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vector2 pos,
                         eng::Vector2 size);
eng::GameObject& AddImage(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vector2 pos,
                          eng::Vector2 size, const std::string& sprite, bool blocksTouches = false);
eng::UIText& AddText(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vector2 pos,
                     eng::Vector2 size, const std::string& text, float fontSize,
                     eng::Color color = kLetterCocoa);
// A button with a picture; the click calls `onClick`.
eng::GameObject& AddButton(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vector2 pos,
                           eng::Vector2 size, const std::string& sprite, std::function<void()> onClick);
// A wide button with a label drawn on it.
eng::GameObject& AddWideButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                               eng::Vector2 pos, eng::Vector2 size, const std::string& colour,
                               const std::string& label, float fontSize, std::function<void()> onClick);

}  // namespace game
