#include "scenes/Start.h"

#include "SceneControl/ColorControl.h"
#include "SceneControl/StartControl.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/UI.h"
#include "scenes/FrontEndKit.h"

namespace game {

void RegisterStart() {
    RegisterHomeCatTemplates();
    eng::SceneManager::Register("Start", [](eng::World& w) {
        AddStateAndAudio(w);
        AddFrontCamera(w);
        auto& wallpaper = AddWallpaper(w);

        auto& controlObject = w.CreateGameObject("StartControl");
        auto& control = controlObject.AddComponent<StartControl>();
        control.fatcats = HomeCatTemplateNames();
        eng::Ref<StartControl> sc(&control);

        auto& canvas = AddCanvas(w, "Canvas");
        AddImage(w, canvas, "Logo", {0, 860}, {1100, 688}, "ui/logo_art.svg");
        auto& plate = AddImage(w, canvas, "TitlePlate", {0, 380}, {900, 214}, "ui/label_plate_dark.svg");
        auto& title = AddText(w, plate, "Title", {0, 6}, {880, 200}, "猫咪翘翘板", 130, kLetterLight);

        // The three ways on, down the left; the cover cat sits to the right.
        auto button = [&](const char* name, float y, const char* sprite, const char* label, auto call) {
            auto& b = AddButton(w, canvas, name, {-330, y}, {300, 300}, sprite, [sc, call] {
                if (StartControl* s = sc.Get()) (s->*call)();
            });
            auto& lp = AddImage(w, b, std::string(name) + "Plate", {0, -200}, {400, 96}, "ui/label_plate_dark.svg");
            return std::pair<eng::GameObject*, eng::UIText*>(
                &b, &AddText(w, lp, std::string(name) + "Label", {0, 2}, {400, 96}, label, 54, kLetterLight));
        };
        auto play = button("PlayButton", -60, "ui/btn_play.svg", "开始闯关", &StartControl::LoadPlay);
        auto homeB = button("HomeButton", -520, "ui/btn_cathome.svg", "猫咪小屋", &StartControl::LoadHome);
        auto endless = button("GoodModeButton", -980, "ui/btn_endless.svg", "无尽模式", &StartControl::LoadGoodPlay);
        endless.first->SetActive(false);  // shown once every cat home is open
        control.goodMode = endless.first;

        auto& colours = AddThemeColours(controlObject, wallpaper);
        colours.start = {&title, play.second, homeB.second, endless.second};
    });
}

}  // namespace game
