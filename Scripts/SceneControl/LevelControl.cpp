// LevelControl: start-up, the level setup (applying the level's plan) and the clean-up.
#include "Scripts/SceneControl/LevelControl.h"

#include <algorithm>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/DataAndSave/LevelData.h"
#include "Scripts/EventHandler.h"
#include "Scripts/MusicAndSound/MusicManager.h"
#include "Scripts/MusicAndSound/SoundManager.h"
#include "Scripts/SceneControl/LevelPlan.h"
#include "Scripts/SceneControl/ResultPanel.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Trace.h"
#include "engine/render/SpriteRenderer.h"

// Brings the Play scene up and turns a level plan into a running attempt. Start collects the
// scene's objects, takes mode, interval, level and failure count from the game manager or a
// pending replay, and calls BeginNewLevel before it subscribes to the event hub. BeginNewLevel
// asks LevelPlan::For what the attempt is and hands the answer to ApplyPlan, which fills the play
// fields and the parallel lists kittys and faces, dresses the scene, and last of all starts the
// routines that work from them. Further attempts enter at BeginNewLevel, without Start.
LevelControl::LevelControl() {
    eng::Application::SetTargetFrameRate(60);
}

// Needs a GameManager in the world and a LevelData on this object. Without either it logs and
// returns before any level is set up or any event subscribed, and subscribed_ stays false.
void LevelControl::Start() {
    if (eng::GameObject* s = semi.Get()) {
        ResultPanel* panel = s->GetComponent<ResultPanel>();
        if (!panel) panel = &s->AddComponent<ResultPanel>();
        panel->BindChildren();
    }
    eng::World& w = eng::World::Current();
    gameManager = eng::Ref<GameManager>(w.FindObjectOfType<GameManager>());
    soundManager = eng::Ref<SoundManager>(w.FindObjectOfType<SoundManager>());
    musicManager = eng::Ref<MusicManager>(w.FindObjectOfType<MusicManager>());
    levelData = eng::Ref<LevelData>(GetComponent<LevelData>());
    if (!gameManager || !levelData) {
        eng::Log::Error("LevelControl: the Play scene lacks its game state or level table");
        return;
    }
    mode = gameManager->mode;
    intervalTime = gameManager->interval;
    LabelSpeedButton();
    // In endless mode level and fail keep the values the fields already hold.
    if (!mode) {
        level = gameManager->level;
        fail = gameManager->fail;
    }
    // Comes after the stored values so that the recorded ones win, and before BeginNewLevel, which
    // builds the plan from these fields.
    if (const ReplayRecord* r = AttemptRecorder::Pending()) {  // a replay: its attempt's state
        mode = r->endless;
        intervalTime = r->interval;
        level = r->level;
        fail = r->fail;
    }
    BeginNewLevel(level, false);
    eng::Input::SetMultiTouchEnabled(true);
    EventHandler::Cancel.Subscribe<&LevelControl::OnCancel>(this);
    EventHandler::SpawnTool.Subscribe<&LevelControl::OnSpawnTool>(this);
    EventHandler::PlaySound.Subscribe<&LevelControl::OnPlaySound>(this);
    EventHandler::GetAdnReward.Subscribe<&LevelControl::OnGetAdnReward>(this);
    subscribed_ = true;
    EventHandler::CallPlayAdn(0);
    StartCoroutine(LoadStartScene(), "LoadStartScene");
    // The time scale is global, so a pause left over from before would otherwise freeze this scene
    // too.
    eng::Time::SetTimeScale(1);
}

// The hub's handlers are bound to this object, so they have to go before it does; subscribed_ is
// false when Start gave up early and there is nothing to take back.
void LevelControl::OnDestroy() {
    eng::Application::SetKeepScreenOn(false);
    if (subscribed_) {
        EventHandler::Cancel.Unsubscribe<&LevelControl::OnCancel>(this);
        EventHandler::SpawnTool.Unsubscribe<&LevelControl::OnSpawnTool>(this);
        EventHandler::PlaySound.Unsubscribe<&LevelControl::OnPlaySound>(this);
        EventHandler::GetAdnReward.Unsubscribe<&LevelControl::OnGetAdnReward>(this);
        subscribed_ = false;
    }
    StopAllCoroutines();
}

