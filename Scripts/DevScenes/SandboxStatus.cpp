/*
 * Rebuilds the status line each frame and compares it with the shown text before assigning.
 */
#include "Scripts/DevScenes/SandboxStatus.h"

#include <cmath>
#include <string>

#include "Scripts/PieceKinds.h"
#include "engine/core/World.h"
#include "engine/render/UI.h"

void SandboxStatus::Update() {
    auto* text = GetComponent<eng::UIText>();
    if (!text || !plank) return;
    float tilt = plank->transform().eulerZ();
    // Turns an angle past 180 into a negative tilt: 350 becomes -10, a slight lean the other way.
    if (tilt > 180) tilt -= 360;
    const int count = eng::World::Current().CountGameObjectsWithTag(piece::kTag);
    std::string line = "倾角 " + std::to_string(static_cast<int>(std::lround(tilt))) + "°   猫咪 " +
                       std::to_string(count) + "\n<size=7>猫咪越多，木板转得越慢</size>";
    if (line != text->text) text->text = std::move(line);
}
