#include "scenes/Sandbox.h"

#include <array>
#include <string>

#include "Scripts/CameraAdjust.h"
#include "Scripts/CoverView.h"
#include "Scripts/DevScenes/SandboxDropper.h"
#include "Scripts/DevScenes/SandboxStatus.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/FieldBounds.h"
#include "Scripts/PlayPart/PreventPenetration.h"
#include "Scripts/PlayPart/RandomlyFly.h"
#include "Scripts/PlayPart/RotateWood.h"
#include "Scripts/ViewFrame.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"

namespace game {

namespace {

// The field as the fitted camera shows it: 28 units tall, 12.4 wide at the design aspect.
constexpr float kFieldHalfWidth = 6.2f;
constexpr float kFieldHalfHeight = 14;
constexpr float kBallRadius = 0.8f;  // the game's piece size
constexpr float kDropHeight = 10;

// Cat pictures are 2.2 units across with a body circle of radius 0.75; drawn so that the
// body matches the collider.
constexpr float kBallPicture = 2.2f * kBallRadius / 0.75f;
const std::array<const char*, 5> kBallPictures = {"cats/cat00_black.svg", "cats/cat01_white.svg",
                                                  "cats/cat02_blue.svg", "cats/cat03_calico.svg",
                                                  "cats/cat04_cheese.svg"};

eng::GameObject& BuildStatic(eng::World& w, const char* name, eng::Vector2 pos, eng::Vector2 size,
                             const char* sprite) {
    auto& g = w.CreateGameObject(name);
    g.transform().SetPosition(pos);
    g.AddComponent<eng::BoxCollider2D>().SetSize(size);
    if (sprite[0]) {
        auto& sr = g.AddComponent<eng::SpriteRenderer>();
        sr.sprite = sprite;
        sr.size = size;
    }
    return g;
}

// The plank: pivot at the origin, where the touch zone and the lever measure from. Kinematic,
// so that it sweeps through the heap when it turns (see RotateWood). A thin trigger core in
// the middle of the board lifts out any piece that a hard knock has pushed into it.
eng::GameObject& BuildPlank(eng::World& w) {
    auto& plank = w.CreateGameObject("Plank");
    plank.AddComponent<eng::Rigidbody2D>().SetBodyType(eng::RigidbodyType2D::Kinematic);
    auto& board = plank.AddComponent<eng::BoxCollider2D>();
    board.SetSize({8, 0.44f});
    board.SetFriction(0.5f);
    plank.AddComponent<RotateWood>();
    auto& sr = plank.AddComponent<eng::SpriteRenderer>();
    sr.sprite = "planks/board_flat.svg";
    sr.size = {9, 2};  // the board is 8 x 0.44 inside its picture
    sr.sortingOrder = 5;

    auto& core = w.CreateGameObject("PlankCore", &plank.transform());
    auto& trigger = core.AddComponent<eng::BoxCollider2D>();
    trigger.SetSize({7.6f, 0.12f});
    trigger.SetIsTrigger(true);
    core.AddComponent<PreventPenetration>();
    return plank;
}

void BuildLabels(eng::World& w, eng::GameObject& plank) {
    auto& canvas = w.CreateGameObject("Canvas");
    canvas.AddComponent<eng::Canvas>();

    auto& plate = w.CreateGameObject("HintPlate", &canvas.transform());
    auto& plateRect = plate.AddComponent<eng::UIRect>();
    plateRect.anchoredPosition = {0, 1190};
    plateRect.sizeDelta = {1000, 300};
    auto& plateImage = plate.AddComponent<eng::UIImage>();
    plateImage.sprite = "ui/label_bg.svg";
    plateImage.raycastTarget = false;  // the plate must not swallow touches meant for the field

    auto& hint = w.CreateGameObject("Hint", &plate.transform());
    auto& hintRect = hint.AddComponent<eng::UIRect>();
    hintRect.anchoredPosition = {0, 40};
    hintRect.sizeDelta = {940, 110};
    auto& hintText = hint.AddComponent<eng::UIText>();
    hintText.text = "拖动下方，倾斜木板";
    hintText.fontSize = 76;
    hintText.color = {0.29f, 0.18f, 0.16f, 1};

    auto& status = w.CreateGameObject("Status", &plate.transform());
    auto& statusRect = status.AddComponent<eng::UIRect>();
    statusRect.anchoredPosition = {0, -70};
    statusRect.sizeDelta = {940, 110};
    auto& statusText = status.AddComponent<eng::UIText>();
    statusText.fontSize = 48;
    statusText.color = {0.29f, 0.18f, 0.16f, 1};
    status.AddComponent<SandboxStatus>().plank = eng::Ref<eng::GameObject>(&plank);
}

}  // namespace

ViewFrame& AddCreamStage(eng::World& w) {
    auto& cam = w.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>().backgroundColor = {0.99f, 0.95f, 0.88f, 1};
    cam.AddComponent<CameraAdjust>();
    // After the fit. The sandbox's field is the level's (drops from the top, the plank at the
    // origin, the finger under it), so the level's marks hold for it as they stand.
    auto& frame = cam.AddComponent<ViewFrame>();

    auto& paper = w.CreateGameObject("Wallpaper");
    auto& paperSprite = paper.AddComponent<eng::SpriteRenderer>();
    paperSprite.sprite = "wallpapers/wallpaper0_cream.svg";
    paperSprite.size = {2 * kFieldHalfHeight * 9 / 16, 2 * kFieldHalfHeight};  // covers the field
    paperSprite.sortingOrder = -100;
    paper.AddComponent<CoverView>();  // the raised view may reach above the field
    return frame;
}

void RegisterSandbox() {
    eng::Templates::Register("SandboxBall", [](eng::Prefab& p) {
        auto& g = p.root();
        g.SetTag(piece::kTag);
        g.AddComponent<eng::Rigidbody2D>();
        auto& c = g.AddComponent<eng::CircleCollider2D>();
        c.SetRadius(kBallRadius);
        c.SetFriction(0.5f);
        auto& sr = g.AddComponent<eng::SpriteRenderer>();
        sr.sprite = kBallPictures[0];
        sr.size = {kBallPicture, kBallPicture};
        sr.sortingOrder = 10;
    });

    eng::SceneManager::Register("Sandbox", [](eng::World& w) {
        AddCreamStage(w);

        auto& plank = BuildPlank(w);
        // The sides of the field are the screen's edges: pieces pushed off the plank's ends
        // fall past it onto the floor.
        BuildStatic(w, "WallLeft", {-kFieldHalfWidth - 0.3f, 0}, {0.6f, 2 * kFieldHalfHeight}, "");
        BuildStatic(w, "WallRight", {kFieldHalfWidth + 0.3f, 0}, {0.6f, 2 * kFieldHalfHeight}, "");
        BuildStatic(w, "Floor", {0, -kFieldHalfHeight + 0.3f}, {2 * kFieldHalfWidth, 0.6f}, "");

        auto& pieces = w.CreateGameObject("Pieces");
        pieces.AddComponent<FieldBounds>().bottom = -kFieldHalfHeight - 5;  // under the floor
        auto& dropper = w.CreateGameObject("Dropper");
        // One template, a few faces, so that the heap reads as a heap of cats.
        auto& drops = dropper.AddComponent<SandboxDropper>();
        drops.pieces = eng::Ref<eng::GameObject>(&pieces);
        drops.ball = "SandboxBall";
        drops.height = kDropHeight;
        drops.faces.assign(kBallPictures.begin(), kBallPictures.end());

        // A tool drifting over the field towards the far side, as the level's tools do.
        auto& tool = w.CreateGameObject("Tool");
        tool.transform().SetPosition({5, 8});
        auto& bubble = tool.AddComponent<eng::CircleCollider2D>();
        bubble.SetRadius(0.74f);
        bubble.SetIsTrigger(true);
        auto& toolSprite = tool.AddComponent<eng::SpriteRenderer>();
        toolSprite.sprite = "tools/tool00_biscuit_icon.svg";
        toolSprite.size = {1.6f, 1.6f};
        toolSprite.sortingOrder = 20;
        tool.AddComponent<RandomlyFly>();

        BuildLabels(w, plank);
    });
}

}  // namespace game
