/*
 * Runs the home scene: its panels, settings, wallpapers, store and cat home. SwitchTo keeps one
 * main panel open through `selected`, and handlers that change the GameManager's state call Save
 * afterwards. In the store, GetFood requests a video and OnGetAdnReward credits the food, counts
 * the reward and requests the next load. In the cat home, OpenCatHome sets fatcatNum, which
 * feeding, closing and choosing the cover cat then work on; food turns into stored growth when the
 * house is opened and when it is closed.
 */
#include "Scripts/SceneControl/HomeControl.h"
#include "Scripts/SceneControl/TouchOnObject.h"

#include <cstdio>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/GameDataRanges.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/EventHandler.h"
#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "Scripts/SceneControl/CatGrowth.h"
#include "Scripts/SceneControl/ColorControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/UI.h"

namespace {

// Gives null for a null parent or a missing child, so lookups can be nested and passed straight to
// SetActive or SetText, which ignore null.
eng::GameObject* Child(eng::GameObject* g, int i) {
    if (!g || i < 0 || i >= g->transform().childCount()) return nullptr;
    return &g->transform().GetChild(i)->gameObject();
}

void SetActive(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void SetText(eng::GameObject* g, const std::string& s) {
    if (!g) return;
    if (auto* t = g->GetComponent<eng::UIText>()) t->text = s;
}

// The price leaves the food stock and the amount goes into the cat's stomach; a lucky feed
// replaces only the amount.
struct Portion {
    std::int32_t price;
    std::int32_t amount;
    const char* notice;
    int button;  // child of the house
};
constexpr Portion kPortions[3] = {
    {300, 300, "投喂300猫粮，静候成长", 6},
    {2000, 2000, "成功投喂2000猫粮", 7},
    {10000, 10000, "成功投喂1万猫粮", 8},
};
// Ten times the 2000 of the middle portion, as the notice says, so the two must change together.
constexpr std::int32_t kLuckyAmount = 20000;
constexpr const char* kLuckyNotice = "幸运！投喂效果翻10倍";

}  // namespace

void HomeControl::Start() {
    eng::World& world = eng::World::Current();
    gameManager = world.FindObjectOfType<GameManager>();
    soundManager = world.FindObjectOfType<SoundManager>();
    musicManager = world.FindObjectOfType<MusicManager>();
    GameManager* gm = gameManager.Get();

    // Set first, because ShowHomeMenu ends in SwitchTo, which hides whatever `selected` holds
    // before showing the new panel.
    selected = home;
    ShowHomeMenu();
    // Only the off states are marked here, so the scene's data must start with music and sound
    // shown as on.
    if (gm && !gm->musicOn) Choose(musicOff.Get(), musicOn.Get());
    if (gm && !gm->soundOn) Choose(soundOff.Get(), soundOn.Get());
    eng::Application::SetTargetFrameRate(30);

    // Subscribed before the first ad requests go out; OnDestroy must undo it.
    EventHandler::GetAdnReward.Subscribe<&HomeControl::OnGetAdnReward>(this);
    // Set-up goes before the load, so that a video can be ready when the player presses the store
    // button.
    EventHandler::CallPlayAdn(0);
    EventHandler::CallPlayAdn(1);

    if (eng::UIButton* b = getFood.Get()) {
        // Removes listeners already on the button, so that a click asks for one video only.
        b->RemoveAllListeners();
        // The listener holds a checked reference instead of `this`, so a click after this object
        // is gone does nothing.
        eng::Ref<HomeControl> self(this);
        b->AddListener([self] {
            if (HomeControl* h = self.Get()) h->GetFood();
        });
    }

    const std::int32_t today = ConvertDatatimeToDays();
    // A stamp from an earlier day means the stored count has expired: all three videos are offered
    // again and `reward` keeps its initial value. A stamp of today or later keeps the count, so
    // setting the clock back does not renew the offer.
    if (!gm || gm->storeTime < today) {
        if (eng::UIText* w = watch.Get()) w->text = WatchText(3);
        return;
    }
    reward = gm->reward;
    // One reward taken today shows 2/3.
    if (eng::UIText* w = watch.Get()) w->text = WatchText(3 - reward);
    if (reward == 3)
        if (eng::UIText* h = haode.Get()) h->text = "今日已领完";
}

void HomeControl::OnDestroy() {
    // The hub outlives the scene and would otherwise go on calling a destroyed object.
    EventHandler::GetAdnReward.Unsubscribe<&HomeControl::OnGetAdnReward>(this);
}

void HomeControl::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) {
        eng::SceneManager::LoadScene("Start");  // the scene's own save on leaving covers it
        return;
    }
    eng::GameObject* cat = fatcat.Get();
    if (!cat || !SingleTouchBeganOn(*cat)) return;
    if (auto* anim = cat->GetComponent<eng::Animator>()) anim->SetTrigger("touch");
}

