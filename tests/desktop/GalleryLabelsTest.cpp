// The gallery's names, laid out with the game's own font at the size they are drawn at the
// design's width: each stays inside its cell's name box, so that no name runs into its
// neighbours'.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/World.h"
#include "engine/render/UI.h"
#include "scenes/Gallery.h"
#include "scenes/GameContent.h"
#include "tests/desktop/SoftwareFrame.h"

namespace {

void CollectNames(eng::Transform& t, std::vector<const eng::UIText*>& out) {
    eng::GameObject& g = t.gameObject();
    if (g.name() == "Name")
        if (const auto* text = g.GetComponent<eng::UIText>()) out.push_back(text);
    for (int i = 0; i < t.childCount(); ++i) CollectNames(*t.GetChild(i), out);
}

TEST(GalleryLabels, EveryNameFitsItsCellAtTheDesignWidth) {
    eng::sdl::SoftwareFrame screen{64, 64};
    ASSERT_NE(screen.renderer(), nullptr);
    eng::sdl::TextRenderer texts(screen.renderer(), "");
    if (!texts.hasFont()) GTEST_SKIP() << "no font";

    game::RegisterGameContent();
    eng::HeadlessHost::Options o;
    o.screenWidth = 1260;
    o.screenHeight = 2844;
    eng::HeadlessHost host(o);
    host.LoadScene("Gallery");
    host.Step();
    eng::GameObject* pages = host.world().Find("Pages");
    ASSERT_NE(pages, nullptr);
    std::vector<const eng::UIText*> names;
    CollectNames(pages->transform(), names);  // every page's, shown or not
    ASSERT_GT(names.size(), 100u);

    for (const eng::UIText* text : names) {
        SCOPED_TRACE(text->text);
        const auto* rect = text->gameObject().GetComponent<eng::UIRect>();
        ASSERT_NE(rect, nullptr);
        const eng::Vector2 box = rect->ScreenSize();
        const float scale = rect->canvas() ? rect->canvas()->ScaleFactor() : 1.0f;
        SDL_Surface* laid =
            texts.Layout(text->text, static_cast<int>(std::lround(text->fontSize * scale)), text->alignment);
        ASSERT_NE(laid, nullptr);
        EXPECT_LE(laid->w, box.x);
        EXPECT_LE(laid->h, box.y);
        SDL_FreeSurface(laid);
    }
}

// A long name breaks after its underscores into full lines; a short one stays whole.
TEST(GalleryLabels, LongNamesBreakAfterUnderscores) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cats/cat00_black.svg", "cat00_black"},
        {"home/home10_siamese_asleep.svg", "home10_siamese_\nasleep"},
        {"tools/tool02_laser_yellow_effect.svg", "tool02_laser_\nyellow_effect"},
        {"ui/abcdefghijklmnopqrstuvwxyz_a.svg", "abcdefghijklmnopqrstuvwxyz_\na"},
        {"plain.svg", "plain"},
    };
    for (const auto& [path, label] : cases) EXPECT_EQ(game::GalleryLabel(path), label) << path;
}

}  // namespace
