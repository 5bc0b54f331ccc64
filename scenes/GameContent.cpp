#include "scenes/GameContent.h"

#include "engine/core/SceneManager.h"
#include "scenes/Ads.h"
#include "scenes/Gallery.h"
#include "scenes/Hazards.h"
#include "scenes/Pieces.h"
#include "scenes/Sandbox.h"
#include "scenes/Sounds.h"

namespace game {

void RegisterGameContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAds();
    RegisterPieceTemplates();
    RegisterHazardTemplates();
    RegisterSounds();
    RegisterSandbox();
    RegisterGallery();
}

std::string FirstSceneName() { return "Sandbox"; }

}  // namespace game