// ---- panels ----

void HomeControl::SwitchTo(eng::GameObject* panel) {
    // Hiding comes before showing, so choosing the panel that is already open leaves it visible.
    SetActive(selected.Get(), false);
    selected = panel;
    SetActive(panel, true);
}

void HomeControl::LoadMainPage() {
    eng::SceneManager::LoadScene("Start");
}

void HomeControl::ShowHomeMenu() {
    GameManager* gm = gameManager.Get();
    const std::int32_t unlocked = gm ? gm->unlockedhome : 0;
    eng::GameObject* panel = home.Get();
    eng::GameObject* list = Child(panel, 1);
    // Child 0 stands in for the list, child 1, while no home is unlocked.
    if (unlocked == 0) {
        SetActive(Child(panel, 0), true);
        SetActive(list, false);
    } else {
        SetActive(Child(panel, 0), false);
        SetActive(list, true);
        // Two homes share a row of 275 units, rounded up: 5 unlocked give (5 + 1) / 2 = 3 rows, a
        // height of 825.
        if (eng::GameObject* content = Child(list, 0))
            if (auto* r = content->GetComponent<eng::UIRect>())
                r->SetSize({507, static_cast<float>((unlocked + 1) / 2 * 275)});
        // Stops at the shorter of the unlocked count and the list, so a count beyond the scene's
        // entries does no harm.
        for (std::int32_t i = 0; i < unlocked && static_cast<size_t>(i) < homes.size(); ++i)
            SetActive(homes[static_cast<size_t>(i)].Get(), true);
    }
    SwitchTo(panel);
}

void HomeControl::ShowPaperMenu() {
    GameManager* gm = gameManager.Get();
    const std::int32_t unlocked = gm ? gm->unlockedpaper : 0;
    // The height allows for two pictures more than are unlocked, two to a row of 490 units: 3
    // unlocked give (3 + 3) / 2 = 3 rows, or 1470.
    if (eng::GameObject* content = Child(Child(paper.Get(), 0), 0))
        if (auto* r = content->GetComponent<eng::UIRect>())
            r->SetSize({507, static_cast<float>((unlocked + 3) / 2 * 490)});
    for (std::int32_t i = 0; i < unlocked && static_cast<size_t>(i) < papersLittle.size(); ++i)
        SetActive(papersLittle[static_cast<size_t>(i)].Get(), true);
    SwitchTo(paper.Get());
}

void HomeControl::ShowStoreMenu() {
    SwitchTo(store.Get());
}

void HomeControl::ShowSettingMenu() {
    SwitchTo(setting.Get());
    // Closes a reset question or success message left open on an earlier visit to the panel.
    SetActive(reallyReset.Get(), false);
    SetActive(resetSuccessful.Get(), false);
}

void HomeControl::ShowCopyright() {
    SwitchTo(copyright.Get());
}

void HomeControl::QuitGame() {
    // Saved before quitting, while the managers still exist.
    Save();
    eng::Application::Quit();
}

// ---- settings ----

