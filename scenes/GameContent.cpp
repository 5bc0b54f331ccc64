#include "scenes/GameContent.h"

#include "engine/core/SceneManager.h"
#include "scenes/Ads.h"
#include "scenes/Boot.h"
#include "scenes/Gallery.h"
#include "scenes/Hazards.h"
#include "scenes/Home.h"
#include "scenes/Lab.h"
#include "scenes/Pieces.h"
#include "scenes/Play.h"
#include "scenes/Sandbox.h"
#include "scenes/Sounds.h"
#include "scenes/Start.h"

namespace game {

void RegisterGameContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAds();
    RegisterPieceTemplates();
    RegisterHazardTemplates();
    RegisterPlayTemplates();
    RegisterSounds();
    RegisterSandbox();
    RegisterLab();
    RegisterBoot();
    RegisterStart();
    RegisterHome();
    RegisterGallery();
    RegisterPlayScene();
}

std::string FirstSceneName() { return "Boot"; }

}  // namespace game
