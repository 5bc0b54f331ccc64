/*
 * Builds the Home scene: a menu of five tabbed panels, a wallpaper preview and a cat home, all
 * driven by one HomeControl. BuildHome makes the controller first and passes it to the function
 * for each area, which creates its objects and stores references to them in the controller.
 * Buttons reach back through Call, which wraps a controller method in a click handler. The
 * controller finds some children by index, so the order in which objects are added is part of the
 * contract. Panels, preview, cat home and the locked items' open versions start inactive.
 */
#include "scenes/Home.h"

#include <cstdio>
#include <string>

#include "Scripts/CoverView.h"
#include "Scripts/SceneControl/ColorControl.h"
#include "Scripts/SceneControl/HomeControl.h"
#include "Scripts/SceneControl/LockedSlots.h"
#include "Scripts/SceneControl/SliderLook.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"
#include "scenes/FrontEndKit.h"

namespace game {

namespace {

using eng::GameObject;
using eng::Vector2;

// Names and stems are parallel: index n is the same wallpaper in both, in hc.papers and in the
// number given to OpenPaperPreview. A new wallpaper needs an entry in both arrays at the same
// place, and the loops that count to 7 need the new total.
const char* const kPaperNames[7] = {"奶油软糖", "甜心草地", "冬日时光", "夏日炎炎",
                                    "电磁法则", "时空秘境", "彩虹终章"};
const char* const kPaperStems[7] = {"0_cream",  "1_sweet",     "2_winter", "3_summer",
                                    "4_magnet", "5_spacetime", "6_finale"};

// Wraps f as a click handler. The reference is captured by value, so the handler does not depend
// on the builder's local ref, and it is resolved at each click: when Get gives null, the click
// does nothing.
template <class F>
std::function<void()> Call(const eng::Ref<HomeControl>& hc, F f) {
    return [hc, f] {
        if (HomeControl* h = hc.Get()) f(*h);
    };
}

GameObject& Panel(eng::World& w, GameObject& parent, const char* name) {
    return AddImage(w, parent, name, {0, 90}, {1180, 1727}, "ui/panel_large.svg", true);
}
// Added after the children the controller finds by index.
void PanelTitle(eng::World& w, GameObject& panel, const char* title) {
    // The object's name is derived from the panel's, so HomePanel gets a HomePanelTitle.
    AddText(w, panel, panel.name() + "Title", {0, 806}, {560, 110}, title, 70, kLetterLight);
}

// ---- the areas of the scene, each built by one function, in the order the scene makes them ----

// The scene's controller, with the wallpapers and cover cats it chooses from.
HomeControl& AddHomeControl(eng::World& w, GameObject& wallpaper) {
    auto& controlObject = w.CreateGameObject("HomeControl");
    auto& hc = controlObject.AddComponent<HomeControl>();
    hc.background = &wallpaper;
    hc.fatcats = HomeCatTemplateNames();
    // Filled in the order of kPaperStems, so papers[0] is wallpapers/wallpaper0_cream.svg.
    // AddPaperPreview reads papers[0] while building, so this has to run before it.
    for (const char* stem : kPaperStems)
        hc.papers.push_back(std::string("wallpapers/wallpaper") + stem + ".svg");
    return hc;
}

// Panel: the cat-home list. Child 0 is the word shown while no home is open, child 1 the list
// of the twenty homes.
GameObject& AddHomePanel(eng::World& w, GameObject& menu, HomeControl& hc) {
    eng::Ref<HomeControl> ref(&hc);
    auto& homePanel = Panel(w, menu, "HomePanel");
    hc.home = &homePanel;
    auto& empty = AddRect(w, homePanel, "HomeEmpty", {0, 0}, {1000, 1200});  // child 0
    AddImage(w, empty, "HomeEmptyPicture", {0, 180}, {420, 420}, "rewards/reward19_homecat_black.svg");
    AddText(w, empty, "HomeEmptyText", {0, -180}, {1000, 260},
            "还没有猫咪小屋\n<size=7>闯过第5关，就能领养第一只猫咪</size>", 70);
    auto& list = AddRect(w, homePanel, "HomeList", {0, -60}, {1080, 1500});  // child 1
    auto& content = AddRect(w, list, "HomeContent", {0, 0}, {507, 275});     // its child 0
    // Four to a row: every slot shows, the locked ones greyed with a lock until unlocked.
    auto slot = [](int i) {
        // Four columns 270 apart and rows 300 apart, measured from the content's centre. Slot 0 is
        // at (-405, 600), slot 7 at (405, 300) and slot 19 at (405, -600).
        return Vector2{-405.0f + 270.0f * static_cast<float>(i % 4),
                       600.0f - 300.0f * static_cast<float>(i / 4)};
    };
    auto& homeSlots = content.AddComponent<LockedSlots>();
    // First pass: the twenty locked tiles. Each pair gets its tile now and a null partner, which
    // the second pass fills in at the same index. Tiles and entries share their slot positions, so
    // the two of a pair lie on top of each other.
    for (int i = 0; i < 20; ++i) {
        auto& locked = AddImage(w, content, "HomeLocked" + std::to_string(i), slot(i), {240, 280},
                                "ui/list_item_locked.svg");
        AddImage(w, locked, "HomeLockedIcon" + std::to_string(i), {0, 10}, {100, 100}, "ui/icon_lock.svg");
        homeSlots.pairs.emplace_back(&locked, nullptr);
    }
    for (int i = 0; i < 20; ++i) {
        char face[64];
        // Home 3 gives faces/face03_, then its stem and .svg. The stems and the kind names are
        // both indexed by i, so each list needs at least twenty entries in the same order.
        // snprintf cuts a path that would not fit in the 64 bytes, terminator included.
        std::snprintf(face, sizeof face, "faces/face%02d_%s.svg", i,
                      HomeCatStems()[static_cast<size_t>(i)].c_str());
        // The handler copies i, so each entry goes on opening its own home after the loop has
        // ended.
        auto& entry = AddButton(w, content, "HomeEntry" + std::to_string(i), slot(i), {240, 280},
                                "ui/list_item.svg", Call(ref, [i](HomeControl& h) { h.OpenCatHome(i); }));
        AddImage(w, entry, "HomeEntryFace" + std::to_string(i), {0, 30}, {170, 170}, face);
        AddText(w, entry, "HomeEntryName" + std::to_string(i), {0, -95}, {230, 60},
                HomeCatKindNames()[static_cast<size_t>(i)], 40);
        // Entries start hidden, leaving the locked tile of the same slot in view.
        entry.SetActive(false);
        // Appended in loop order, so the position in homes is the number that OpenCatHome
        // receives.
        hc.homes.emplace_back(&entry);
        homeSlots.pairs[static_cast<size_t>(i)].second = &entry;
    }
    return homePanel;
}

// Panel: the wallpapers, the first two open from the start, the others each behind its lock.
GameObject& AddPaperPanel(eng::World& w, GameObject& menu, HomeControl& hc) {
    eng::Ref<HomeControl> ref(&hc);
    auto& paperPanel = Panel(w, menu, "PaperPanel");
    hc.paper = &paperPanel;
    auto& paperList = AddRect(w, paperPanel, "PaperList", {0, -40}, {1080, 1500});   // child 0
    auto& paperContent = AddRect(w, paperList, "PaperContent", {0, 0}, {507, 490});  // its child 0
    auto thumbAt = [](int n) {
        // Four thumbnails in the first row and three in the second. Wallpaper 5 is in column 1 of
        // row 1, at (-135, -210). The 640 between rows leaves room for the 416 high frame and the
        // name 250 below its centre.
        return Vector2{-405.0f + 270.0f * static_cast<float>(n % 4),
                       430.0f - 640.0f * static_cast<float>(n / 4)};
    };
    auto& paperSlots = paperContent.AddComponent<LockedSlots>();
    // Sized to 7 so that it can be indexed by wallpaper number; entries 0 and 1 stay empty, as
    // those wallpapers have no lock.
    std::vector<eng::Ref<GameObject>> paperLocks(7);
    for (int n = 0; n < 7; ++n) {
        const Vector2 at = thumbAt(n);
        if (n >= 2) {
            auto& locked = AddImage(w, paperContent, "PaperLocked" + std::to_string(n), at, {240, 416},
                                    "ui/paper_frame.svg");
            // Tints the frame grey, so that a locked wallpaper looks different from an open one
            // using the same picture.
            locked.GetComponent<eng::UIImage>()->color = {0.75f, 0.72f, 0.7f, 1};
            AddImage(w, locked, "PaperLockedIcon" + std::to_string(n), {0, 0}, {100, 100},
                     "ui/icon_lock.svg");
            // The level in the text is worked out from the number: wallpaper 2 says level 12,
            // wallpaper 3 says 24 and wallpaper 6 says 60. This is only the wording; nothing here
            // does the unlocking.
            AddText(w, locked, "PaperLockedName" + std::to_string(n), {0, -250}, {260, 60},
                    "第" + std::to_string(12 * (n - 1)) + "关解锁", 38);
            paperLocks[static_cast<size_t>(n)] = &locked;
        }
    }
    // The thumbnails come in a second pass, after the locked frames, and use the same positions
    // from thumbAt.
    for (int n = 0; n < 7; ++n) {
        auto& frame =
            AddButton(w, paperContent, "PaperThumb" + std::to_string(n), thumbAt(n), {240, 416},
                      "ui/paper_frame.svg", Call(ref, [n](HomeControl& h) { h.OpenPaperPreview(n); }));
        AddImage(w, frame, "PaperThumbPicture" + std::to_string(n), {0, 0}, {200, 356},
                 std::string("wallpapers/thumb") + kPaperStems[n] + ".svg");
        // The name under the thumbnail opens it too.
        AddText(w, frame, "PaperThumbName" + std::to_string(n), {0, -250}, {260, 60}, kPaperNames[n], 40)
            .raycastTarget = true;
        // Wallpapers 0 and 1 skip this and stay visible. The rest start hidden, and papersLittle
        // counts from the first of them: wallpaper n is at index n - 2, so wallpaper 4 is
        // papersLittle[2].
        if (n >= 2) {
            frame.SetActive(false);
            hc.papersLittle.emplace_back(&frame);
            paperSlots.pairs.emplace_back(paperLocks[static_cast<size_t>(n)], &frame);
        }
    }
    return paperPanel;
}

// Panel: the store, a rewarded video for food up to three times a day.
GameObject& AddStorePanel(eng::World& w, GameObject& menu, HomeControl& hc) {
    auto& storePanel = Panel(w, menu, "StorePanel");
    hc.store = &storePanel;
    auto& card = AddImage(w, storePanel, "StoreCard", {0, 330}, {560, 653}, "ui/store_card.svg");
    AddImage(w, card, "StoreFood", {0, 120}, {230, 230}, "ui/icon_food.svg");
    // AddText returns the text component, so the controller holds the text itself and can reword
    // it. It starts with the wording for 3, in step with the three times a day promised below.
    hc.watch = &AddText(w, storePanel, "StoreWatch", {0, -170}, {800, 280}, HomeControl::WatchText(3), 62);
    auto& watchButton =
        AddWideButton(w, storePanel, "StoreGetFood", {0, -440}, {560, 202}, "green", "看广告领猫粮", 60, {});
    // The button is made with an empty handler; unlike the other buttons here, it is handed to the
    // controller as a UIButton component.
    hc.getFood = watchButton.GetComponent<eng::UIButton>();
    hc.haode = &AddText(w, storePanel, "StoreHaode", {0, -620}, {900, 100}, "每天可以领取3次哦", 50);
    return storePanel;
}

// One on/off choice of the settings: its label, then the two ticks, each a button with its
// picture and word beside it.
void AddOnOffPair(eng::World& w, GameObject& settingPanel, const char* what, float y, const char* onPic,
                  const char* offPic, eng::Ref<GameObject>& on, eng::Ref<GameObject>& off,
                  std::function<void()> turnOn, std::function<void()> turnOff) {
    AddText(w, settingPanel, std::string(what) + "Label", {-360, y}, {300, 120}, what, 66);
    // x is the place of the picture and word, less 55: the tick goes to x + 95 and they sit 150 to
    // its left. For x = -40 the tick is at 55 and the picture at -95. As children of the tick they
    // are hidden along with it if it is made inactive.
    auto make = [&](const char* name, float x, const char* pic, const char* label, std::function<void()> f) {
        // The object is the tick (its image) and the button; the picture sits beside it.
        auto& b = AddButton(w, settingPanel, name, {x + 95, y}, {110, 114}, "ui/tick_on.svg", std::move(f));
        AddImage(w, b, std::string(name) + "Picture", {-150, 0}, {150, 150}, pic);
        AddText(w, b, std::string(name) + "Text", {-150, -105}, {200, 60}, label, 40);
        return &b;
    };
    // on and off refer to the caller's own fields, so these assignments fill in the controller.
    // AddSettingPanel uses the fields straight after the calls.
    on = make((std::string(what) + "On").c_str(), -40, onPic, "开", std::move(turnOn));
    off = make((std::string(what) + "Off").c_str(), 330, offPic, "关", std::move(turnOff));
}

// A box over the settings that dims everything behind it and keeps touches off it.
GameObject& AddVeil(eng::World& w, GameObject& settingPanel, const char* name) {
    // The panel sits at y = 90, so -90 brings the veil back to the middle of the menu. At 1400 by
    // 3000 it reaches past the 1260 by 2844 layout on every side, although its parent is smaller.
    auto& v = AddImage(w, settingPanel, name, {0, -90}, {1400, 3000}, "", true);
    v.GetComponent<eng::UIImage>()->color = {0.16f, 0.1f, 0.09f, 0.55f};
    return v;
}

// Panel: the settings: music and sound, the level reset with its two boxes, quitting.
GameObject& AddSettingPanel(eng::World& w, GameObject& menu, HomeControl& hc) {
    eng::Ref<HomeControl> ref(&hc);
    auto& settingPanel = Panel(w, menu, "SettingPanel");
    hc.setting = &settingPanel;
    // The four controller fields are passed by reference and are empty until this call and the
    // next one set them; the loops below use them without a null check.
    AddOnOffPair(w, settingPanel, "音乐", 480, "ui/btn_music.svg", "ui/btn_music_off.svg", hc.musicOn,
                 hc.musicOff, Call(ref, [](HomeControl& h) { h.TurnOnMusic(); }),
                 Call(ref, [](HomeControl& h) { h.TurnOffMusic(); }));
    AddOnOffPair(w, settingPanel, "音效", 160, "ui/btn_sound.svg", "ui/btn_sound_off.svg", hc.soundOn,
                 hc.soundOff, Call(ref, [](HomeControl& h) { h.TurnOnSound(); }),
                 Call(ref, [](HomeControl& h) { h.TurnOffSound(); }));
    // The "off" ticks start hidden: the scene shows "on" chosen until the state says otherwise.
    for (GameObject* off : {hc.musicOff.Get(), hc.soundOff.Get()})
        off->GetComponent<eng::UIImage>()->color.a = 0;
    // The choice already in force cannot be pressed again; this matches the ticks, where "on" is
    // the visible one.
    for (GameObject* on : {hc.musicOn.Get(), hc.soundOn.Get()})
        on->GetComponent<eng::UIButton>()->interactable = false;
    AddWideButton(w, settingPanel, "ResetButton", {0, -200}, {560, 202}, "red", "重置关卡", 62,
                  Call(ref, [](HomeControl& h) { h.ResetLevel(); }));
    AddWideButton(w, settingPanel, "QuitButton", {0, -470}, {560, 202}, "grey", "退出游戏", 62,
                  Call(ref, [](HomeControl& h) { h.QuitGame(); }));
    // ResetLevel, ResetYes and ResetNo belong to the controller, which gets this box through
    // reallyReset. The box is built complete and then hidden.
    auto& really = AddVeil(w, settingPanel, "ReallyReset");
    auto& reallyBox = AddImage(w, really, "ReallyResetBox", {0, 60}, {1000, 629}, "ui/reset_box.svg", true);
    AddText(w, reallyBox, "ReallyResetText", {0, 60}, {900, 240},
            "确定要从第1关重新开始吗？\n<size=7>猫粮、猫咪和壁纸都会保留</size>", 60);
    AddWideButton(w, reallyBox, "ResetYes", {-220, -190}, {380, 137}, "red", "确定", 56,
                  Call(ref, [](HomeControl& h) { h.ResetYes(); }));
    AddWideButton(w, reallyBox, "ResetNo", {220, -190}, {380, 137}, "green", "再想想", 56,
                  Call(ref, [](HomeControl& h) { h.ResetNo(); }));
    really.SetActive(false);
    hc.reallyReset = &really;
    auto& done = AddVeil(w, settingPanel, "ResetSuccessful");
    auto& doneBox = AddImage(w, done, "ResetSuccessfulBox", {0, 60}, {1000, 629}, "ui/reset_box.svg", true);
    AddText(w, doneBox, "ResetSuccessfulText", {0, 60}, {900, 200},
            "关卡已重置\n<size=7>下一局从第1关开始</size>", 64);
    // This box's button closes it directly, without the controller. The handler keeps a Ref and
    // checks it at the click, since the local reference to the box ends with this function.
    eng::Ref<GameObject> doneRef(&done);
    AddWideButton(w, doneBox, "ResetSuccessfulOk", {0, -190}, {380, 137}, "green", "好的", 56, [doneRef] {
        if (GameObject* d = doneRef.Get()) d->SetActive(false);
    });
    done.SetActive(false);
    hc.resetSuccessful = &done;
    return settingPanel;
}

// Panel: about the game.
GameObject& AddCopyrightPanel(eng::World& w, GameObject& menu, HomeControl& hc) {
    // Uses its own background in place of Panel's, at the same position and size. It adds its
    // title here, where PanelTitle would put it, so BuildHome must not give it a second one.
    auto& copyright =
        AddImage(w, menu, "CopyrightPanel", {0, 90}, {1180, 1727}, "ui/copyright_panel.svg", true);
    AddText(w, copyright, "CopyrightTitle", {0, 806}, {560, 110}, "关于游戏", 70, kLetterLight);
    AddImage(w, copyright, "CopyrightLogo", {0, 470}, {640, 400}, "ui/logo_art.svg");
    // Adjacent literals join into one string, so the breaks between them do not show; line breaks
    // come only from the \n marks.
    AddText(w, copyright, "CopyrightText", {0, -20}, {1000, 560},
            "猫咪翘翘板 "
            "1.0\n<size=7>"
            "倾斜木板，让三只同样的猫咪相遇\n收集猫粮，把小猫养成大猫\n\n策划、美术、音乐与程序\n猫咪翘翘"
            "板制作组</size>\n© 2026 保留所有权利",
            62);
    hc.copyright = &copyright;
    return copyright;
}

// The tab bar along the bottom, one tab per panel; returns the tab labels, which take the
// wallpaper's letter colour.
std::vector<eng::Ref<eng::UIText>> AddTabBar(eng::World& w, GameObject& menu, HomeControl& hc) {
    eng::Ref<HomeControl> ref(&hc);
    std::vector<eng::Ref<eng::UIText>> themed;
    struct Tab {
        const char* name;
        const char* sprite;
        const char* label;
        void (HomeControl::*show)();
    };
    // Tabs stand left to right in this order. Each row pairs a button with the controller method
    // that shows its panel, so a tab can be moved by moving its row.
    const Tab tabs[5] = {{"TabHome", "ui/btn_cathome.svg", "小屋", &HomeControl::ShowHomeMenu},
                         {"TabPaper", "ui/btn_wallpaper.svg", "壁纸", &HomeControl::ShowPaperMenu},
                         {"TabStore", "ui/btn_store.svg", "商店", &HomeControl::ShowStoreMenu},
                         {"TabSetting", "ui/btn_settings.svg", "设置", &HomeControl::ShowSettingMenu},
                         {"TabCopyright", "ui/btn_home.svg", "关于", &HomeControl::ShowCopyright}};
    for (int t = 0; t < 5; ++t) {
        // Copied out of the table because the table is local to this function; the handler then
        // holds the method pointer itself.
        auto show = tabs[t].show;
        // Tabs are 240 apart around the centre: the first at x = -480, the third at 0, the last at
        // 480. A sixth tab would need new spacing.
        auto& b = AddButton(w, menu, tabs[t].name, {-480.0f + 240.0f * static_cast<float>(t), -1130},
                            {190, 190}, tabs[t].sprite, Call(ref, [show](HomeControl& h) { (h.*show)(); }));
        auto& label =
            AddText(w, b, std::string(tabs[t].name) + "Label", {0, -135}, {220, 70}, tabs[t].label, 50);
        label.raycastTarget = true;  // the word under the icon is part of the tab
        themed.emplace_back(&label);
    }
    return themed;
}

// The wallpaper preview, over everything of the menu.
void AddPaperPreview(eng::World& w, GameObject& menu, HomeControl& hc) {
    eng::Ref<HomeControl> ref(&hc);
    // A dim veil over the menu that also keeps touches off it while the preview is open.
    auto& preview = AddImage(w, menu, "PaperPreview", {0, 0}, {1400, 3000}, "", true);
    preview.GetComponent<eng::UIImage>()->color = {0.16f, 0.1f, 0.09f, 0.6f};
    AddImage(w, preview, "PaperPreviewImage", {0, 150}, {900, 1600}, hc.papers[0]);  // child 0
    auto& setPaperButton = AddWideButton(w, preview, "SetPaper", {-230, -870}, {420, 152}, "green",
                                         "设为壁纸", 56, Call(ref, [](HomeControl& h) { h.SetPaper(); }));
    // Takes the UIText on the button object, not the UIButton, so the controller can reach the
    // button's wording.
    hc.setPaper = setPaperButton.GetComponent<eng::UIText>();
    AddWideButton(w, preview, "ClosePaperPreview", {230, -870}, {420, 152}, "orange", "返回", 56,
                  Call(ref, [](HomeControl& h) { h.ClosePaperPreview(); }));
    preview.SetActive(false);
    hc.paperPreview = &preview;
}

// The cat home's three feed buttons (children 6, 7, 8), small to large, each with its price
// and the clips that show it fed or short of food.
void AddFeedButtons(eng::World& w, GameObject& house, const eng::Ref<HomeControl>& ref) {
    const char* feedPics[3] = {"ui/feed_small.svg", "ui/feed_medium.svg", "ui/feed_large.svg"};
    const char* feedNames[3] = {"FeedSmall", "FeedMedium", "FeedLarge"};
    // Display text only: the click passes FeedCat the index, not the price. A changed price has to
    // be changed in the controller's rules as well as here.
    const char* feedPrices[3] = {"300", "2000", "1万"};
    for (int i = 0; i < 3; ++i) {
        auto& b = AddButton(w, house, feedNames[i], {-400.0f + 400.0f * static_cast<float>(i), -1060},
                            {260, 260}, feedPics[i], Call(ref, [i](HomeControl& h) { h.FeedCat(i); }));
        auto& clipsOn = b.AddComponent<eng::ClipPlayer>();
        // The clips wait to be started by name instead of running as soon as the cat home opens.
        clipsOn.playAutomatically = false;
        clipsOn.unscaledTime = true;
        // Each clip switches twice between an icon and the button's own picture and ends on the
        // latter, so the last frame restores the normal look.
        clipsOn.clips = {
            {"fed", {"ui/icon_food.svg", feedPics[i], "ui/icon_food.svg", feedPics[i]}, 0.12f, false, {}},
            {"short", {"ui/icon_lock.svg", feedPics[i], "ui/icon_lock.svg", feedPics[i]}, 0.12f, false, {}}};
        auto& plate = AddImage(w, b, std::string(feedNames[i]) + "Plate", {0, -175}, {260, 80},
                               "ui/label_bg.svg", true);
        AddText(w, plate, std::string(feedNames[i]) + "Price", {0, 0}, {260, 80},
                std::string(feedPrices[i]) + "猫粮", 42);
    }
}

// The cat home: the growth label and slider, the cover button, the food label, the notice box,
// the close button, the three feed buttons and the room, as children 0 to 9 in that order.
void AddCatHome(eng::World& w, GameObject& canvas, HomeControl& hc) {
    // Children are numbered by the order in which they are added, so an object inserted in the
    // middle shifts all the later indexes. Parts such as the slider's fill and knob hang under
    // their own parent and do not count.
    eng::Ref<HomeControl> ref(&hc);
    // Placed under the canvas beside the menu, not inside it, so either can be shown while the
    // other is inactive.
    auto& house = AddRect(w, canvas, "House", {0, 0}, {1260, 2844});
    hc.house = &house;
    auto& grow = AddImage(w, house, "GrowLabel", {0, 1040}, {760, 150}, "ui/label_bg.svg");  // 0
    // The text goes on the label's image object itself, not on a child, and no wording is set
    // here.
    auto& gt = grow.AddComponent<eng::UIText>();
    gt.fontSize = 62;
    gt.color = kLetterCocoa;
    auto& slider = AddImage(w, house, "GrowSlider", {0, 890}, {760, 76}, "ui/slider_track.svg");  // 1
    auto& s = slider.AddComponent<eng::UISlider>();
    // The slider only displays growth, so it takes no input.
    s.interactable = false;
    s.SetEnabled(false);  // drawn by SliderLook
    // Fill and knob start at x = -380, the left end of the 760 wide track, and the fill has no
    // width: an empty bar.
    auto& fill = AddImage(w, slider, "GrowSliderFill", {-380, 0}, {0, 76}, "ui/slider_fill.svg");
    auto& knob = AddImage(w, slider, "GrowSliderKnob", {-380, 0}, {110, 110}, "ui/slider_knob.svg");
    auto& look = slider.AddComponent<SliderLook>();
    look.fill = &fill;
    look.knob = &knob;
    // Has to equal the track's width above, or the fill and knob would not line up with its ends.
    look.width = 760;
    AddWideButton(w, house, "CoverButton", {390, 1255}, {380, 137}, "orange", "设为封面", 54,
                  Call(ref, [](HomeControl& h) { h.SetFatcat(); }));                        // 2
    auto& food = AddImage(w, house, "FoodLabel", {0, 750}, {640, 120}, "ui/label_bg.svg");  // 3
    auto& ft = food.AddComponent<eng::UIText>();
    ft.fontSize = 54;
    ft.color = kLetterCocoa;
    auto& notice = AddImage(w, house, "NoticeBox", {0, 330}, {900, 397}, "ui/notice_box.svg");  // 4
    AddText(w, notice, "NoticeText", {0, 0}, {820, 300}, "", 62);
    // Hidden and without wording until there is something to tell.
    notice.SetActive(false);
    AddButton(w, house, "CloseCatHome", {-505, 1255}, {170, 170}, "ui/btn_close.svg",
              Call(ref, [](HomeControl& h) { h.CloseCatHome(); }));  // 5
    AddFeedButtons(w, house, ref);                                   // 6, 7, 8
    // 9: the room, drawn in the world between the wallpaper and the cat.
    auto& room = w.CreateGameObject("Room", &house.transform());
    auto& rs = room.AddComponent<eng::SpriteRenderer>();
    rs.sprite = "ui/room_bg.svg";
    // As tall as the front camera's full view, and 9/16 of that height in width.
    rs.size = {2 * kFrontViewHalfHeight * 9.0f / 16.0f, 2 * kFrontViewHalfHeight};
    rs.sortingOrder = -50;
    room.AddComponent<CoverView>();
    // The names repeat those of the feed buttons' clips, but these have no frames here.
    hc.clips = {{"fed", {}, 0.1f, false, {}}, {"short", {}, 0.1f, false, {}}};
    house.SetActive(false);
}

}  // namespace

void BuildHome(eng::World& w) {
    AddStateAndAudio(w);
    AddFrontCamera(w);
    auto& wallpaper = AddWallpaper(w);
    // Comes before the areas because each of them writes into hc, and after the wallpaper, which
    // it takes as its background.
    HomeControl& hc = AddHomeControl(w, wallpaper);
    eng::Ref<HomeControl> ref(&hc);

    auto& canvas = AddCanvas(w, "Canvas");
    auto& menu = AddRect(w, canvas, "Menu", {0, 0}, {1260, 2844});
    hc.menu = &menu;
    AddButton(w, menu, "BackButton", {-505, 1255}, {170, 170}, "ui/btn_back.svg",
              Call(ref, [](HomeControl& h) { h.LoadMainPage(); }));

    auto& homePanel = AddHomePanel(w, menu, hc);
    auto& paperPanel = AddPaperPanel(w, menu, hc);
    auto& storePanel = AddStorePanel(w, menu, hc);
    auto& settingPanel = AddSettingPanel(w, menu, hc);
    auto& copyright = AddCopyrightPanel(w, menu, hc);
    // The titles go on last, after the children the controller finds by index.
    PanelTitle(w, homePanel, "猫咪小屋");
    PanelTitle(w, paperPanel, "更换壁纸");
    PanelTitle(w, storePanel, "猫粮商店");
    PanelTitle(w, settingPanel, "设置");
    // Hidden only once they are complete, titles included. No panel is opened here.
    for (GameObject* p : {&homePanel, &paperPanel, &storePanel, &settingPanel, &copyright})
        p->SetActive(false);

    // The tabs hang under the menu, not under a panel, so they stay in place when panels are
    // switched.
    const auto themed = AddTabBar(w, menu, hc);
    // Added after the panels and the tab bar, which it has to cover.
    AddPaperPreview(w, menu, hc);
    AddCatHome(w, canvas, hc);

    // The colours go on the controller's own object and get the tab labels that AddTabBar
    // returned, so the bar has to be built first.
    auto& colours = AddThemeColours(hc.gameObject(), wallpaper);
    colours.home = themed;
}

void RegisterHome() {
    // The builder puts these templates' names into hc.fatcats, so they are registered along with
    // the scene, ahead of it.
    RegisterHomeCatTemplates();
    eng::SceneManager::Register("Home", BuildHome);
}

}  // namespace game
