// LevelControl: start-up, the level setup and the clean-up.
#include "SceneControl/LevelControl.h"

#include <cmath>

#include "DataAndSave/DataPersistenceManager.h"
#include "DataAndSave/GameDataRanges.h"
#include "DataAndSave/GameManager.h"
#include "DataAndSave/LevelData.h"
#include "EventHandler.h"
#include "MusicAndSound/MusicManager.h"
#include "MusicAndSound/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Trace.h"
#include "engine/render/SpriteRenderer.h"

LevelControl::LevelControl() { eng::Application::SetTargetFrameRate(60); }

// Both formulas are defined for the levels a save can hold; any other number is taken as the
// nearest of them, so that no level number can make a logarithm of nothing or an overflow.
std::int32_t LevelControl::AddForLevel(std::int32_t i) {
    i = gamedata::kLevel.Clamp(i);
    const double x = static_cast<double>(i) / 5.0 + 0.9;
    return 10 * static_cast<std::int32_t>(std::trunc(std::log(x) / std::log(1.02)));
}

std::int32_t LevelControl::TimesForLevel(std::int32_t i) {
    i = gamedata::kLevel.Clamp(i);
    if (i > 17) return 13;
    return static_cast<std::int32_t>(std::trunc(std::log(static_cast<double>(i)) / std::log(1.3))) + 3;
}