void LevelControl::AddKitty(int i) {
    // The index must fit both lists, because kittys and faces grow together: a push to one alone
    // would pair later pieces with the wrong pictures. A refused entry leaves specialDrop as it
    // was.
    if (i < 0 || i >= static_cast<int>(allKitty.size()) || i >= static_cast<int>(allFaces.size())) {
        eng::Log::Error("LevelControl: no piece template at entry " + std::to_string(i));
        return;
    }
    kittys.push_back(allKitty[static_cast<size_t>(i)]);
    faces.push_back(allFaces[static_cast<size_t>(i)]);
    ++specialDrop;
}

void LevelControl::RemoveRandomElementsFromList(std::vector<eng::Ref<eng::GameObject>>& list1,
                                                std::vector<std::string>& list2, int count, int keepCount) {
    const RandomDraw draw = [](int lo, int hi) { return eng::Random::Range(lo, hi); };
    for (int n = 0; n < count && !list1.empty(); ++n) {
        // Drawn anew for the current length each time: from 5 entries with count 2, the second
        // draw is told 4. The same index then leaves both lists, so piece and picture stay paired.
        const int k = LevelPlan::DrawRemoval(static_cast<int>(list1.size()), keepCount, draw);
        list1.erase(list1.begin() + k);
        if (k < static_cast<int>(list2.size())) list2.erase(list2.begin() + k);
    }
}

void LevelControl::SetText(const eng::Ref<eng::TextLabel>& l, const std::string& s) {
    if (auto* t = l.Get()) t->text = s;
}

// The entry is an index into faces, this attempt's list, not into allFaces: with kinds 4 and 9 in
// an empty list, entry 1 shows allFaces[9]. A bad box or entry leaves the old picture in place.
void LevelControl::ShowFace(int box, int entry) {
    if (box < 0 || box >= static_cast<int>(boxFaces.size())) return;
    eng::GameObject* g = boxFaces[static_cast<size_t>(box)].Get();
    if (!g || entry < 0 || entry >= static_cast<int>(faces.size())) return;
    if (auto* sr = g->GetComponent<eng::SpriteRenderer>()) sr->sprite = faces[static_cast<size_t>(entry)];
}

ResultPanel* LevelControl::Panel() const {
    eng::GameObject* s = semi.Get();
    return s ? s->GetComponent<ResultPanel>() : nullptr;
}

void LevelControl::BeginNewLevel(std::int32_t i, bool refood) {
    if (!refood) {  // a revive goes on with the attempt it saved
        food = 0;
        // The same four values that Start takes back from a pending record.
        attempt_.Begin({i, mode, fail, intervalTime});
    }
    LevelPlan::Input in;
    in.level = i;
    in.endless = mode;
    in.table = levelData.Get();
    in.fail = fail;
    in.maxCatNum = maxCatNum;
    // The shorter list sets the bound, so that a planned entry is valid in both: with 26 pieces
    // and 25 faces the plan is told 25, and entries run from 0 to 24.
    in.pieceTemplates = static_cast<int>(std::min(allKitty.size(), allFaces.size()));
    in.toolTemplates = static_cast<int>(allTools.size());
    ApplyPlan(i, LevelPlan::For(in, [](int lo, int hi) { return eng::Random::Range(lo, hi); }));
}

