// LevelControl: scoring, pass and fail, the result panel, the revive and the pieces' sounds.
#include "Scripts/DataAndSave/GameDataRanges.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/DataAndSave/LevelData.h"
#include "Scripts/EventHandler.h"
#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "Scripts/SceneControl/ColorControl.h"
#include "Scripts/SceneControl/LevelControl.h"
#include "Scripts/SceneControl/ResultPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Application.h"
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
    if (s && i >= 0 && i <= 3) s->Buzz(SoundManager::kBuzzMatch);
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
    if (auto* s = soundManager.Get()) {
        s->PlayWin();
        s->Buzz(SoundManager::kBuzzEnd);
    }
    if (eng::Trace::Enabled()) eng::Trace::Emit({{"ev", "pass"}, {"level", passed}});
    GameManager* gm = gameManager.Get();
    if (passed <= 60 && gm && levelData) {
        const std::int32_t r = levelData->GetItemNum(passed).value_or(0);
        if (reward::KindOf(r) == reward::Kind::CatHome && gm->unlockedhome < reward::HomeCatsOf(r))
            gm->unlockedhome = reward::HomeCatsOf(r);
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
    attempt_.Finish(true, food);
    SaveGame();
    ClearLevel(true);
}

bool LevelControl::FogClosed() const {
    eng::Animator* a = FogAnimator();
    return a && a->IsInState("fogClose");
}

bool LevelControl::FogCovering() const {
    eng::Animator* a = FogAnimator();
    return a && (a->IsInState("fogClose") || a->IsInState("fogClosing"));
}

eng::Animator* LevelControl::FogAnimator() const {
    eng::GameObject* f = fog.Get();
    return f ? f->GetComponent<eng::Animator>() : nullptr;
}

void LevelControl::ClearLevel(bool b) {
    eng::Application::SetKeepScreenOn(false);  // the result panel waits for the player
    for (auto* c : gameObject().GetComponents<eng::Collider2D>())
        if (c->isTrigger()) c->SetEnabled(false);
    StopAllCoroutines();
    if (FogCovering()) FogAnimator()->SetTrigger("open");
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

eng::Routine LevelControl::ClearCats(bool b) {
    return b ? ClearCatsAfterPass() : ClearCatsAfterFailure();
}

void LevelControl::ShowResultButtons(const eng::Ref<eng::GameObject>& group) {
    if (group) StartCoroutine(SetActiveTrueOrFalse(group, true, 1.5f), "ResultButtons");
}

// After a pass the pieces go one by one, each with its vanish effect, before the panel shows
// what the pass unlocked.
eng::Routine LevelControl::ClearCatsAfterPass() {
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
        piece::Remove(*first);
        co_await eng::WaitForSeconds{0.1f};
    }
    if (auto* gm = gameManager.Get()) gm->AddFood(food - target);
    SaveGame();
    SetText(score, "猫粮:" + std::to_string(food));
    ResultPanel* panel = Panel();
    if (!panel) co_return;
    panel->Open();
    const bool designed = passed <= 60 && levelData;
    const std::int32_t r =
        designed ? levelData->GetItemNum(passed).value_or(reward::kNothing) : reward::kNothing;
    std::optional<std::string> picture;
    if (r >= 0 && r < static_cast<int>(items.size())) picture = items[static_cast<size_t>(r)];
    // Above level 60 nothing new comes: the gift clip, as for reward 0.
    const auto clip = static_cast<size_t>(reward::ClipOf(r));
    const eng::SpriteClip* anim = clip < anims.size() ? &anims[clip] : nullptr;
    panel->ShowPass(picture, anim,
                    designed ? levelData->GetEndNotice(passed).value_or("")
                             : "你太厉害了喵~\n<size=7>后续关卡不再解锁新物件</size>");
    ShowResultButtons(panel->passButtons);
}

// After a failure the pieces go at once; the endless mode banks its run and shows the score,
// the normal mode a word of encouragement; then the replay and revive buttons come.
eng::Routine LevelControl::ClearCatsAfterFailure() {
    if (eng::GameObject* kp = kittyParent.Get()) {
        eng::Transform& t = kp->transform();
        for (int k = 0; k < t.childCount(); ++k) eng::Destroy(t.GetChild(k)->gameObject());
    }
    ResultPanel* panel = Panel();
    if (panel) panel->Open();
    if (mode) {
        if (auto* gm = gameManager.Get()) {
            gm->AddFood(food - modeFrontFood);
            modeFrontFood = food;
            if (gm->maxScore < food) gm->maxScore = food;
        }
        SaveGame();
        if (panel)
            panel->ShowEndlessScore("本关得分:" + std::to_string(food) +
                                    "\n最高纪录:" + std::to_string(gameManager ? gameManager->maxScore : 0));
    } else if (panel) {
        std::string notice;
        if (fail == 2 || fail == 3 || level > 60)
            notice = "要继续努力喵~";
        else if (fail >= 4)
            notice = "你一定行的喵~";
        else if (levelData)
            notice = levelData->GetBeginNotice(level).value_or("");
        const auto clip = static_cast<size_t>(reward::Clip::Gift);
        std::optional<std::string> picture;
        if (items.size() > static_cast<size_t>(reward::kFailPicture)) picture = items[reward::kFailPicture];
        panel->ShowFailure(clip < anims.size() ? &anims[clip] : nullptr, picture, notice);
    }
    failShown = true;
    if (panel) ShowResultButtons(panel->failButtons);
    co_return;
}

bool LevelControl::CountsForFailZone(const eng::Collider2D& c) {
    const eng::GameObject& g = c.gameObject();
    // Compared with the template names, not the copies': a dropped magnet ball does count.
    return g.CompareTag(piece::kTag) && !piece::IsMagnetTemplate(g.name());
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
    if (auto* s = soundManager.Get()) s->Buzz(SoundManager::kBuzzEnd);
    attempt_.Finish(false, food);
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
    // delivered late, a duplicate callback, one arriving mid-attempt) is ignored. Every one
    // is an input from outside, so the record hears of it.
    attempt_.NoteReward();
    ResultPanel* panel = Panel();
    if (!rebornAsked || !failShown || isPlaying || !panel || !panel->IsOpen()) return;
    rebornAsked = false;
    attempt_.Continue();
    StartNextAttempt(true);
    EventHandler::CallPlayAdn(1);
}

void LevelControl::OnPlaySound(std::int32_t i) {
    SoundManager* s = soundManager.Get();
    if (!s) return;
    // Each code is the sound of a kind of piece; a code no kind makes is not heard.
    const std::string_view clip = piece::SoundClipOf(i);
    if (!clip.empty()) s->PlaySpecificClip(s->ClipNamed(clip));
}

eng::Routine LevelControl::LoadStartScene() {
    co_await eng::WaitForSecondsRealtime{0.1f};
    async = eng::SceneManager::LoadSceneAsync("Start");
    async->allowSceneActivation = false;
}
