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

// Moves its object along x by one world unit a frame while `move` is set.
class Slide : public Behaviour {
    ENGINE_COMPONENT(Slide)
public:
    bool move = false;
    void Update() override {
        if (move) transform().SetPosition(transform().position() + Vector3{1, 0, 0});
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

}  // namespace
}  // namespace eng::sdl