// Kinds and tools are appended, not replaced, so whatever kittys, faces and tools still hold on
// entry stays in the supply. Likewise times and target keep their last values when the plan brings
// none.
void LevelControl::ApplyPlan(std::int32_t i, const LevelPlan& plan) {
    SetText(levelText, mode ? std::string("无限模式") : "第" + std::to_string(i) + "关");
    SetText(score, "猫粮:" + std::to_string(food));
    add = plan.add;
    if (plan.times) times = *plan.times;
    if (plan.target) target = *plan.target;
    kittyNum = plan.kittyNum;
    toolNum = plan.toolNum;
    downNum = plan.downNum;
    isPlaying = true;
    // A level is watched more than touched: the screen stays on while it is played.
    eng::Application::SetKeepScreenOn(true);
    isFirstTool = true;
    rebornAsked = false;
    failShown = false;
    if (eng::Trace::Enabled())
        eng::Trace::Emit(
            {{"ev", "level"}, {"level", i}, {"target", target}, {"mode", mode ? "endless" : "normal"}});

    // The plan's entries are all within the template lists it was told the length of.
    for (int e : plan.kinds) {
        kittys.push_back(allKitty[static_cast<size_t>(e)]);
        faces.push_back(allFaces[static_cast<size_t>(e)]);
    }
    // Assigned, so the count starts afresh with each attempt; AddKitty raises it by one for each
    // piece it adds later.
    specialDrop = plan.specialDrop;
    for (int e : plan.missing)
        eng::Log::Error("LevelControl: no piece template at entry " + std::to_string(e));
    for (int e : plan.tools) tools.push_back(allTools[static_cast<size_t>(e)]);

    eng::World& w = eng::World::Current();
    if (plan.tutorial)
        if (eng::GameObject* t = tutorial.Get()) {
            eng::GameObject& copy = w.Instantiate(*t, eng::Vector3{0, 0, 0}, 0);
            w.Destroy(copy, 3);
            tutorialItem = eng::Ref<eng::GameObject>(&copy);
        }

    // The old plank goes even when no new one comes: a downNum outside the list, such as -1,
    // leaves down null.
    if (eng::GameObject* old = down.Get()) w.Destroy(*old);
    down = nullptr;
    if (downNum >= 0 && downNum < static_cast<int>(allDowns.size()))
        if (eng::GameObject* plank = allDowns[static_cast<size_t>(downNum)].Get()) {
            eng::GameObject& copy = w.Instantiate(*plank);
            down = eng::Ref<eng::GameObject>(&copy);
        }

    // The preview holds indices into faces, so the kinds have to be in the list by now. Without a
    // preview r1 to r3 keep their former values, and ShowFace skips any that lie beyond the list.
    if (!plan.preview) {
        eng::Log::Error("LevelControl: the drop list is empty");
    } else {
        r1 = (*plan.preview)[0];
        r2 = (*plan.preview)[1];
        r3 = (*plan.preview)[2];
    }
    for (auto& b : boxFaces)
        if (auto* g = b.Get()) g->SetActive(true);
    ShowFace(0, r1);
    ShowFace(1, r2);
    ShowFace(2, r3);

    if (plan.banner) {
        if (eng::GameObject* b = begin.Get()) {
            if (auto* t = b->GetComponentInChildren<eng::TextLabel>(true))
                t->text = "目标: " + std::to_string(target);
            b->SetActive(true);
            StartCoroutine(SetActiveTrueOrFalse(begin, false, 3), "BeginBanner");
        }
        SetText(aim, "目标:" + std::to_string(target));
    } else {
        SetText(aim, "纪录:" + std::to_string(gameManager ? gameManager->maxScore : 0));
    }

    // Makes the fail zone work again if it was switched off between attempts; colliders that are
    // not triggers keep their state.
    for (auto* c : gameObject().GetComponents<eng::Collider2D>())
        if (c->isTrigger()) c->SetEnabled(true);

    // BuildKitty takes the list by reference, so it works on the member itself and sees pieces
    // added during the attempt. An empty list starts no drops.
    if (!kittys.empty()) StartCoroutine(BuildKitty(kittys), "BuildKitty");
    if (plan.toolClock) StartCoroutine(BuildTool(), "BuildTool");
    if (plan.blackHole) StartCoroutine(ShowBlackhole(), "ShowBlackhole");
    if (plan.fog) StartCoroutine(ShowFog(), "ShowFog");
}

void LevelControl::SaveGame() {
    if (auto* m = DataPersistenceManager::instance()) m->SaveGame();
}
