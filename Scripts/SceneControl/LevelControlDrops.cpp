// LevelControl: the drop routine, the draw of the next piece and the tool supply.
#include <algorithm>
#include <cmath>

#include "MusicAndSound/SoundManager.h"
#include "SceneControl/LevelControl.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

namespace {
bool IsSpecialTemplate(const std::string& n) {
    return n == "21diamond" || n == "01iceball1" || n == "02fireball1" || n == "03plus1" || n == "04minus1";
}
}  // namespace

int LevelControl::RepeatThreshold(std::int32_t f) {
    return static_cast<int>(std::floor(100.0 - 100.0 * std::pow(static_cast<double>(f) / 15.0 + 1.0, -1.8)));
}

int LevelControl::GetRandomKitty(int i) {
    const int n = static_cast<int>(kittys.size());
    if (n <= 0) return 0;
    eng::GameObject* entry = i >= 0 && i < n ? kittys[static_cast<size_t>(i)].Get() : nullptr;
    if (entry && IsSpecialTemplate(entry->name())) {
        // A special piece is never followed by itself; a list of one cannot avoid it.
        if (n < 2) return 0;
        int j = i;
        while (j == i) j = eng::Random::Range(0, n - 1);
        return j;
    }
    const int a = eng::Random::Range(1, 100);
    if (RepeatThreshold(fail) >= a) return i;
    return eng::Random::Range(0, n - 1);
}

eng::Routine LevelControl::BuildKitty(std::vector<eng::Ref<eng::GameObject>>& kittyList, std::vector<std::string>& faceList) {
    (void)faceList;  // the boxes show entries of `faces`, which is this list
    co_await eng::WaitForSeconds{intervalTime};
    for (;;) {
        for (int lane = 0; lane < 3; ++lane) {
            int& shown = lane == 0 ? r1 : lane == 1 ? r2 : r3;
            if (shown >= 0 && shown < static_cast<int>(kittyList.size()))
                if (eng::GameObject* tmpl = kittyList[static_cast<size_t>(shown)].Get()) {
                    eng::GameObject& copy = eng::Instantiate(*tmpl, kLanes[lane], 0);
                    if (eng::GameObject* kp = kittyParent.Get()) copy.transform().SetParent(&kp->transform(), true);
                }
            // Drawn against the piece that drops just before this lane in the cycle.
            shown = GetRandomKitty(lane == 0 ? r3 : lane == 1 ? r1 : r2);
            ShowFace(lane, shown);
            co_await eng::WaitForSeconds{intervalTime};
        }
    }
}

void LevelControl::HandOutTool(int index) {
    if (index < 0 || index >= static_cast<int>(tools.size())) return;
    eng::GameObject* tmpl = tools[static_cast<size_t>(index)].Get();
    if (!tmpl) return;
    const float x = eng::Random::Range(0, 1) == 0 ? -7.0f : 7.0f;
    const float y = eng::Random::Range(0.0f, 3.0f);
    eng::GameObject& copy = eng::Instantiate(*tmpl, eng::Vector3{x, y, 0}, 0);
    if (eng::GameObject* tp = toolParent.Get()) copy.transform().SetParent(&tp->transform(), true);
}

eng::Routine LevelControl::BuildTool() {
    co_await eng::WaitForSeconds{40};
    HandOutTool(static_cast<int>(tools.size()) - 1);
    for (;;) {
        co_await eng::WaitForSeconds{40};
        if (!tools.empty()) HandOutTool(eng::Random::Range(0, static_cast<int>(tools.size()) - 1));
    }
}

void LevelControl::OnSpawnTool() {
    if (auto* s = soundManager.Get()) s->PlaySpecificClip(s->sun);
    const int n = static_cast<int>(tools.size());
    if (n == 0) return;  // no tools in this attempt (a sun brought in by other means)
    int chosen;
    const bool designed = !mode && level >= 1 && level <= 60;
    if (designed && isFirstTool) {
        chosen = level <= 55 ? n - 1 : eng::Random::Range(0, std::max(0, n - 2));
        isFirstTool = false;
    } else if (FogClosed()) {
        chosen = n - 1;
    } else {
        chosen = eng::Random::Range(0, std::max(0, n - 2));
    }
    HandOutTool(chosen);
}