void HomeControl::Choose(eng::GameObject* chosen, eng::GameObject* other) {
    // The chosen option shows its tick and stops taking clicks, while the other loses its tick and
    // can be pressed. Only the looks change here; the callers set the music or sound itself.
    auto mark = [this](eng::GameObject* g, bool on) {
        if (!g) return;
        if (auto* img = g->GetComponent<eng::UIImage>()) {
            eng::Color c = tickColor;
            c.a = on ? 1.0f : 0.0f;
            img->color = c;
        }
        if (auto* b = g->GetComponent<eng::UIButton>()) b->interactable = !on;
    };
    mark(chosen, true);
    mark(other, false);
}

void HomeControl::TurnOnMusic() {
    Choose(musicOn.Get(), musicOff.Get());
    if (MusicManager* m = musicManager.Get())
        if (eng::AudioSource* src = m->audioSource.Get()) {
            src->Play();
            src->SetMute(false);
        }
    if (GameManager* gm = gameManager.Get()) gm->musicOn = true;
    Save();
}

void HomeControl::TurnOffMusic() {
    Choose(musicOff.Get(), musicOn.Get());
    if (MusicManager* m = musicManager.Get())
        if (eng::AudioSource* src = m->audioSource.Get()) {
            src->Stop();
            src->SetMute(true);
        }
    if (GameManager* gm = gameManager.Get()) gm->musicOn = false;
    Save();
}

void HomeControl::TurnOnSound() {
    Choose(soundOn.Get(), soundOff.Get());
    if (SoundManager* s = soundManager.Get()) {
        // Unmuted before PlayWave, so that the sound answering the click can be heard.
        if (eng::AudioSource* src = s->audioSource.Get()) src->SetMute(false);
        s->PlayWave();
    }
    if (GameManager* gm = gameManager.Get()) gm->soundOn = true;
    Save();
}

void HomeControl::TurnOffSound() {
    Choose(soundOff.Get(), soundOn.Get());
    if (SoundManager* s = soundManager.Get())
        if (eng::AudioSource* src = s->audioSource.Get()) src->SetMute(true);
    if (GameManager* gm = gameManager.Get()) gm->soundOn = false;
    Save();
}

void HomeControl::ResetLevel() {
    // Only asks the question; the level changes in ResetYes.
    SetActive(reallyReset.Get(), true);
    SetActive(resetSuccessful.Get(), false);
}

void HomeControl::ResetYes() {
    // Only the level goes back to 1; food, cats and unlocked items stay.
    if (GameManager* gm = gameManager.Get()) gm->level = 1;
    SetActive(reallyReset.Get(), false);
    SetActive(resetSuccessful.Get(), true);
    Save();
}

void HomeControl::ResetNo() {
    SetActive(reallyReset.Get(), false);
}

// ---- wallpapers ----

void HomeControl::OpenPaperPreview(std::int32_t i) {
    // Remembered for SetPaper, which takes no argument and applies the wallpaper previewed last.
    paperNum = i;
    if (eng::GameObject* image = Child(paperPreview.Get(), 0))
        if (auto* img = image->GetComponent<eng::UIImage>();
            img && i >= 0 && static_cast<size_t>(i) < papers.size())
            img->sprite = papers[static_cast<size_t>(i)];
    // SetPaper leaves the button disabled with its "set" text, so each preview puts it back.
    if (eng::UIText* label = setPaper.Get()) {
        label->text = "设为壁纸";
        if (auto* b = label->GetComponent<eng::UIButton>()) b->interactable = true;
    }
    SetActive(paperPreview.Get(), true);
}

void HomeControl::ClosePaperPreview() {
    SetActive(paperPreview.Get(), false);
}

void HomeControl::SetPaper() {
    if (eng::UIText* label = setPaper.Get()) {
        label->text = "已设置";
        if (auto* b = label->GetComponent<eng::UIButton>()) b->interactable = false;
    }
    if (auto* colours = GetComponent<ColorControl>()) colours->SetPaperAndColor(paperNum);
    GameManager* gm = gameManager.Get();
    if (gm) gm->paper = paperNum;
    // With music off only the wallpaper number is stored and no theme is started.
    if (gm && gm->musicOn)
        if (MusicManager* m = musicManager.Get()) m->PlayThemeMusic(MusicManager::ThemeOfPaper(paperNum));
    Save();
}

