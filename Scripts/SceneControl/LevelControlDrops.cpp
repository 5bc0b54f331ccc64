// LevelControl: the drop routine and the draw of the next piece.
#include "Scripts/PieceKinds.h"
#include "Scripts/SceneControl/LevelControl.h"
#include "Scripts/SceneControl/LevelPlan.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

// Drops pieces into three lanes in turn, one turn per intervalTime, and refills a lane's preview
// right after its drop. BuildKitty holds the coming pieces as list indexes in r1, r2 and r3, and
// GetRandomKitty draws each replacement through LevelPlan::DrawNextPiece, where an index outside
// the list counts as not special.
int LevelControl::GetRandomKitty(int i) {
    const int n = static_cast<int>(kittys.size());
    eng::GameObject* entry = i >= 0 && i < n ? kittys[static_cast<size_t>(i)].Get() : nullptr;
    const bool special = entry && piece::IsSpecialTemplate(entry->name());
    return LevelPlan::DrawNextPiece(i, n, special, fail,
                                    [](int lo, int hi) { return eng::Random::Range(lo, hi); });
}

eng::Routine LevelControl::BuildKitty(std::vector<eng::Ref<eng::GameObject>>& kittyList) {
    co_await eng::WaitForSeconds{intervalTime};
    for (;;) {
        for (int lane = 0; lane < 3; ++lane) {
            int& shown = lane == 0 ? r1 : lane == 1 ? r2 : r3;
            // With an empty list, index 0 fails 0 < 0: nothing drops, yet the lane still draws,
            // shows a face and takes its full wait.
            if (shown >= 0 && shown < static_cast<int>(kittyList.size()))
                if (eng::GameObject* tmpl = kittyList[static_cast<size_t>(shown)].Get()) {
                    eng::GameObject& copy = eng::Instantiate(*tmpl, kLanes[lane], 0);
                    if (eng::GameObject* kp = kittyParent.Get())
                        copy.transform().SetParent(&kp->transform(), true);
                }
            // Drawn against the piece that drops just before this lane in the cycle.
            shown = GetRandomKitty(lane == 0 ? r3 : lane == 1 ? r1 : r2);
            ShowFace(lane, shown);
            co_await eng::WaitForSeconds{intervalTime};
        }
    }
}
