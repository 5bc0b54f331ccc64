// The Play scene: the level controller and everything it refers to.
//
// The field, as designed for a portrait phone (world units; the fitted camera shows 12.4 x 28,
// x from -6.2 to 6.2; on a screen wider than the design it shows less height, and ViewFrame
// raises it to keep the top row below the notch: y from -8 to 14 on a 360 x 640 phone, from
// -3.1 to 13.45 on a 3:4 tablet):
//
// - Pieces keep the art's size: a body circle of radius 0.75 (a cat about 1.6 across with its
//   ears), so that eight fit side by side and the faces read at a glance on a phone.
// - Gravity is the physics default, 9.81 units/s² downwards. A cat falls from its lane
//   (y 6.7) to the level plank in about 1.1 s, less than the fastest drop interval (1.8 s),
//   so one cat has landed before the next leaves its lane and the player can follow each.
// - The plank is pivoted at the origin, as the lever gesture measures from there, and
//   stretched to reach x = ±5.4 (see PlayTemplates.cpp): cats from all three lanes land on
//   wood. Friction 0.6 against the pieces' 0.5 (about 0.55 in contact) lets a gently tilted
//   heap slide together rather than skate away; bounce 0.05 lets cats land and stay, so that
//   a heap forms and equal cats rest against each other long enough to pair.
// - Walls stand at the screen's edges, from y = 1.5 up (was 2.6): they keep cats tossed by a
//   flick or dropped on a tall heap inside the field, and reach down beside the level plank's
//   ends (0.8 from them, less than a cat), so the plank's own rocking cannot throw a cat out;
//   a plank tilted by more than about 8 degrees lowers one end far enough under them to spill
//   the cats that reach that end. The player's relief valve against a growing heap is thus the
//   same gesture that brings equal cats together, and only the player opens it.
// - The plain board (plank 0, of levels 1-5 and many later ones; drawn in make_art.py) has
//   lips at its ends, 0.5 high: no cat lying on the board rolls over them, only cats on top of
//   the heap. With the walls they make an untouched field keep every cat, so doing nothing
//   fills it into the fail zone in under a minute, most often before chance has made three
//   matches, while a player who tilts spills the heap's upper cats over the lower lip and,
//   with the cats kept in play, makes matches sooner than on the open board.
// - Spilled cats fall through the empty lower half of the screen (where the finger works the
//   plank) and are removed by the drain at the bottom edge, with a vanish puff. A spilled cat
//   costs nothing but the match it might have made.
// - The fail zone is a band just below the drop lanes, from y 4.1 to 4.75 (Play.h): a heap
//   that has grown three cats high reaches into it. A falling cat starts above it and crosses
//   it in a third of a second, well under the 0.5 s of the warning. When the heap rests in the band
//   the warning shows, and the player has 1.2 s to tilt the top cats off before the attempt
//   fails. So the pressure of a level is the heap's height: more kinds (up to six in the drop
//   list), diamonds that no match takes, frozen cats and the black hole's extra pieces all make
//   it grow faster, while the tools and the money bag cut it down, as the level table intends.
//   Level 1 (three kinds, three matches) passes with a little tilting and fails untouched in
//   most tries (the lips and the walls above; the band alone could not do it without failing
//   the heap at two layers, which the later levels cannot afford). The pieces roll stiffly
//   (RollingDrag 20): the idle rocking barely moves them, so doing nothing builds a heap
//   instead of a slow conveyor that sorts the cats. catseesaw-balance measures all of this.
// - Touch buttons sit in the top bar, above the lanes, as world colliders (the controller
//   reads touches through the physics point query); the result panel covers the field's middle.
#include "scenes/Play.h"

#include <string>

