#include "scenes/Lab.h"

#include <string>

#include "Scripts/PlayPart/DisappearManager.h"
#include "Scripts/PlayPart/FieldBounds.h"
#include "Scripts/PlayPart/PieceState.h"
#include "Scripts/PlayPart/PlayDisappear.h"
#include "Scripts/PlayPart/RollingDrag.h"
#include "Scripts/ViewFrame.h"
#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/Hazards.h"
#include "scenes/Sandbox.h"
#include "scenes/Sounds.h"

namespace game {

namespace {

constexpr float kFloorThickness = 0.6f;
constexpr float kWallThickness = 0.6f;
constexpr float kTop = 14.0f;  // the walls reach the top of the field

eng::GameObject& Static(eng::World& w, const std::string& name, eng::Vector2 at, eng::Vector2 size) {
    auto& g = w.CreateGameObject(name);
    g.transform().SetPosition(at);
    auto& box = g.AddComponent<eng::BoxCollider2D>();
    box.SetSize(size);
    // The level plank's surface: cats land and stay, and a heap slides together slowly.
    box.SetFriction(0.6f);
    box.SetBounciness(0.05f);
    return g;
}

void BuildLab(eng::World& w) {
    AddSoundManager();
    AddMusicManager();

    // The lab's pieces lie on its floor, and nothing stands above them that must show: the
    // view keeps the floor whole above the safe bottom and shows as much of the field over it
    // as the screen has room for, up to the field's top.
    ViewFrame& frame = AddCreamStage(w);
    frame.lowestShown = kLabFloorTop - kFloorThickness;
    frame.topKept = kLabFloorTop;

    auto& floor =
        Static(w, "Floor", {0, kLabFloorTop - kFloorThickness / 2}, {2 * kLabWallInner, kFloorThickness});
    auto& floorSprite = floor.AddComponent<eng::SpriteRenderer>();
    floorSprite.sprite = "planks/board_flat.svg";
    // The board fills 8 x 0.44 of its 9 x 2 picture.
    floorSprite.size = {2 * kLabWallInner * 9 / 8, kFloorThickness * 2 / 0.44f};
    floorSprite.sortingOrder = 5;
    const float wallHeight = kTop - kLabFloorTop;
    const float wallY = (kTop + kLabFloorTop) / 2;
    Static(w, "WallLeft", {-kLabWallInner - kWallThickness / 2, wallY}, {kWallThickness, wallHeight});
    Static(w, "WallRight", {kLabWallInner + kWallThickness / 2, wallY}, {kWallThickness, wallHeight});

    auto& pieces = w.CreateGameObject("KittyParent");
    pieces.AddComponent<RollingDrag>();
    pieces.AddComponent<FieldBounds>().bottom = kLabFloorTop - 5;  // nothing rests under the floor

    // The vanish pool, parked right of the field, as in play.
    auto& pool = w.CreateGameObject("DisappearManager");
    for (int i = 0; i < 12; ++i) {
        auto& fx = w.CreateGameObject("Vanish" + std::to_string(i), &pool.transform());
        fx.transform().SetPosition(DisappearManager::ParkingPosition(i));
        auto& sr = fx.AddComponent<eng::SpriteRenderer>();
        sr.sprite = "play/vanish_0.svg";
        sr.size = {2, 2};
        sr.sortingOrder = 30;
        auto& cp = fx.AddComponent<eng::ClipPlayer>();
        cp.clips = {{"puff",
                     {"play/vanish_0.svg", "play/vanish_1.svg", "play/vanish_2.svg", "play/vanish_3.svg"},
                     0.05f,
                     true,
                     {}}};
        cp.defaultClip = "puff";
        cp.unscaledTime = true;
        fx.AddComponent<PlayDisappear>();
    }
    auto& dm = pool.AddComponent<DisappearManager>();
    dm.fireball = eng::Ref<eng::GameObject>(eng::Templates::FindRoot(kFireBallTemplate));
    dm.kittyParent = eng::Ref<eng::GameObject>(&pieces);

    // Spawned pieces go into the container, where the magnets and the tools look for them.
    eng::ScriptHooks::SetSpawnParentFinder([]() -> eng::Transform* {
        eng::World& world = eng::World::Current();
        if (auto* d = world.FindObjectOfType<DisappearManager>())
            if (auto* kp = d->kittyParent.Get()) return &kp->transform();
        return nullptr;
    });
}

}  // namespace

void RegisterLab() {
    eng::SceneManager::Register("Lab", BuildLab);
    eng::ScriptHooks::SetPieceFields([](const eng::GameObject& g, eng::Trace::Json& e) {
        // A cat's, a sun's or the rainbow cat's state; the other pieces have none.
        const PieceState* c = PieceState::Of(g);
        e["frozen"] = c && c->isFrozen;
        e["burning"] = c && c->isFire;
    });
}

}  // namespace game