// ---- store ----

std::int32_t HomeControl::ConvertDatatimeToDays() const {
    return catgrowth::StoreDay();
}

std::string HomeControl::WatchText(std::int32_t left) {
    return "观看30s广告\r\n获得5000猫粮\r\n（" + std::to_string(left) + "/3）";
}

void HomeControl::GetFood() {
    // Asks for a video only while today's count is below three; the food comes later, in
    // OnGetAdnReward.
    if (reward < 3) EventHandler::CallPlayAdn(2);
}

void HomeControl::OnGetAdnReward() {
    GameManager* gm = gameManager.Get();
    if (gm) gm->AddFood(kRewardFood);
    // Stops at 3, so the number of videos left cannot fall below zero.
    if (reward <= 2) reward += 1;
    if (gm) {
        gm->reward = reward;
        // Stamps the count with the store day, by which Start decides whether it still holds.
        gm->storeTime = ConvertDatatimeToDays();
    }
    Save();
    if (eng::UIText* w = watch.Get()) w->text = WatchText(3 - reward);
    if (reward == 3)
        if (eng::UIText* h = haode.Get()) h->text = "今日已领完";
    // Loads the next video at once, replacing the one just played.
    EventHandler::CallPlayAdn(1);
}

// ---- cat home ----

std::int32_t HomeControl::ConvertDatatimeToMinutes() const {
    return catgrowth::MinuteClock();
}

eng::GameObject* HomeControl::HouseChild(int i) const {
    return Child(house.Get(), i);
}

std::string HomeControl::RemainingFoodText(std::int32_t food) {
    // From 10000 the amount is shown in units of ten thousand with two decimals: 12345 becomes
    // 1.23, while 9999 is written out in full.
    if (food >= 10000) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(static_cast<float>(food) / 10000.0f));
        return std::string("剩余猫粮：") + buf + "万";
    }
    return "剩余猫粮：" + std::to_string(food);
}

// A notice cut short while its box is open leaves the box showing; the new notice rewrites the
// text after its own delay and closes the box.
void HomeControl::Notice(float t, const std::string& s) {
    StopAllCoroutines();  // only the newest notice runs
    StartCoroutine(ShowNotice(t, s), "ShowNotice");
}

// Takes the text by value, because the coroutine outlives the call to Notice and the caller's
// string may be a temporary.
eng::Routine HomeControl::ShowNotice(float t, std::string s) {
    co_await eng::WaitForSecondsRealtime{t};
    eng::GameObject* box = HouseChild(4);
    SetActive(box, true);
    SetText(Child(box, 0), s);
    co_await eng::WaitForSecondsRealtime{2.5f};
    // Looked up again after the wait instead of keeping a pointer across it.
    SetActive(HouseChild(4), false);
}

void HomeControl::DigestOpenCat(std::int32_t i) {
    GameManager* gm = gameManager.Get();
    if (!gm) return;
    // A cat without stored values reads as all zeros; with an empty stomach it gains nothing,
    // however much time has passed.
    catgrowth::Stored s{gm->GetGrow(i).value_or(0), gm->GetFeed(i).value_or(0), gm->GetTime(i).value_or(0)};
    const catgrowth::Stored now = catgrowth::Digest(s, ConvertDatatimeToMinutes(), digestSpeed);
    // The three values belong together: growth stored without the reduced food or the new stamp
    // would be counted again at the next digestion.
    gm->SetGrow(i, now.grows);
    gm->SetFeed(i, now.feeds);
    gm->SetTime(i, now.times);
}