void LevelControl::Start() {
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
    if (auto* c = interval.Get())
        if (auto* label = c->gameObject().GetComponent<eng::TextLabel>()) {
            if (intervalTime == 1.8f) label->text = "快速";
            else if (intervalTime == 2.5f) label->text = "中速";
            else if (intervalTime == 3.5f) label->text = "慢速";
        }
    if (!mode) {
        level = gameManager->level;
        fail = gameManager->fail;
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
    eng::Time::SetTimeScale(1);
}

void LevelControl::OnDestroy() {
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
    for (int n = 0; n < count && !list1.empty(); ++n) {
        const int hi = static_cast<int>(list1.size()) - keepCount - 1;
        // An empty range gives 0, as the endless mode's sixth removal relies on.
        const int k = hi < 0 ? 0 : eng::Random::Range(0, hi);
        list1.erase(list1.begin() + k);
        if (k < static_cast<int>(list2.size())) list2.erase(list2.begin() + k);
    }
}

void LevelControl::SetText(const eng::Ref<eng::TextLabel>& l, const std::string& s) {
    if (auto* t = l.Get()) t->text = s;
}

void LevelControl::ShowFace(int box, int entry) {
    if (box < 0 || box >= static_cast<int>(boxFaces.size())) return;
    eng::GameObject* g = boxFaces[static_cast<size_t>(box)].Get();
    if (!g || entry < 0 || entry >= static_cast<int>(faces.size())) return;
    if (auto* sr = g->GetComponent<eng::SpriteRenderer>()) sr->sprite = faces[static_cast<size_t>(entry)];
}

void LevelControl::BeginNewLevel(std::int32_t i, bool refood) {
    if (!refood) food = 0;
    int d = 0;
    if (mode) {
        SetText(levelText, "无限模式");
        SetText(score, "猫粮:" + std::to_string(food));
        add = 100;
        kittyNum = 20;
        toolNum = 12;
        d = eng::Random::Range(0, 14);
    } else {
        SetText(levelText, "第" + std::to_string(i) + "关");
        SetText(score, "猫粮:" + std::to_string(food));
        add = AddForLevel(i);
        times = TimesForLevel(i);
        target = times * add;
        if (i > 60) {
            kittyNum = 20;
            toolNum = 12;
            d = eng::Random::Range(0, 14);
        } else if (levelData) {
            kittyNum = levelData->GetKittyNum(i).value_or(3);
            toolNum = levelData->GetToolNum(i).value_or(0);
            d = levelData->GetDown(i).value_or(0);
        }
    }
    downNum = d;
    isPlaying = true;
    isFirstTool = true;
    rebornAsked = false;
    failShown = false;
    if (eng::Trace::Enabled())
        eng::Trace::Emit({{"ev", "level"}, {"level", i}, {"target", target}, {"mode", mode ? "endless" : "normal"}});

    for (int k = 0; k < kittyNum && k < static_cast<int>(allKitty.size()) && k < static_cast<int>(allFaces.size()); ++k) {
        kittys.push_back(allKitty[static_cast<size_t>(k)]);
        faces.push_back(allFaces[static_cast<size_t>(k)]);
    }
    const bool generated = mode || i > 60;
    if (generated) {
        RemoveRandomElementsFromList(kittys, faces, 20 - maxCatNum, 0);
    } else if (static_cast<int>(kittys.size()) > maxCatNum) {
        RemoveRandomElementsFromList(kittys, faces, static_cast<int>(kittys.size()) - maxCatNum, 1);
    }
    specialDrop = 0;
    if (mode || i > 10) AddKitty(20);
    if (!generated) {
        if (levelData) {
            if (levelData->GetDiamond(i).value_or(0) == 1) AddKitty(21);
            if (levelData->GetIceball(i).value_or(0) == 1) AddKitty(22);
            if (levelData->GetFireball(i).value_or(0) == 1) AddKitty(23);
            if (levelData->GetPlus(i).value_or(0) == 1) AddKitty(24);
            if (levelData->GetMinus(i).value_or(0) == 1) AddKitty(25);
        }
    } else {
        for (int e : {21, 22, 23, 24, 25})
            if (eng::Random::Range(0, 6) <= 1) AddKitty(e);
    }
    if (specialDrop > 0) RemoveRandomElementsFromList(kittys, faces, specialDrop, i <= 60 ? specialDrop + 1 : specialDrop);
    if (toolNum > 0)
        for (int k = 0; k < toolNum && k < static_cast<int>(allTools.size()); ++k) tools.push_back(allTools[static_cast<size_t>(k)]);

    eng::World& w = eng::World::Current();
    if (level == 1 && !mode)
        if (eng::GameObject* t = tutorial.Get()) {
            eng::GameObject& copy = w.Instantiate(*t, eng::Vector3{0, 0, 0}, 0);
            w.Destroy(copy, 3);
            tutorialItem = eng::Ref<eng::GameObject>(&copy);
        }

    if (eng::GameObject* old = down.Get()) w.Destroy(*old);
    down = nullptr;
    if (downNum >= 0 && downNum < static_cast<int>(allDowns.size()))
        if (eng::GameObject* plank = allDowns[static_cast<size_t>(downNum)].Get()) {
            eng::GameObject& copy = w.Instantiate(*plank);
            down = eng::Ref<eng::GameObject>(&copy);
        }

    if (kittys.empty()) {
        eng::Log::Error("LevelControl: the drop list is empty");
    } else {
        r1 = eng::Random::Range(0, static_cast<int>(kittys.size()) - 1);
        r2 = GetRandomKitty(r1);
        r3 = GetRandomKitty(r2);
    }
    for (auto& b : boxFaces)
        if (auto* g = b.Get()) g->SetActive(true);
    ShowFace(0, r1);
    ShowFace(1, r2);
    ShowFace(2, r3);

    if (mode) {
        SetText(aim, "纪录:" + std::to_string(gameManager ? gameManager->maxScore : 0));
    } else {
        if (eng::GameObject* b = begin.Get()) {
            if (auto* t = b->GetComponentInChildren<eng::TextLabel>(true)) t->text = "目标: " + std::to_string(target);
            b->SetActive(true);
            StartCoroutine(SetActiveTrueOrFalse(begin, false, 3), "BeginBanner");
        }
        SetText(aim, "目标:" + std::to_string(target));
    }

    for (auto* c : gameObject().GetComponents<eng::Collider2D>())
        if (c->isTrigger()) c->SetEnabled(true);

    if (!kittys.empty()) StartCoroutine(BuildKitty(kittys, faces), "BuildKitty");
    if (level >= 4 && level <= 10 && !mode) StartCoroutine(BuildTool(), "BuildTool");

    if (generated) {
        if (eng::Random::Range(0, 6) <= 1) StartCoroutine(ShowBlackhole(), "ShowBlackhole");
        if (eng::Random::Range(0, 6) <= 1)
            StartCoroutine(ShowFog(), "ShowFog");
        else if (tools.size() > 11)
            tools.erase(tools.begin() + 11);
    } else if (levelData) {
        if (levelData->GetBlackhole(i).value_or(0) == 1) StartCoroutine(ShowBlackhole(), "ShowBlackhole");
        if (levelData->GetFog(i).value_or(0) == 1) StartCoroutine(ShowFog(), "ShowFog");
    }

    if (level > 6 || mode) {
        bool hasCollectable = false;
        for (int e : {21, 22, 23})
            if (e < static_cast<int>(allKitty.size()))
                for (auto& k : kittys)
                    if (k == allKitty[static_cast<size_t>(e)]) hasCollectable = true;
        if (!hasCollectable && tools.size() > 1) tools.erase(tools.begin() + 1);
    }
}

void LevelControl::SaveGame() {
    if (auto* m = DataPersistenceManager::instance()) m->SaveGame();
}
