#include "scenes/GameContent.h"

#include "engine/core/SceneManager.h"
#include "scenes/Ads.h"
#include "scenes/Pieces.h"
#include "scenes/Sandbox.h"

namespace game {

void RegisterGameContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAds();
    RegisterPieceTemplates();
    RegisterSandbox();
}

std::string FirstSceneName() { return "Sandbox"; }

}  // namespace game
