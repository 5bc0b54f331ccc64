/*
 * Applies a wallpaper number to the scene: background sprite, camera colour and the letter colours
 * of four text lists. Start takes the number from the GameManager, if there is one, and
 * SetPaperAndColor looks up a row of kLetterColours whose entries are indices into color.
 */
#include "Scripts/SceneControl/ColorControl.h"

#include <array>
#include <string>

#include "Scripts/DataAndSave/GameManager.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"

namespace {

// Letter colour of each list (start, home, playTop, playMid) by wallpaper: the title texts sit
// on dark plates on wallpapers 0 and 1; wallpaper 4 is the one dark picture.
constexpr std::array<std::array<std::int32_t, 4>, 6> kLetterColours{{
    {0, 1, 1, 1},
    {0, 1, 1, 1},
    {1, 1, 1, 1},
    {1, 1, 1, 1},
    {0, 0, 0, 0},
    {1, 1, 1, 1},
}};

// A template because the lists hold two label types, both with a color member.
template <class Label>
void Colour(const std::vector<eng::Ref<Label>>& labels, const std::vector<eng::Color>& colours,
            std::int32_t i) {
    // Tested before the index, so a scene without this list logs no error.
    if (labels.empty()) return;
    if (i < 0 || static_cast<size_t>(i) >= colours.size()) {
        eng::Log::Error("ColorControl: no letter colour " + std::to_string(i));
        return;
    }
    for (const auto& l : labels)
        if (Label* label = l.Get()) label->color = colours[static_cast<size_t>(i)];
}

}  // namespace

void ColorControl::Start() {
    gameManager = eng::FindObjectOfType<GameManager>();
    if (GameManager* gm = gameManager.Get()) SetPaperAndColor(gm->paper);
}

void ColorControl::SetPaperAndColor(std::int32_t i) {
    if (i < 0 || i >= static_cast<std::int32_t>(kLetterColours.size())) return;  // the scene's own look stays
    if (eng::GameObject* b = bg.Get()) {
        auto* sr = b->GetComponent<eng::SpriteRenderer>();
        // A list shorter than the wallpaper number leaves the sprite alone, while the letters
        // still change.
        if (sr && static_cast<size_t>(i) < papers.size()) sr->sprite = papers[static_cast<size_t>(i)];
    }
    if (eng::Camera* cam = eng::Camera::main(); cam && static_cast<size_t>(i) < sides.size())
        cam->backgroundColor = sides[static_cast<size_t>(i)];
    // Wallpaper 0 gives the row {0, 1, 1, 1}: start texts take color[0], the other three lists
    // color[1].
    const auto& c = kLetterColours[static_cast<size_t>(i)];
    SetLetterColor(c[0], c[1], c[2], c[3]);
}

void ColorControl::SetLetterColor(std::int32_t s, std::int32_t h, std::int32_t pt, std::int32_t pm) {
    Colour(start, color, s);
    Colour(home, color, h);
    Colour(playTop, color, pt);
    Colour(playMid, color, pm);
}