#include "Scripts/CameraAdjust.h"
#include "Scripts/CoverView.h"
#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/DataAndSave/LevelData.h"
#include "Scripts/PlayPart/DisappearManager.h"
#include "Scripts/PlayPart/FieldBounds.h"
#include "Scripts/PlayPart/FieldDrain.h"
#include "Scripts/PlayPart/PlayDisappear.h"
#include "Scripts/PlayPart/RollingDrag.h"
#include "Scripts/PlayVexaAdn.h"
#include "Scripts/SceneControl/ColorControl.h"
#include "Scripts/SceneControl/FogVeil.h"
#include "Scripts/SceneControl/LevelControl.h"
#include "Scripts/SceneControl/ResultPanel.h"
#include "Scripts/ViewFrame.h"
#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Share.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/FrontEndKit.h"
#include "scenes/Hazards.h"
#include "scenes/Pieces.h"
#include "scenes/Sounds.h"

namespace game {

namespace {

constexpr eng::Color kCocoa{0.29f, 0.18f, 0.16f, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr float kTopRow = 12.7f;
constexpr float kScoreRow = 11.25f;
constexpr float kPreviewRow = 8.75f;
constexpr float kWallBottom = 1.5f;  // the side walls run from here to the top of the field (y 16)

std::string Two(int i) {
    return (i < 10 ? "0" : "") + std::to_string(i);
}

eng::SpriteRenderer& Sprite(eng::GameObject& g, const std::string& sprite, eng::Vector2 size, int order) {
    auto& sr = g.AddComponent<eng::SpriteRenderer>();
    sr.sprite = sprite;
    sr.size = size;
    sr.sortingOrder = order;
    return sr;
}

eng::TextLabel& Label(eng::GameObject& g, const std::string& text, float size, eng::Color color,
                      int order = 100) {
    auto& l = g.AddComponent<eng::TextLabel>();
    l.text = text;
    l.fontSize = size;
    l.color = color;
    l.sortingOrder = order;
    return l;
}

eng::GameObject& Object(eng::World& w, const std::string& name, eng::Vector2 at,
                        eng::GameObject* parent = nullptr) {
    auto& g = w.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    g.transform().SetPosition(at);
    return g;
}

// A touch button: a trigger box (touches are found by the point query, pieces pass through),
// its picture and, for the wide ones, its label on top.
eng::BoxCollider2D& Button(eng::World& w, const std::string& name, eng::Vector2 at, eng::Vector2 size,
                           const std::string& sprite, const std::string& label, eng::GameObject* parent,
                           int order, float fontSize = 0.5f) {
    auto& g = Object(w, name, at, parent);
    auto& box = g.AddComponent<eng::BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    Sprite(g, sprite, size, order);
    if (!label.empty()) Label(g, label, fontSize, kWhite, order + 1);
    return box;
}

eng::GameObject& Wall(eng::World& w, const std::string& name, eng::Vector2 at, eng::Vector2 size) {
    auto& g = Object(w, name, at);
    auto& box = g.AddComponent<eng::BoxCollider2D>();
    box.SetSize(size);
    // Slippery (was 0.2): a cat or a magnet's cluster pressed against a wall slides down it
    // instead of hanging there in the fail zone.
    box.SetFriction(0);
    return g;
}

eng::Ref<eng::GameObject> Root(const std::string& templ) {
    return eng::Ref<eng::GameObject>(eng::Templates::FindRoot(templ));
}

// ---- the areas of the scene, each built by one function, in the order the scene makes them ----

// Persistent objects, so that the scene can be started directly: the first of each stays.
void AddPersistentObjects(eng::World& w) {
    auto& state = w.CreateGameObject("GameManager");
    state.AddComponent<GameManager>();
    w.CreateGameObject("DataPersistenceManager").AddComponent<DataPersistenceManager>().fileName =
        DataPersistenceManager::kGameFileName;
    AddSoundManager();
    AddMusicManager();
    PlayVexaAdn::EnsureExists(w);
}

// The fitted camera and the wallpaper behind everything; returns the wallpaper.
eng::GameObject& AddCameraAndWallpaper(eng::World& w) {
    auto& cam = Object(w, "Main Camera", {0, 0});
    cam.SetTag("MainCamera");
    cam.AddComponent<eng::Camera>().backgroundColor = {0.99f, 0.95f, 0.88f, 1};
    cam.AddComponent<CameraAdjust>();
    cam.AddComponent<ViewFrame>();  // after the fit: raises the view to keep the top row

    auto& bg = Object(w, "Wallpaper", {0, 0});
    Sprite(bg, "wallpapers/wallpaper0_cream.svg", {15.75f, 28}, -100);
    bg.AddComponent<CoverView>();
    return bg;
}

struct Field {
    eng::GameObject& pieces;  // "KittyParent": every piece is put under it
    eng::GameObject& tools;   // "ToolParent"
};

// Side walls above the plank's height, the drain under the field, and the parents of the
// pieces and the tools.
Field AddField(eng::World& w) {
    // From y 1.5 up (was 2.6): they now reach down beside the plank's ends, so a cat that
    // rides up over an end while the plank rocks by itself is held in play, while a plank
    // tilted by a player drops its lower end under them and spills that end's cats.
    Wall(w, "WallLeft", {-6.5f, (kWallBottom + 16) / 2}, {0.6f, 16 - kWallBottom});
    Wall(w, "WallRight", {6.5f, (kWallBottom + 16) / 2}, {0.6f, 16 - kWallBottom});
    auto& drain = Object(w, "Drain", {0, kDrainY});
    auto& drainBox = drain.AddComponent<eng::BoxCollider2D>();
    drainBox.SetSize({60, 1.2f});
    drainBox.SetIsTrigger(true);
    drain.AddComponent<FieldDrain>();

    auto& pieces = Object(w, "KittyParent", {0, 0});
    // A stiff roll (was 3): the plank's idle rocking no longer carries the heap along like a
    // conveyor that sorts the cats for a player who does nothing; a real tilt still moves them.
    pieces.AddComponent<RollingDrag>().angularDrag = 20;
    auto& bounds = pieces.AddComponent<FieldBounds>();
    bounds.halfWidth = drainBox.size().x / 2;
    bounds.bottom = kDrainY - 5;
    auto& toolsRoot = Object(w, "ToolParent", {0, 0});
    return {pieces, toolsRoot};
}

struct TopBar {
    eng::BoxCollider2D& back;
    eng::TextLabel& levelText;
    eng::BoxCollider2D& stop;
    eng::BoxCollider2D& speed;
    eng::TextLabel& score;
    eng::TextLabel& aim;
};

// Top bar: back, heading, pause and drop speed; under it the food and the target.
TopBar AddTopBar(eng::World& w) {
    auto& back = Button(w, "BackButton", {-5.3f, kTopRow}, {1.2f, 1.2f}, "ui/btn_back.svg", "", nullptr, 110);
    auto& heading = Object(w, "LevelText", {-2.3f, kTopRow});
    auto& levelText = Label(heading, "第1关", 0.85f, kCocoa);
    auto& stop = Button(w, "PauseButton", {2.05f, kTopRow}, {2.3f, 0.85f}, "ui/btn_wide_orange.svg", "暂停",
                        nullptr, 110);
    auto& speed = Button(w, "SpeedButton", {4.85f, kTopRow}, {2.3f, 0.85f}, "ui/btn_wide_green.svg", "快速",
                         nullptr, 110);
    auto& bar = Object(w, "TopBar", {0, kScoreRow});
    Sprite(bar, "play/top_bar.svg", {12.2f, 1.63f}, 90);
    auto& scoreObj = Object(w, "ScoreText", {-2.9f, kScoreRow});
    auto& score = Label(scoreObj, "猫粮:0", 0.7f, kCocoa);
    auto& aimObj = Object(w, "AimText", {2.9f, kScoreRow});
    auto& aim = Label(aimObj, "目标:10", 0.7f, kCocoa);
    return {back, levelText, stop, speed, score, aim};
}

// Preview boxes over the three lanes; box 0 drops next. Returns the boxes, left to right.
std::vector<eng::Ref<eng::GameObject>> AddPreviewBoxes(eng::World& w) {
    std::vector<eng::Ref<eng::GameObject>> boxes;
    for (int i = 0; i < 3; ++i) {
        const float x = LevelControl::kLanes[i].x;
        auto& box = Object(w, "PreviewBox" + std::to_string(i), {x, kPreviewRow});
        Sprite(box, "", {1.1f, 1.1f}, 96);
        auto& frame = Object(w, "Frame", {x, kPreviewRow}, &box);
        Sprite(frame, i == 0 ? "play/preview_box_next.svg" : "play/preview_box.svg", {1.4f, 1.44f}, 95);
        auto& mark = Object(w, "LaneMark" + std::to_string(i), {x, 7.6f});
        Sprite(mark, "play/lane_mark.svg", {0.7f, 0.7f}, 3);
        boxes.emplace_back(&box);
    }
    return boxes;
}

// The start banner with the level's target, hidden until an attempt begins.
eng::GameObject& AddBeginBanner(eng::World& w) {
    auto& banner = Object(w, "BeginBanner", {0, 3.2f});
    Sprite(banner, "play/start_banner.svg", {7, 1.5f}, 80);
    auto& bannerText = Object(w, "BeginText", {0, 3.2f}, &banner);
    Label(bannerText, "目标: ", 0.75f, kCocoa, 81);
    banner.SetActive(false);
    return banner;
}

// The fog over the field: open, closing, closed and clearing, on the controller's triggers.
// All three covered states show the closed picture; FogVeil fades it in while closing and out
// while clearing, so that the clip lengths are how long the fog takes to roll in and to lift.
eng::GameObject& AddFog(eng::World& w) {
    auto& fog = Object(w, "Fog", {0, 0});
    Sprite(fog, "", {15.75f, 28}, kFogOrder);
    fog.AddComponent<CoverView>();
    auto& anim = fog.AddComponent<eng::Animator>();
    // Closing over 2.5 s (was a 0.4 s cut): a person sees the heap fade, then nothing, and the
    // fog still hides the field fully for 6.5 s of its 9. Clearing over 2 s (was 0.4 s): it
    // lifts as it came.
    anim.states = {{"fogOpen", {}, 0.1f, true},
                   {"fogClosing", {"play/fog_closed.svg"}, 2.5f, false},
                   {"fogClose", {"play/fog_closed.svg"}, 0.5f, true},
                   {"fogClearing", {"play/fog_closed.svg"}, 2.0f, false}};
    anim.defaultState = "fogOpen";
    using W = eng::AnimTransition::When;
    anim.transitions = {{"fogOpen", "fogClosing", W::Trigger, "close"},
                        {"fogClosing", "fogClose", W::Finished, ""},
                        // Cleared while still closing (the level ends, the windmill), it turns back.
                        {"fogClosing", "fogClearing", W::Trigger, "open"},
                        {"fogClose", "fogClearing", W::Trigger, "open"},
                        {"fogClearing", "fogOpen", W::Finished, ""}};
    // fog_closed.svg lays its veil at 0.9 opacity over the whole field, its clouds on top
    // (assets/make_art.py, fog).
    fog.AddComponent<FogVeil>().pictureOpacity = 0.9f;
    return fog;
}

// What the controller is wired to: the sheet and its three buttons.
struct ResultPanelParts {
    eng::GameObject& semi;
    eng::BoxCollider2D& haode;  // next level
    eng::BoxCollider2D& replay;
    eng::BoxCollider2D& reborn;  // watch a video to go on
    eng::BoxCollider2D& share;   // the attempt as a link, where the platform shares
};

// The result panel (ResultPanel) and its six named parts, also its children in this order: pass
// heading, reward picture, text, pass buttons, fail buttons, endless-mode score.
//
// From the panel's centre (y 2.4, high enough that the whole panel shows on a 3:4 screen with a
// home indicator): the heading in its own row above the glow of the panel's art (centred 0.5
// above the panel's centre, rays to 1.94), the picture on the glow, the text under it, and the
// buttons inside the panel's inner border.
ResultPanelParts AddResultPanel(eng::World& w) {
    constexpr float kY = 2.4f;
    auto& semi = Object(w, "ResultPanel", {0, kY});
    Sprite(semi, "play/result_panel.svg", {7.6f, 9.2f}, 120);
    // A dim veil over the whole field behind the panel, so the panel reads as the moment's focus.
    // A flat fill (a picture stretched this far would be rasterised at several times the
    // screen's size): the label plates' warm white under the dim tint.
    auto& veil = Sprite(semi, "", {40, 70}, 118);
    veil.fill = true;
    veil.color = {0.24f, 0.157f, 0.132f, 0.5f};
    auto& passHead = Object(w, "PassHead", {0, kY + 3.45f}, &semi);
    Label(passHead, "过关啦！", 1.0f, kCocoa, 125);
    auto& picture = Object(w, "RewardPicture", {0, kY + 0.5f}, &semi);
    Sprite(picture, "rewards/reward00_gift.svg", {2.8f, 2.8f}, 124);
    auto& player = picture.AddComponent<eng::ClipPlayer>();
    player.playAutomatically = true;
    player.unscaledTime = true;  // the panel also shows while the game is paused
    auto& notice = Object(w, "ResultText", {0, kY - 1.9f}, &semi);
    Label(notice, "", 0.72f, kCocoa, 125);
    constexpr float kButtons = kY - 3.3f;
    auto& passGroup = Object(w, "PassButtons", {0, kButtons}, &semi);
    auto& haode = Button(w, "NextButton", {0, kButtons}, {3.6f, 1.3f}, "ui/btn_wide_green.svg", "下一关",
                         &passGroup, 126, 0.6f);
    auto& failGroup = Object(w, "FailButtons", {0, kButtons}, &semi);
    auto& replay = Button(w, "ReplayButton", {-1.6f, kButtons}, {3.0f, 1.2f}, "ui/btn_wide_orange.svg",
                          "重新开始", &failGroup, 126, 0.52f);
    auto& reborn = Button(w, "ReviveButton", {1.6f, kButtons}, {3.0f, 1.2f}, "ui/btn_wide_green.svg",
                          "看视频继续", &failGroup, 126, 0.52f);
    auto& endless = Object(w, "EndlessText", {0, kY + 0.5f}, &semi);
    Label(endless, "", 0.8f, kCocoa, 125);
    for (auto* g : {&passHead, &picture, &notice, &passGroup, &failGroup, &endless}) g->SetActive(false);
    semi.SetActive(false);
    auto& panel = semi.AddComponent<::ResultPanel>();
    panel.passHead = &passHead;
    panel.picture = &picture;
    panel.notice = &notice;
    panel.passButtons = &passGroup;
    panel.failButtons = &failGroup;
    panel.endlessScore = &endless;
    // Apart from the six parts, last of the panel's children, in its top right corner: the
    // attempt as a link to share. Only a platform that shares shows it, but its box is in the
    // physics world on every build. A collider made or removed reshapes Box2D's broad-phase
    // tree, and the tree's shape decides the order in which a step finds its new contacts and
    // so the order it solves them in: with the box on the web alone, a web replay parted from
    // the native one where a diamond landed on two of a plank's pieces in one step. Elsewhere
    // the button is not drawn, and a tap on it offers nothing (Share has nowhere to send it).
    const eng::Vector2 corner = eng::Vector2(semi.transform().position()) + eng::Vector2{2.75f, 3.75f};
    auto& share =
        Button(w, "ShareButton", corner, {1.6f, 0.8f}, "ui/btn_wide_orange.svg", "分享", &semi, 126, 0.45f);
    if (!eng::Share::Available()) {
        share.gameObject().GetComponent<eng::SpriteRenderer>()->SetEnabled(false);
        share.gameObject().GetComponent<eng::TextLabel>()->SetEnabled(false);
    }
    return {semi, haode, replay, reborn, share};
}

// The vanish pool, parked right of the field.
void AddVanishPool(eng::World& w, eng::GameObject& pieces) {
    auto& pool = Object(w, "DisappearManager", {0, 0});
    for (int i = 0; i < 12; ++i) {
        auto& fx = Object(w, "Vanish" + std::to_string(i), DisappearManager::ParkingPosition(i), &pool);
        Sprite(fx, "play/vanish_0.svg", {2, 2}, 30);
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
    dm.fireball = Root(kFireBallTemplate);
    dm.kittyParent = eng::Ref<eng::GameObject>(&pieces);
}

// The level controller's object: its first child is the warning sign, then the fail zone's
// mark; it carries the fail zone itself, the level table and the theme colours.
eng::GameObject& AddControllerObject(eng::World& w, eng::GameObject& bg, eng::TextLabel& levelText) {
    auto& ctrlObj = Object(w, "LevelControl", {0, 0});
    auto& sign = Object(w, "FailWarning", {0, (kFailZoneBottom + kFailZoneTop) / 2}, &ctrlObj);
    Sprite(sign, "play/fail_warning.svg", {2.1f, 2.0f}, kWarningOrder);
    sign.SetActive(false);
    auto& zoneMark = Object(w, "FailZoneMark", {0, kFailZoneBottom}, &ctrlObj);
    Sprite(zoneMark, "play/fail_zone.svg", {12.4f, 0.83f}, 4);
    auto& zone = ctrlObj.AddComponent<eng::BoxCollider2D>();
    zone.SetSize({12.4f, kFailZoneTop - kFailZoneBottom});
    zone.SetOffset({0, (kFailZoneBottom + kFailZoneTop) / 2});
    zone.SetIsTrigger(true);
    zone.SetEnabled(false);
    ctrlObj.AddComponent<LevelData>();
    auto& colors = ctrlObj.AddComponent<ColorControl>();
    colors.color = {kWhite, kCocoa};
    colors.papers = {"wallpapers/wallpaper0_cream.svg",  "wallpapers/wallpaper1_sweet.svg",
                     "wallpapers/wallpaper2_winter.svg", "wallpapers/wallpaper3_summer.svg",
                     "wallpapers/wallpaper4_magnet.svg", "wallpapers/wallpaper5_spacetime.svg",
                     "wallpapers/wallpaper6_finale.svg"};
    colors.bg = eng::Ref<eng::GameObject>(&bg);
    colors.sides = kPaperSides;
    colors.playTop = {eng::Ref<eng::TextLabel>(&levelText)};
    colors.playMid = {};
    return ctrlObj;
}

// The level controller's lists of templates and pictures: every piece with its preview face,
// every tool and plank, the reward pictures and the reward picture's clips.
void FillLevelLists(LevelControl& lc) {
    for (const auto& n : PlayPieceNames()) lc.allKitty.push_back(Root(n));
    const auto& cats = CatTemplateNames();
    for (size_t i = 0; i < cats.size(); ++i) {
        const std::string stem = cats[i].substr(cats[i].find('_') + 1);
        lc.allFaces.push_back("faces/face" + Two(static_cast<int>(i)) + "_" + stem + ".svg");
    }
    for (const piece::DropKind& k : piece::kDropKinds)
        lc.allFaces.push_back("faces/face_" + std::string(k.face) + ".svg");
    for (const auto& n : PlayToolNames()) lc.allTools.push_back(Root(n));
    for (const auto& n : PlayPlankNames()) lc.allDowns.push_back(Root(n));
    static const char* const kRewardStems[58] = {"gift",
                                                 "fail",
                                                 "newcat_calico",
                                                 "newcat_cheese",
                                                 "newcat_golden",
                                                 "newcat_british",
                                                 "newcat_cow",
                                                 "newcat_silver",
                                                 "newcat_orange",
                                                 "newcat_siamese",
                                                 "newcat_lihua",
                                                 "newcat_fold",
                                                 "newcat_sphynx",
                                                 "newcat_lion",
                                                 "newcat_ragdoll",
                                                 "newcat_napoleon",
                                                 "newcat_persian",
                                                 "newcat_garfield",
                                                 "newcat_mainecoon",
                                                 "homecat_black",
                                                 "homecat_white",
                                                 "homecat_blue",
                                                 "homecat_calico",
                                                 "homecat_cheese",
                                                 "homecat_golden",
                                                 "homecat_british",
                                                 "homecat_cow",
                                                 "homecat_silver",
                                                 "homecat_orange",
                                                 "homecat_siamese",
                                                 "homecat_lihua",
                                                 "homecat_fold",
                                                 "homecat_sphynx",
                                                 "homecat_lion",
                                                 "homecat_ragdoll",
                                                 "homecat_napoleon",
                                                 "homecat_persian",
                                                 "homecat_garfield",
                                                 "homecat_mainecoon",
                                                 "special_diamond",
                                                 "special_sun",
                                                 "special_winter",
                                                 "special_summer",
                                                 "special_plus",
                                                 "special_minus",
                                                 "tool_biscuit",
                                                 "tool_laser_yellow",
                                                 "tool_mask",
                                                 "tool_catnip",
                                                 "tool_laser_green",
                                                 "tool_fishbone",
                                                 "tool_yarn",
                                                 "tool_laser_red",
                                                 "tool_feather",
                                                 "tool_godzilla",
                                                 "tool_moneybag",
                                                 "tool_windmill",
                                                 "blackhole"};
    for (int i = 0; i < 58; ++i)
        lc.items.push_back("rewards/reward" + Two(i) + "_" + kRewardStems[i] + ".svg");
    // The four clips of the reward picture, one per kind of reward (nothing new or a failure, a
    // new piece, a tool, a cat-home cat). They move the picture's scale and show no frames of
    // their own: the picture is the level's own reward, set just before the clip.
    lc.anims = {{"gift", {}, 0.08f, false, {0.4f, 1.12f, 0.96f, 1.0f}},                  // a soft pop
                {"newthing", {}, 0.07f, false, {0.2f, 1.25f, 0.9f, 1.1f, 0.97f, 1.0f}},  // a bouncy arrival
                {"tool", {}, 0.06f, false, {0.5f, 1.2f, 0.9f, 1.15f, 0.95f, 1.0f}},      // a quick double pop
                {"homecat", {}, 0.1f, false, {0.6f, 1.1f, 1.0f, 1.06f, 1.0f}}};          // a gentle nod
}

void BuildPlay(eng::World& w) {
    AddPersistentObjects(w);
    auto& bg = AddCameraAndWallpaper(w);
    const Field field = AddField(w);
    const TopBar top = AddTopBar(w);
    auto boxes = AddPreviewBoxes(w);
    auto& banner = AddBeginBanner(w);
    auto& fog = AddFog(w);
    const ResultPanelParts result = AddResultPanel(w);
    AddVanishPool(w, field.pieces);

    // The level controller, wired to all of it.
    auto& lc = AddControllerObject(w, bg, top.levelText).AddComponent<LevelControl>();
    lc.levelText = eng::Ref<eng::TextLabel>(&top.levelText);
    lc.begin = eng::Ref<eng::GameObject>(&banner);
    lc.stop = eng::Ref<eng::Collider2D>(&top.stop);
    lc.back = eng::Ref<eng::Collider2D>(&top.back);
    lc.interval = eng::Ref<eng::Collider2D>(&top.speed);
    lc.haode = eng::Ref<eng::Collider2D>(&result.haode);
    lc.replay = eng::Ref<eng::Collider2D>(&result.replay);
    lc.reborn = eng::Ref<eng::Collider2D>(&result.reborn);
    lc.share = eng::Ref<eng::Collider2D>(&result.share);
    lc.score = eng::Ref<eng::TextLabel>(&top.score);
    lc.aim = eng::Ref<eng::TextLabel>(&top.aim);
    lc.semi = eng::Ref<eng::GameObject>(&result.semi);
    lc.kittyParent = eng::Ref<eng::GameObject>(&field.pieces);
    lc.toolParent = eng::Ref<eng::GameObject>(&field.tools);
    lc.tutorial = Root("tutorial");
    lc.fog = eng::Ref<eng::GameObject>(&fog);
    lc.blackhole = Root("blackhole");
    lc.boxFaces = boxes;
    FillLevelLists(lc);

    // Pieces that the runner's scripts spawn go where the controller puts its own.
    eng::ScriptHooks::SetSpawnParentFinder([]() -> eng::Transform* {
        if (auto* c = eng::World::Current().FindObjectOfType<LevelControl>())
            if (auto* kp = c->kittyParent.Get()) return &kp->transform();
        return nullptr;
    });
}

}  // namespace

void RegisterPlayScene() {
    eng::SceneManager::Register("Play", BuildPlay);
}

}  // namespace game
