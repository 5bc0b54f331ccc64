/*
 * Builds the title scene in code and registers its builder under a scene name. The builder makes
 * the control object first, because the buttons call into it and the cover hint points at it. The
 * canvas items come next, and the colour and plate components last, since they are handed the
 * finished labels and plates.
 */
#include "scenes/Start.h"

#include "Scripts/SceneControl/ColorControl.h"
#include "Scripts/SceneControl/CoverHint.h"
#include "Scripts/SceneControl/PlatesFollowLetters.h"
#include "Scripts/SceneControl/StartControl.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/UI.h"
#include "scenes/FrontEndKit.h"

namespace game {

namespace {

// Plain pointers to parts of one button, used only while the scene is built, to wire them into the
// components at the end.
struct TitleButton {
    eng::GameObject* first;
    eng::UIText* second;
    eng::UIImage* plate;
};

}  // namespace

void BuildStart(eng::World& w) {
    AddStateAndAudio(w);
    AddFrontCamera(w);
    auto& wallpaper = AddWallpaper(w);

    auto& controlObject = w.CreateGameObject("StartControl");
    auto& control = controlObject.AddComponent<StartControl>();
    control.fatcats = HomeCatTemplateNames();
    // The click handlers hold this Ref by value and test it on each click, so a click after the
    // control is gone does nothing.
    eng::Ref<StartControl> sc(&control);

    auto& canvas = AddCanvas(w, "Canvas");
    AddImage(w, canvas, "Logo", {0, 860}, {1100, 688}, "ui/logo_art.svg");
    auto& plate = AddImage(w, canvas, "TitlePlate", {0, 380}, {900, 214}, "ui/label_plate_dark.svg");
    auto& title = AddText(w, plate, "Title", {0, 6}, {880, 200}, "猫咪翘翘板", 130, kLetterLight);

    // The three ways on, down the left; the cover cat sits to the right.
    auto button = [&](const char* name, float y, const char* sprite, const char* label,
                      void (StartControl::*call)()) {
        auto& b = AddButton(w, canvas, name, {-330, y}, {300, 300}, sprite, [sc, call] {
            if (StartControl* s = sc.Get()) (s->*call)();
        });
        auto& lp = AddImage(w, b, std::string(name) + "Plate", {0, -200}, {400, 96},
                            "ui/label_plate_dark.svg", true);

        return TitleButton{
            &b, &AddText(w, lp, std::string(name) + "Label", {0, 2}, {400, 96}, label, 54, kLetterLight),
            lp.GetComponent<eng::UIImage>()};
    };
    auto play = button("PlayButton", -60, "ui/btn_play.svg", "开始闯关", &StartControl::LoadPlay);
    auto homeB = button("HomeButton", -520, "ui/btn_cathome.svg", "猫咪小屋", &StartControl::LoadHome);
    auto endless =
        button("GoodModeButton", -980, "ui/btn_endless.svg", "无尽模式", &StartControl::LoadGoodPlay);
    endless.first->SetActive(false);  // shown once every cat home is open
    control.goodMode = endless.first;

    // The cat's place is given in world units, so both coordinates are scaled to canvas units to
    // put the hint at the same spot.
    auto& hint = AddImage(w, canvas, "CoverHint",
                          {StartControl::kCatX * kCanvasPerWorld, StartControl::kCatY * kCanvasPerWorld},
                          {520, 230}, "ui/label_bg.svg");
    AddText(w, hint, "CoverHintText", {0, 0}, {500, 200}, "去猫咪小屋\n<size=8>选一只猫咪当封面吧</size>",
            60);
    auto& coverHint = controlObject.AddComponent<CoverHint>();
    coverHint.control = &control;
    coverHint.hint = &hint;

    auto& colours = AddThemeColours(controlObject, wallpaper);
    // The same four labels appear here and, each beside its own plate, in the list below; a new
    // labelled plate needs an entry in both.
    colours.start = {&title, play.second, homeB.second, endless.second};
    auto& plates = controlObject.AddComponent<PlatesFollowLetters>();
    plates.plates = {{plate.GetComponent<eng::UIImage>(), &title},
                     {play.plate, play.second},
                     {homeB.plate, homeB.second},
                     {endless.plate, endless.second}};
}

void RegisterStart() {
    // BuildStart only asks for the template names, so whoever registers it under another scene
    // name has to register the templates too.
    RegisterHomeCatTemplates();
    eng::SceneManager::Register("Start", BuildStart);
}

}  // namespace game
