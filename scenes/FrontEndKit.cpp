/*
 * Builds the objects that the front-end scenes share, from the camera and wallpaper to the
 * home-cat templates and the canvas widgets. The widget helpers stand on one another: a wide
 * button starts as a button, which starts as an image, which starts as a rectangle, and each step
 * adds its component to the same object. The cat tables are tied together by index alone, so
 * number i must mean the same cat in the stems, the kind names and the template names.
 */
#include "scenes/FrontEndKit.h"

#include <cstdio>

#include "Scripts/CoverView.h"
#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/FrontView.h"
#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/PlayVexaAdn.h"
#include "Scripts/SceneControl/ColorControl.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"
#include "scenes/Sounds.h"

namespace game {

namespace {
// The order counts: entry i goes with entry i of kPaperSides, and ColorControl gets both lists. A
// paper added or moved here needs the same change there.
const std::vector<std::string> kPapers = {
    "wallpapers/wallpaper0_cream.svg",  "wallpapers/wallpaper1_sweet.svg",
    "wallpapers/wallpaper2_winter.svg", "wallpapers/wallpaper3_summer.svg",
    "wallpapers/wallpaper4_magnet.svg", "wallpapers/wallpaper5_spacetime.svg",
};
}  // namespace

void AddFrontCamera(eng::World& w) {
    auto& cam = w.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& c = cam.AddComponent<eng::Camera>();
    // Half the height, so 8 shows 16 world units from top to bottom.
    c.orthographicSize = kFrontViewHalfHeight;
    c.backgroundColor = {0.99f, 0.95f, 0.88f, 1};
    // 2844 / 16 = 177.75 canvas units for each world unit.
    cam.AddComponent<FrontView>().canvasPerWorld = kCanvasPerWorld;
}

eng::GameObject& AddWallpaper(eng::World& w) {
    auto& g = w.CreateGameObject("Background");
    auto& sr = g.AddComponent<eng::SpriteRenderer>();
    // Starts on the first paper; ColorControl holds the whole list and this object, to change it
    // later. The size below comes to 9 by 16 world units.
    sr.sprite = kPapers[0];
    // The 9 x 16 picture fills the canvas's height; on phones narrower than 9 : 16 its sides
    // fall off the screen, and it grows where the view reaches beyond it (a tall phone, a notch).
    sr.size = {2 * kFrontViewHalfHeight * 9.0f / 16.0f, 2 * kFrontViewHalfHeight};
    // Far under the home cats, which draw at 10.
    sr.sortingOrder = -100;
    g.AddComponent<CoverView>();
    return g;
}

ColorControl& AddThemeColours(eng::GameObject& owner, eng::GameObject& wallpaper) {
    auto& cc = owner.AddComponent<ColorControl>();
    cc.color = {kLetterLight, kLetterCocoa};
    cc.papers = kPapers;
    cc.bg = &wallpaper;
    cc.sides = kPaperSides;
    return cc;
}

void AddStateAndAudio(eng::World& w) {
    w.CreateGameObject("GameManager").AddComponent<GameManager>();
    w.CreateGameObject("DataPersistenceManager").AddComponent<DataPersistenceManager>().fileName =
        DataPersistenceManager::kGameFileName;
    AddSoundManager();
    PlayVexaAdn::EnsureExists(w);  // the store's videos; a direct start of a scene needs it too
    MusicManager& music = AddMusicManager();
    // The source's own clip, as a scene sets it: what "music on" plays when the game started
    // with the music off and no theme was chosen yet.
    if (auto* src = music.GetComponent<eng::AudioSource>(); src && !music.themes.empty())
        src->clip = music.themes[0];
}

// Each stem is part of a picture's file name: entry 2, "blue", gives
// home_cats/home02_blue_awake.svg. Renaming or moving an entry therefore needs the files renamed
// too, and that one path is also written out in RegisterAds.
const std::vector<std::string>& HomeCatStems() {
    static const std::vector<std::string> s = {"black",   "white",    "blue",    "calico",   "cheese",
                                               "golden",  "british",  "cow",     "silver",   "orange",
                                               "siamese", "lihua",    "fold",    "sphynx",   "lion",
                                               "ragdoll", "napoleon", "persian", "garfield", "mainecoon"};
    return s;
}

// Same order as HomeCatStems: entry 9 is 橘猫 here and "orange" there.
const std::vector<std::string>& HomeCatKindNames() {
    static const std::vector<std::string> s = {"黑猫",   "白猫",     "蓝猫",   "三花猫", "起司美短",
                                               "金渐层", "英短",     "奶牛猫", "银渐层", "橘猫",
                                               "暹罗猫", "狸花猫",   "折耳猫", "无毛猫", "狮子猫",
                                               "布偶猫", "拿破仑猫", "波斯猫", "加菲猫", "缅因猫"};
    return s;
}

const std::vector<std::string>& HomeCatTemplateNames() {
    // The lambda runs once, on the first call; later calls return the same list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 20; ++i) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "HomeCat%02d", i);
            v.emplace_back(buf);
        }
        return v;
    }();
    return names;
}

