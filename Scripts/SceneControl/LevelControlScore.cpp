// LevelControl: scoring, pass and fail, the result panel, the revive and the pieces' sounds.
#include "DataAndSave/GameDataRanges.h"
#include "DataAndSave/GameManager.h"
#include "DataAndSave/LevelData.h"
#include "EventHandler.h"
#include "MusicAndSound/MusicManager.h"
#include "MusicAndSound/SoundManager.h"
#include "SceneControl/ColorControl.h"
#include "SceneControl/LevelControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Random.h"
#include "engine/platform/Trace.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr const char* kFailCheck = "CheckCollisionDuration";
}

void LevelControl::OnCancel(std::int32_t i) {
    const std::int32_t u = mode ? 100 : add;
    SoundManager* s = soundManager.Get();
    switch (i) {
        case 0:
            if (s) s->PlaySpecificClip(s->miao);
            food = gamedata::SaturatingAdd(food, u);
            break;
        case 1:
            if (s) s->PlaySpecificClip(s->miao2);
            food = gamedata::SaturatingAdd(food, 2 * static_cast<std::int64_t>(u));
            break;
        case 2:
            if (s) s->PlaySpecificClip(s->ice);
            food = gamedata::SaturatingAdd(food, u);
            break;
        case 3:
            if (s) s->PlaySpecificClip(s->ice);
            food = gamedata::SaturatingAdd(food, 2 * static_cast<std::int64_t>(u));
            break;
        default:
            food = gamedata::SaturatingAdd(food, u);
            break;
    }
    SetText(score, "猫粮:" + std::to_string(food));
    if (!mode) CheckIfPass();
}

void LevelControl::CheckIfPass() {
    if (food < target || !isPlaying) return;
    isPlaying = false;
    fail = 0;
    const std::int32_t passed = level;
    // The next level stays one a save can hold, even after the last one of its range.
    const std::int32_t next = gamedata::kLevel.Clamp(static_cast<std::int64_t>(passed) + 1);
    level = next;
    if (auto* s = soundManager.Get()) s->PlayWin();
    if (eng::Trace::Enabled()) eng::Trace::Emit({{"ev", "pass"}, {"level", passed}});
    GameManager* gm = gameManager.Get();
    if (passed <= 60 && gm && levelData) {
        const std::int32_t r = levelData->GetItemNum(passed).value_or(0);
        if (r >= 19 && r <= 38 && gm->unlockedhome < r - 18) gm->unlockedhome = r - 18;
        if (passed % 12 == 0 && gm->unlockedpaper < passed / 12) {
            gm->unlockedpaper = passed / 12;
            if (auto* cc = GetComponent<ColorControl>()) cc->SetPaperAndColor(passed / 12 + 1);
            if (auto* mm = musicManager.Get()) mm->PlayThemeMusic(passed / 12);
            gm->paper = passed / 12 + 1;
        }
    }
    if (gm) {
        gm->level = next;
        gm->fail = 0;
        gm->AddFood(food);
    }
    SaveGame();
    ClearLevel(true);
}

bool LevelControl::FogClosed() const {
    eng::Animator* a = FogAnimator();
    return a && a->IsInState("fogClose");
}

eng::Animator* LevelControl::FogAnimator() const {
    eng::GameObject* f = fog.Get();
    return f ? f->GetComponent<eng::Animator>() : nullptr;
}

void LevelControl::ClearLevel(bool b) {
    for (auto* c : gameObject().GetComponents<eng::Collider2D>())
        if (c->isTrigger()) c->SetEnabled(false);
    StopAllCoroutines();
    if (FogClosed()) FogAnimator()->SetTrigger("open");
    for (auto& box : boxFaces)
        if (auto* g = box.Get()) g->SetActive(false);
    if (eng::GameObject* tp = toolParent.Get()) {
        eng::Transform& t = tp->transform();
        for (int k = 0; k < t.childCount(); ++k) eng::Destroy(t.GetChild(k)->gameObject());
    }
    StartCoroutine(ClearCats(b), "ClearCats");
    kittys.clear();
    faces.clear();
    tools.clear();
}

eng::GameObject* LevelControl::PanelChild(int i) const {
    eng::GameObject* s = semi.Get();
    if (!s) return nullptr;
    eng::Transform* c = s->transform().GetChild(i);
    return c ? &c->gameObject() : nullptr;
}