void HomeControl::OpenCatHome(std::int32_t i) {
    GameManager* gm = gameManager.Get();
    // Cats are numbered 0 to 19; anything else leaves the menu open.
    if (!gm || i < 0 || i >= 20) return;
    fatcatNum = i;
    SetActive(menu.Get(), false);
    SetActive(house.Get(), true);

    eng::Animator* anim = nullptr;
    // If the list or the templates have no such cat, the house still opens, and the code below
    // checks for the missing object and animator.
    if (static_cast<size_t>(i) < fatcats.size())
        if (const eng::Prefab* cat = eng::Templates::Find(fatcats[static_cast<size_t>(i)])) {
            eng::GameObject& copy = eng::World::Current().Instantiate(*cat, {kCatX, kCatY, 0}, 0);
            fatcat = &copy;
            anim = copy.GetComponent<eng::Animator>();
        }

    const std::int64_t adultAt = catgrowth::AdultThreshold(oneStageNeedFood, i);
    const std::int32_t grows = gm->GetGrow(i).value_or(0);
    if (grows < adultAt) {
        const std::int32_t feeds = gm->GetFeed(i).value_or(0);
        const catgrowth::Look look =
            catgrowth::Current({grows, feeds, gm->GetTime(i).value_or(0)}, ConvertDatatimeToMinutes(),
                               oneStageNeedFood, digestSpeed, i, eng::Clock::LocalHour());
        // Compares with the whole meal instead of using look.digesting, which is cleared for
        // adults. With 100 grown, 300 in the stomach and 120 digested, 220 is below 400, so food
        // is left.
        const bool digesting = look.growth < static_cast<std::int64_t>(grows) + feeds;
        if (digesting) {
            Notice(0.2f, "猫咪正在健康成长");
            if (anim) anim->SetBool("sleep", false);
        } else {
            if (anim) anim->SetBool("sleep", true);
            // If the finished meal was enough to make the cat adult, the hungry notice is skipped
            // and the adult branch below gives its own.
            if (static_cast<std::int64_t>(grows) + feeds < adultAt) Notice(0.2f, "猫咪太饿了，不想起床");
        }
        // Also moves the stamp up to now. Otherwise food given to a hungry cat would be digested
        // for the minutes before it was eaten.
        DigestOpenCat(i);
        totalGrow = gm->GetGrow(i).value_or(0);
    } else {
        totalGrow = grows;
    }

    eng::GameObject* fat = fatcat.Get();
    // Uses the growth just written back, so a cat that came of age since the last visit is already
    // treated as adult here, and the sleep flag set above is overridden.
    if (totalGrow < adultAt) {
        SetText(HouseChild(0), "成长值：" + std::to_string(totalGrow));
        // The slider shows the share of the adult threshold: for cat 0 with 100 food a stage, a
        // growth of 250 out of 1000 gives 0.25.
        if (eng::GameObject* s = HouseChild(1))
            if (auto* slider = s->GetComponent<eng::UISlider>())
                slider->SetValue(static_cast<float>(totalGrow) /
                                 (static_cast<float>(4 * i + 10) * static_cast<float>(oneStageNeedFood)));
        const float k = catgrowth::StageScale(totalGrow, oneStageNeedFood, i);
        if (fat) fat->transform().SetLocalScale({k, k, 1});
    } else {
        SetText(HouseChild(0), "已成年");
        if (eng::GameObject* s = HouseChild(1))
            if (auto* slider = s->GetComponent<eng::UISlider>()) slider->SetValue(1);
        if (fat) fat->transform().SetLocalScale({1, 1, 1});
        // Drops a notice started above for a cat that turns out to be adult on this opening.
        StopAllCoroutines();
        if (catgrowth::IsNightHour(eng::Clock::LocalHour())) {
            Notice(1.0f, "该睡觉了，晚安~");
            if (anim) anim->SetBool("sleep", true);
        } else {
            Notice(0.2f, "猫咪已经成年啦");
            if (anim) anim->SetBool("sleep", false);
        }
    }

    if (eng::GameObject* cover = HouseChild(2)) {
        // The cover cat is stored as its index plus one, so cat 0 is stored as 1; SetFatcat writes
        // it the same way.
        const bool isCover = gm->fatcat == i + 1;
        SetText(cover, isCover ? "已是封面" : "设为封面");
        if (auto* b = cover->GetComponent<eng::UIButton>()) b->interactable = !isCover;
    }
    SetText(HouseChild(3), RemainingFoodText(gm->food));
    Save();
}