void RegisterHomeCatTemplates() {
    for (int i = 0; i < 20; ++i) {
        char base[64];
        std::snprintf(base, sizeof base, "home_cats/home%02d_%s_", i,
                      HomeCatStems()[static_cast<size_t>(i)].c_str());
        // The template's lambda keeps its own copy of this path start, because it can run long
        // after base has gone out of scope.
        const std::string b = base;
        eng::Templates::Register(HomeCatTemplateNames()[static_cast<size_t>(i)], [b](eng::Prefab& p) {
            auto& g = p.root();
            auto& sr = g.AddComponent<eng::SpriteRenderer>();
            sr.sprite = b + "awake.svg";
            sr.size = {2.4f, 2.4f};
            sr.sortingOrder = 10;
            // The picture reaches 1.2 units from its centre, so a touch on its outermost rim
            // misses the cat.
            g.AddComponent<eng::CircleCollider2D>().SetRadius(1.0f);
            auto& a = g.AddComponent<eng::Animator>();
            // Eating swaps between two pictures, beginning and ending on the eating one. Touched
            // and eating, the two states marked false, are the ones that leave by Finished below.
            a.states = {
                {"awake", {b + "awake.svg"}, 0.1f, true},
                {"asleep", {b + "asleep.svg"}, 0.1f, true},
                {"touched", {b + "touched.svg"}, 0.9f, false},
                {"eating",
                 {b + "eating.svg", b + "awake.svg", b + "eating.svg", b + "awake.svg", b + "eating.svg"},
                 0.3f,
                 false},
            };
            using W = eng::AnimTransition::When;
            // "eat" works from every state, but "touch" only from awake and asleep, so a touch
            // does not break off a meal. Touched and eating both end in awake, even for a cat that
            // was asleep: with "sleep" still true it goes touched, awake, then asleep again.
            a.transitions = {
                {"*", "eating", W::Trigger, "eat"},         {"awake", "touched", W::Trigger, "touch"},
                {"asleep", "touched", W::Trigger, "touch"}, {"touched", "awake", W::Finished, ""},
                {"eating", "awake", W::Finished, ""},       {"awake", "asleep", W::BoolTrue, "sleep"},
                {"asleep", "awake", W::BoolFalse, "sleep"},
            };
            a.defaultState = "awake";
            // The cats' animation runs on unscaled time, so it does not follow the game's time
            // scale.
            a.unscaledTime = true;
        });
    }
}

// The canvas keeps its default design size, whose height of 2844 is the one kCanvasPerWorld is
// worked out from.
eng::GameObject& AddCanvas(eng::World& w, const std::string& name, int sortingOrder) {
    auto& g = w.CreateGameObject(name);
    g.AddComponent<eng::Canvas>().sortingOrder = sortingOrder;
    return g;
}

eng::GameObject& AddRect(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vector2 pos,
                         eng::Vector2 size) {
    // The parent link is what places the rectangle: UIRect adds up the positions of its ancestors
    // until it meets the canvas. A child at (0, 100) in a rectangle at (50, 0) lands at (50, 100).
    auto& g = w.CreateGameObject(name, &parent.transform());
    auto& r = g.AddComponent<eng::UIRect>();
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return g;
}

eng::GameObject& AddImage(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vector2 pos,
                          eng::Vector2 size, const std::string& sprite, bool blocksTouches) {
    auto& g = AddRect(w, parent, name, pos, size);
    auto& img = g.AddComponent<eng::UIImage>();
    img.sprite = sprite;
    // UIImage would take touches by default, and UISystem::HitTest stops at such an image even
    // when no button handles the press. A decoration must have this off, or it swallows presses
    // meant for what lies below it.
    img.raycastTarget = blocksTouches;
    return g;
}

eng::UIText& AddText(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vector2 pos,
                     eng::Vector2 size, const std::string& text, float fontSize, eng::Color color) {
    auto& g = AddRect(w, parent, name, pos, size);
    // The text's own raycastTarget stays false, so a press passes through it to whatever lies
    // below.
    auto& t = g.AddComponent<eng::UIText>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

eng::GameObject& AddButton(eng::World& w, eng::GameObject& parent, const std::string& name, eng::Vector2 pos,
                           eng::Vector2 size, const std::string& sprite, std::function<void()> onClick) {
    auto& g = AddImage(w, parent, name, pos, size, sprite, true);
    auto& b = g.AddComponent<eng::UIButton>();
    // Click calls every listener, and calling an empty std::function throws, so an empty one is
    // left out. The button then still takes presses but does nothing.
    if (onClick) b.AddListener(std::move(onClick));
    return g;
}

eng::GameObject& AddWideButton(eng::World& w, eng::GameObject& parent, const std::string& name,
                               eng::Vector2 pos, eng::Vector2 size, const std::string& colour,
                               const std::string& label, float fontSize, std::function<void()> onClick) {
    // The colour is spliced into the file name, so it has to be one that has a ui/btn_wide_
    // picture.
    auto& g = AddButton(w, parent, name, pos, size, "ui/btn_wide_" + colour + ".svg", std::move(onClick));
    // The label sits on the button's own object instead of a child, so it shares the button's
    // rectangle and a press on the word is already a press on the button.
    auto& t = g.AddComponent<eng::UIText>();
    t.text = label;
    t.fontSize = fontSize;
    t.color = kLetterLight;
    return g;
}

}  // namespace game