void LevelControl::ShowPanelChild(int i, bool on) {
    if (eng::GameObject* c = PanelChild(i)) c->SetActive(on);
}

eng::Routine LevelControl::ClearCats(bool b) {
    if (b) {
        const std::int32_t passed = level - 1;
        co_await eng::WaitForSeconds{0.2f};
        for (;;) {
            eng::GameObject* kp = kittyParent.Get();
            if (!kp) break;
            // The first child that is not already on its way out (a match may have taken it).
            eng::GameObject* first = nullptr;
            eng::Transform& t = kp->transform();
            for (int k = 0; k < t.childCount() && !first; ++k)
                if (!t.GetChild(k)->gameObject().IsPendingDestroy()) first = &t.GetChild(k)->gameObject();
            if (!first) break;
            EventHandler::CallDisappear(first->transform().position(), false);
            eng::Destroy(*first);
            co_await eng::WaitForSeconds{0.1f};
        }
        if (auto* gm = gameManager.Get()) gm->AddFood(food - target);
        SaveGame();
        SetText(score, "猫粮:" + std::to_string(food));
        if (eng::GameObject* s = semi.Get()) s->SetActive(true);
        ShowPanelChild(0, true);
        std::int32_t r = 0;
        if (passed <= 60 && levelData) r = levelData->GetItemNum(passed).value_or(0);
        if (eng::GameObject* pic = PanelChild(1)) {
            if (auto* sr = pic->GetComponent<eng::SpriteRenderer>())
                if (r >= 0 && r < static_cast<int>(items.size())) sr->sprite = items[static_cast<size_t>(r)];
            int clip = 0;
            if (passed <= 60 && r != 0) {
                if ((r >= 2 && r <= 18) || (r >= 39 && r <= 44) || r == 57) clip = 1;
                else if (r >= 45 && r <= 56) clip = 2;
                else if (r >= 19 && r <= 38) clip = 3;
            }
            if (auto* cp = pic->GetComponent<eng::ClipPlayer>())
                if (clip < static_cast<int>(anims.size())) {
                    cp->clips = {anims[static_cast<size_t>(clip)]};
                    cp->defaultClip = anims[static_cast<size_t>(clip)].name;
                }
            pic->SetActive(true);
            if (auto* cp = pic->GetComponent<eng::ClipPlayer>()) cp->Play();
        }
        if (eng::GameObject* txt = PanelChild(2)) {
            if (auto* l = txt->GetComponent<eng::TextLabel>())
                l->text = passed <= 60 && levelData ? levelData->GetEndNotice(passed).value_or("")
                                                    : "你太厉害了喵~\n<size=7>后续关卡不再解锁新物件</size>";
            txt->SetActive(true);
        }
        eng::GameObject* group = PanelChild(3);
        if (group) StartCoroutine(SetActiveTrueOrFalse(eng::Ref<eng::GameObject>(group), true, 1.5f), "ResultButtons");
        co_return;
    }

    if (eng::GameObject* kp = kittyParent.Get()) {
        eng::Transform& t = kp->transform();
        for (int k = 0; k < t.childCount(); ++k) eng::Destroy(t.GetChild(k)->gameObject());
    }
    if (eng::GameObject* s = semi.Get()) s->SetActive(true);
    if (mode) {
        if (auto* gm = gameManager.Get()) {
            gm->AddFood(food - modeFrontFood);
            modeFrontFood = food;
            if (gm->maxScore < food) gm->maxScore = food;
        }
        SaveGame();
        ShowPanelChild(0, false);
        ShowPanelChild(2, false);
        if (eng::GameObject* c5 = PanelChild(5)) {
            if (auto* l = c5->GetComponent<eng::TextLabel>())
                l->text = "本关得分:" + std::to_string(food) + "\n最高纪录:" +
                          std::to_string(gameManager ? gameManager->maxScore : 0);
            c5->SetActive(true);
        }
    } else {
        ShowPanelChild(0, false);
        if (eng::GameObject* pic = PanelChild(1)) {
            if (auto* cp = pic->GetComponent<eng::ClipPlayer>())
                if (!anims.empty()) {
                    cp->clips = {anims[0]};
                    cp->defaultClip = anims[0].name;
                }
            if (auto* sr = pic->GetComponent<eng::SpriteRenderer>())
                if (items.size() > 1) sr->sprite = items[1];
            pic->SetActive(true);
        }
        if (eng::GameObject* txt = PanelChild(2)) {
            std::string notice;
            if (fail == 2 || fail == 3 || level > 60)
                notice = "要继续努力喵~";
            else if (fail >= 4)
                notice = "你一定行的喵~";
            else if (levelData)
                notice = levelData->GetBeginNotice(level).value_or("");
            if (auto* l = txt->GetComponent<eng::TextLabel>()) l->text = notice;
            txt->SetActive(true);
        }
    }
    failShown = true;
    eng::GameObject* group = PanelChild(4);
    if (group) StartCoroutine(SetActiveTrueOrFalse(eng::Ref<eng::GameObject>(group), true, 1.5f), "ResultButtons");
}

