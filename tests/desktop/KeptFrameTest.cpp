// A renderer that keeps its last frame draws only where the frame changed: its pixels must be a
// whole frame's, frame after frame, and a frame that did not change must cost no pixels.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SpriteCache.h"
#include "engine/backends/sdl/TextRenderer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Script.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameContent.h"
#include "tests/desktop/SoftwareFrame.h"

namespace eng::sdl {
namespace {

// A software frame with the drawing caches of its own.
struct Drawn {
    SoftwareFrame frame;
    SpriteCache sprites;
    TextRenderer texts;
    SdlRenderer drawer;
    Drawn(int w, int h, bool keep)
        : frame(w, h),
          sprites(frame.renderer(), SpriteCache::FindAssetsDir()),
          texts(frame.renderer(), ""),
          drawer(frame.renderer(), sprites, texts) {
        drawer.SetKeepsFrame(keep);
    }
};

std::string ReadFile(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
}

TEST(KeptFrame, EveryFrameOfALevelIsTheWholeFramesPixels) {
    // The level with the tilting script: the plank turned live, cats dropped and matched, the
    // score's text changing, the heap rocking.
    game::RegisterGameContent();
    const std::string data = (std::filesystem::temp_directory_path() / "catseesaw-keptframe").string();
    std::filesystem::remove_all(data);
    Application::SetPersistentDataPath(data);
    constexpr int kW = 315, kH = 711;
    Drawn kept(kW, kH, true), whole(kW, kH, false);
    ASSERT_NE(kept.frame.renderer(), nullptr);
    auto script = ParseScript(ReadFile(std::string(CATS_SOURCE_DIR) + "/scenes/Play.tilt.jsonl"));
    ASSERT_TRUE(script.ok()) << script.error;
    HeadlessHost host({1, kW, kH});
    host.engine().SetRenderer(&kept.drawer);
    host.Schedule(script.actions);
    host.LoadScene("Play");
    long long redrawn = 0;
    int differing = 0;
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames && differing < 3; ++i) {
        host.Step();
        whole.drawer.Render(host.engine().world());
        redrawn += kept.drawer.redrawnPixels();
        if (kept.frame.Pixels() != whole.frame.Pixels()) {
            ADD_FAILURE() << "frame " << i << " differs from the whole frame";
            ++differing;
        }
    }
    // The backdrop and the panels stood still: most of the frames' pixels were not drawn again.
    EXPECT_LT(redrawn, static_cast<long long>(kFrames) * kW * kH / 2);
    host.Quit();
    host.engine().SetRenderer(nullptr);
    std::filesystem::remove_all(data);
}

// Moves its object along x by one world unit a frame while `move` is set, and turns it by
// `turn` degrees a frame.
class Slide : public Behaviour {
    ENGINE_COMPONENT(Slide)
public:
    bool move = false;
    float turn = 0;
    void Update() override {
        if (move) transform().SetPosition(transform().position() + Vector3{1, 0, 0});
        transform().SetRotation(transform().rotation() + turn);
    }
};

TEST(KeptFrame, ARestingFrameDrawsNothingAndAMoveOnlyWhereItWasAndIs) {
    constexpr int kW = 400, kH = 540;  // 40 pixels a world unit
    Drawn kept(kW, kH, true), whole(kW, kH, false);
    ASSERT_NE(kept.frame.renderer(), nullptr);
    SceneManager::Register("KeptScene", [](World& w) {
        auto& cam = w.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        auto& camera = cam.AddComponent<Camera>();
        camera.orthographicSize = kH / 80.0f;
        camera.backgroundColor = {0.2f, 0.3f, 0.4f, 1};
        auto& back = w.CreateGameObject("Back").AddComponent<SpriteRenderer>();
        back.fill = true;
        back.size = {8, 8};
        back.color = {1, 1, 1, 0.5f};
        auto& box = w.CreateGameObject("Box");
        box.transform().SetPosition(Vector3{-3, 0, 0});
        auto& s = box.AddComponent<SpriteRenderer>();
        s.fill = true;
        s.size = {1, 1};
        s.color = {1, 0, 0, 0.5f};
        s.sortingOrder = 1;
        box.AddComponent<Slide>();
    });
    HeadlessHost host({1, kW, kH});
    host.engine().SetRenderer(&kept.drawer);
    host.LoadScene("KeptScene");
    host.Step();
    EXPECT_EQ(kept.drawer.redrawnPixels(), static_cast<long long>(kW) * kH)
        << "the first frame is drawn whole";
    host.Step();
    EXPECT_EQ(kept.drawer.redrawnPixels(), 0) << "nothing changed";
    host.engine().world().Find("Box")->GetComponent<Slide>()->move = true;
    for (int i = 0; i < 3; ++i) {
        host.Step();
        // Where the box was and is: 40 x 40 pixels twice, with a pixel or two to spare.
        EXPECT_GT(kept.drawer.redrawnPixels(), 0);
        EXPECT_LE(kept.drawer.redrawnPixels(), 2 * 44 * 44);
        whole.drawer.Render(host.engine().world());
        EXPECT_EQ(kept.frame.Pixels(), whole.frame.Pixels()) << "frame " << i;
    }
    // Someone else drew on the surface: forgotten, the next frame is drawn whole again.
    kept.frame.Clear(0, 0, 0);
    kept.drawer.ForgetFrame();
    host.Step();
    whole.drawer.Render(host.engine().world());
    EXPECT_EQ(kept.frame.Pixels(), whole.frame.Pixels());
    host.engine().SetRenderer(nullptr);
}

TEST(KeptFrame, TurnedFlippedAndScaledDrawsAreTheWholeFramesPixels) {
    // Draws that SDL scales, flips or turns itself (a turning text, a flipped picture, a
    // picture stretched from its rung, a turning fill), a small box moving across them.
    constexpr int kW = 400, kH = 540;
    Drawn kept(kW, kH, true), whole(kW, kH, false);
    ASSERT_NE(kept.frame.renderer(), nullptr);
    SceneManager::Register("KeptTurns", [](World& w) {
        auto& cam = w.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().orthographicSize = kH / 80.0f;
        auto& text = w.CreateGameObject("Text");
        text.transform().SetPosition(Vector3{-2, 2, 0});
        auto& label = text.AddComponent<TextLabel>();
        label.text = "猫粮:120";
        label.fontSize = 1;
        label.color = Color::white();
        text.AddComponent<Slide>().turn = 7;
        auto& cat = w.CreateGameObject("Cat");
        cat.transform().SetPosition(Vector3{1, 0, 0});
        auto& s = cat.AddComponent<SpriteRenderer>();
        s.sprite = "cats/cat00_black.svg";
        s.size = {2, 2};
        s.flipX = true;
        auto& wide = w.CreateGameObject("Wide");
        wide.transform().SetPosition(Vector3{0, -3, 0});
        wide.transform().SetLocalScale(Vector3{1.37f, 0.61f, 1});
        auto& ws = wide.AddComponent<SpriteRenderer>();
        ws.sprite = "cats/cat01_white.svg";
        ws.size = {3, 3};
        auto& fill = w.CreateGameObject("Fill");
        fill.transform().SetPosition(Vector3{2, 3, 0});
        auto& fs = fill.AddComponent<SpriteRenderer>();
        fs.fill = true;
        fs.size = {2, 1};
        fs.color = {0, 1, 0, 0.6f};
        fill.AddComponent<Slide>().turn = 11;
        auto& box = w.CreateGameObject("Box");
        box.transform().SetPosition(Vector3{-5, 0, 0});
        auto& bs = box.AddComponent<SpriteRenderer>();
        bs.fill = true;
        bs.size = {0.5f, 8};
        bs.color = {1, 0, 0, 0.5f};
        bs.sortingOrder = 200;
        box.AddComponent<Slide>().move = true;
    });
    HeadlessHost host({1, kW, kH});
    host.engine().SetRenderer(&kept.drawer);
    host.LoadScene("KeptTurns");
    for (int i = 0; i < 12; ++i) {
        host.Step();
        whole.drawer.Render(host.engine().world());
        if (i > 0) {
            EXPECT_LT(kept.drawer.redrawnPixels(), static_cast<long long>(kW) * kH) << "frame " << i;
        }
        EXPECT_EQ(kept.frame.Pixels(), whole.frame.Pixels()) << "frame " << i;
    }
    host.engine().SetRenderer(nullptr);
}

}  // namespace
}  // namespace eng::sdl