void HomeControl::CloseCatHome() {
    GameManager* gm = gameManager.Get();
    // Brings a growing cat up to the moment of leaving, including food given during this visit.
    // Adults are skipped because their growth is complete.
    if (gm && gm->GetGrow(fatcatNum).value_or(0) < catgrowth::AdultThreshold(oneStageNeedFood, fatcatNum))
        DigestOpenCat(fatcatNum);
    Save();
    // Hidden on its own, or an open notice would come back with the house when the next cat is
    // visited.
    SetActive(HouseChild(4), false);
    SetActive(menu.Get(), true);
    SetActive(house.Get(), false);
    if (eng::GameObject* cat = fatcat.Get()) eng::World::Current().Destroy(*cat);
    // Cleared so that Update no longer tests touches against the destroyed cat.
    fatcat = nullptr;
}

void HomeControl::SetFatcat() {
    if (eng::GameObject* cover = HouseChild(2)) {
        SetText(cover, "已是封面");
        if (auto* b = cover->GetComponent<eng::UIButton>()) b->interactable = false;
    }
    if (GameManager* gm = gameManager.Get()) gm->fatcat = fatcatNum + 1;
    Save();
}

// Here i is the portion, 0 to 2, not the cat; the food goes to the cat in fatcatNum.
void HomeControl::FeedCat(std::int32_t i) {
    GameManager* gm = gameManager.Get();
    if (!gm || i < 0 || i > 2) return;
    const Portion& p = kPortions[i];
    eng::ClipPlayer* feedback = nullptr;
    if (eng::GameObject* b = HouseChild(p.button)) feedback = b->GetComponent<eng::ClipPlayer>();
    // Clip 0 answers an accepted feed and clip 1 a refused one; a missing player or clip is passed
    // over.
    auto play = [&](size_t clip) {
        if (feedback && clip < clips.size()) feedback->Play(clips[clip].name);
    };

    if (gm->food >= p.price) {
        if (eng::GameObject* cat = fatcat.Get())
            if (auto* anim = cat->GetComponent<eng::Animator>()) {
                anim->SetTrigger("eat");
                // A hungry cat is asleep, so feeding also wakes it.
                anim->SetBool("sleep", false);
            }
        if (SoundManager* s = soundManager.Get()) s->PlayMiao();
        gm->EatFood(p.price);
        play(0);
        std::int32_t amount = p.amount;
        const char* notice = p.notice;
        // Only the middle portion can be lucky: 2000 is still paid, but 20000 goes into the
        // stomach.
        if (i == 1 && eng::Random::Range(0, 7) == 0) {
            amount = kLuckyAmount;
            notice = kLuckyNotice;
        }
        Notice(3.0f, notice);
        // A full belly stays full: the feed stops at the top of its range instead of wrapping.
        gm->SetFeed(fatcatNum, gamedata::kFeed.Clamp(
                                   static_cast<std::int64_t>(gm->GetFeed(fatcatNum).value_or(0)) + amount));
    } else {
        play(1);
        // Suggests another portion only if the smallest is affordable and was not the one refused.
        // With 500 food, asking for 2000 brings the suggestion; with 200, every portion gets the
        // plain refusal.
        const bool canAffordSmall = gm->food >= kPortions[0].price;
        Notice(0.2f, (i == 0 || !canAffordSmall) ? "猫粮不足，再攒攒吧" : "猫粮不足，试试喂别的");
    }
    // Refreshes the stock after either outcome; the growth text and slider keep their values until
    // the house is opened again.
    SetText(HouseChild(3), RemainingFoodText(gm->food));
    Save();
}

void HomeControl::Save() {
    // Without a persistence manager the change stays in memory and nothing is written.
    if (DataPersistenceManager* dpm = DataPersistenceManager::instance()) dpm->SaveGame();
}
