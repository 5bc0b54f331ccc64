#include "scenes/Boot.h"

#include "Scripts/PlayVexaAdn.h"
#include "Scripts/SceneControl/BeginningControl.h"
#include "Scripts/SceneControl/BootProgress.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"
#include "scenes/FrontEndKit.h"

namespace game {

namespace {

// The card is 1600 picture units tall on a 2844-unit canvas: 1.7775 canvas units a picture unit.
constexpr float kCardScale = 2844.0f / 1600.0f;
// From the card's top edge, in picture units (the style guide's plate and bar positions).
constexpr float CardY(float fromTop) {
    return (800.0f - fromTop) * kCardScale;
}

}  // namespace

void RegisterBoot() {
    eng::SceneManager::Register("Boot", [](eng::World& w) {
        auto& cam = w.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<eng::Camera>().backgroundColor = {0.99f, 0.93f, 0.82f, 1};

        auto& canvas = AddCanvas(w, "Canvas");
        AddImage(w, canvas, "TitleCard", {0, 0}, {900 * kCardScale, 1600 * kCardScale}, "ui/title_card.svg");
        AddText(w, canvas, "Title", {0, CardY(285)}, {1100, 260}, "猫咪翘翘板", 170);
        AddText(w, canvas, "Loading", {0, CardY(1330)}, {1100, 100}, "小猫们正在赶来…", 56);

        constexpr float barW = 700 * kCardScale, fillW = 664 * kCardScale;
        const float barY = CardY(1420);
        AddImage(w, canvas, "ProgressFrame", {0, barY}, {barW, 80 * kCardScale}, "ui/progress_frame.svg");
        auto& fill = AddImage(w, canvas, "ProgressFill", {-fillW * 0.5f, barY}, {0, 40 * kCardScale},
                              "ui/progress_fill.svg");

        // The one advert adapter of the run, made with the first scene.
        PlayVexaAdn::EnsureExists(w);

        auto& boot = w.CreateGameObject("BeginningControl");
        auto& bc = boot.AddComponent<BeginningControl>();
        auto& p = fill.AddComponent<BootProgress>();
        p.boot = &bc;
        p.fullWidth = fillW;
        p.left = -fillW * 0.5f;
    });
}

}  // namespace game