bool LevelControl::CountsForFailZone(const eng::Collider2D& c) {
    const eng::GameObject& g = c.gameObject();
    return g.CompareTag("Respawn") && g.name() != "03plus1" && g.name() != "04minus1";
}

void LevelControl::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!CountsForFailZone(other)) return;
    StartCoroutine(CheckCollisionDuration(), kFailCheck);
}

void LevelControl::OnTriggerExit2D(eng::Collider2D& other) {
    if (!CountsForFailZone(other)) return;
    StopCoroutine(std::string(kFailCheck));
    if (noticeFail) ShowWarning(false);
}

void LevelControl::ShowWarning(bool on) {
    noticeFail = on;
    if (eng::Transform* sign = transform().GetChild(0)) sign->gameObject().SetActive(on);
    // Each showing and hiding of the sign, so that a run can tell a warning that was earned
    // (a heap resting in the zone) from one that a falling cat raised.
    if (eng::Trace::Enabled()) eng::Trace::Emit({{"ev", "warn"}, {"on", on}});
}

eng::Routine LevelControl::CheckCollisionDuration() {
    co_await eng::WaitForSeconds{0.5f};
    if (isPlaying) ShowWarning(true);
    co_await eng::WaitForSeconds{1.2f};
    if (!isPlaying) co_return;
    isPlaying = false;
    ShowWarning(false);
    if (eng::Trace::Enabled()) eng::Trace::Emit({{"ev", "fail"}, {"level", level}});
    EventHandler::CallPlayAdn(1);
    if (!mode && eng::Random::Range(0, 1) == 0) {
        fail = gamedata::kFail.Clamp(static_cast<std::int64_t>(fail) + 1);
        if (auto* gm = gameManager.Get()) gm->fail = fail;
        SaveGame();
    }
    ClearLevel(false);
}

void LevelControl::OnGetAdnReward() {
    // Only the answer to this scene's own revive request, while its failure panel is up,
    // continues the level; any other reward (one meant for the home scene's store and
    // delivered late, a duplicate callback, one arriving mid-attempt) is ignored.
    eng::GameObject* s = semi.Get();
    if (!rebornAsked || !failShown || isPlaying || !s || !s->activeSelf()) return;
    rebornAsked = false;
    canTouch = false;
    StartCoroutine(CanTouch(), "CanTouch");
    s->SetActive(false);
    ShowPanelChild(1, false);
    ShowPanelChild(4, false);
    BeginNewLevel(level, true);
    EventHandler::CallPlayAdn(1);
}

void LevelControl::OnTestNextLevel() {
    canTouch = false;
    StartCoroutine(CanTouch(), "CanTouch");
    if (eng::GameObject* s = semi.Get()) s->SetActive(false);
    ShowPanelChild(1, false);
    ShowPanelChild(3, false);
    ShowPanelChild(4, false);
    BeginNewLevel(level, false);
}

void LevelControl::OnPlaySound(std::int32_t i) {
    SoundManager* s = soundManager.Get();
    if (!s) return;
    if (i == 0) s->PlaySpecificClip(s->ice);
    else if (i == 1) s->PlaySpecificClip(s->fire);
    else if (i == 2) s->PlaySpecificClip(s->magn);
}

eng::Routine LevelControl::LoadStartScene() {
    co_await eng::WaitForSecondsRealtime{0.1f};
    async = eng::SceneManager::LoadSceneAsync("Start");
    async->allowSceneActivation = false;
}
