#pragma once
// HomeControl: the home scene "Home", the menu hub between levels. Five panels (the cat-home
// list, the wallpapers, the store, the settings and the copyright page), the wallpaper
// preview and choice, the music and sound switches, the level reset with its confirmation,
// the store's rewarded videos (three a day, 5000 food each), and the cat home, where a
// collected cat is fed, digests in real time and grows.
//
// The store never talks to the advertising platform: it raises PlayAdn on the event hub and
// hears GetAdnReward back, always on the main thread: the adapter (PlayVexaAdn) queues every
// platform callback in its AdCallbackQueue and raises the event from its Update.
//
// Every setting change, reset, wallpaper choice, reward and cat-home change saves at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class GameManager;
class SoundManager;
class MusicManager;
namespace eng {
class UIText;
class UIButton;
}  // namespace eng

class HomeControl : public eng::Behaviour {
    ENGINE_COMPONENT(HomeControl)
public:
    static constexpr float kCatX = 1.95f, kCatY = -3.86f;
    static constexpr std::int32_t kRewardFood = 5000;

    eng::Ref<GameManager> gameManager;
    eng::Ref<SoundManager> soundManager;
    eng::Ref<MusicManager> musicManager;
    eng::Ref<eng::GameObject> background;
    // The five panels. home: child 0 the empty notice, child 1 the list, whose child 0 is the
    // content; paper: child 0's child 0 is the content of the wallpaper list.
    eng::Ref<eng::GameObject> home, paper, store, setting, copyright;
    // The settings pairs: each object carries its tick (a UIImage) and a UIButton.
    eng::Ref<eng::GameObject> musicOn, musicOff, soundOn, soundOff;
    eng::Ref<eng::GameObject> reallyReset, resetSuccessful;
    eng::Ref<eng::GameObject> paperPreview;               // child 0 carries the preview image
    eng::Ref<eng::UIText> setPaper;                       // its object also carries the button
    eng::Ref<eng::GameObject> menu;                       // hidden while a cat home is open
    eng::Ref<eng::GameObject> house;                      // the cat home view
    std::vector<std::string> papers;                      // full-size wallpaper pictures by number
    std::vector<std::string> fatcats;                     // cat templates by cat number 0 to 19
    std::vector<eng::Ref<eng::GameObject>> homes;         // cat-home entries, unlocking order
    std::vector<eng::Ref<eng::GameObject>> papersLittle;  // thumbnails unlocked by levels
    // Feedback on a feed button: 0 after a feeding, 1 when the food is not enough. Played by
    // name on the button's ClipPlayer.
    std::vector<eng::SpriteClip> clips;
    eng::Color tickColor = eng::Color::white();
    eng::Ref<eng::GameObject> selected;  // the panel shown
    std::int32_t paperNum = 0;           // the wallpaper in the preview
    // The open cat home.
    std::int32_t fatcatNum = 0;
    std::int32_t totalGrow = 0;
    eng::Ref<eng::GameObject> fatcat;
    std::int32_t oneStageNeedFood = 900;  // N
    std::int32_t digestSpeed = 30;        // food digested a minute
    // The store.
    std::int32_t reward = 0;  // videos rewarded on the current store day, 0 to 3
    eng::Ref<eng::UIButton> getFood;
    eng::Ref<eng::UIButton> openStore;  // the menu's store button as the scene data names it; its
                                        // click is wired by the scene builder, so never read
    eng::Ref<eng::UIText> watch;
    eng::Ref<eng::UIText> haode;
    void ForEachRef(eng::RefVisitor& v) override {
        v(gameManager, soundManager, musicManager, background, home, paper, store, setting, copyright,
          musicOn, musicOff, soundOn, soundOff, reallyReset, resetSuccessful, paperPreview, setPaper, menu,
          house, homes, papersLittle, selected, fatcat, getFood, openStore, watch, haode);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadMainPage();
    void ShowHomeMenu();
    void ShowPaperMenu();
    void ShowStoreMenu();
    void ShowSettingMenu();
    void ShowCopyright();
    void QuitGame();
    void TurnOnMusic();
    void TurnOffMusic();
    void TurnOnSound();
    void TurnOffSound();
    void ResetLevel();
    void ResetYes();
    void ResetNo();
    void OpenPaperPreview(std::int32_t i);
    void ClosePaperPreview();
    void SetPaper();
    void OpenCatHome(std::int32_t i);
    void CloseCatHome();
    void SetFatcat();
    void FeedCat(std::int32_t i);

    void GetFood();
    void OnGetAdnReward();
    std::int32_t ConvertDatatimeToDays() const;
    std::int32_t ConvertDatatimeToMinutes() const;
    eng::Routine ShowNotice(float t, std::string s);

    // "剩余猫粮：" and the balance, in units of ten thousand from 10000 on.
    static std::string RemainingFoodText(std::int32_t food);
    // The store's offer with the videos left today.
    static std::string WatchText(std::int32_t left);

private:
    void SwitchTo(eng::GameObject* panel);
    void Choose(eng::GameObject* chosen, eng::GameObject* other);
    void Save();
    void DigestOpenCat(std::int32_t i);
    void Notice(float t, const std::string& s);
    eng::GameObject* HouseChild(int i) const;
};
