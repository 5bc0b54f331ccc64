#include "scenes/GameContent.h"

#include "engine/core/SceneManager.h"
#include "scenes/Pieces.h"
#include "scenes/Sandbox.h"

namespace game {

void RegisterGameContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPieceTemplates();
    RegisterSandbox();
}

std::string FirstSceneName() { return "Sandbox"; }

}  // namespace game
