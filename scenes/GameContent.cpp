/*
 * Gives the engine the game's name, traced tag and picture folders, then registers the ads,
 * templates, sounds and scenes.
 */
#include "scenes/GameContent.h"

#include <cstdlib>

#include "Scripts/PieceKinds.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Trace.h"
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

void TellEngineAboutGame() {
    eng::Application::SetGameName("catseesaw");
    eng::Trace::SetTracedTag(piece::kTag);
    eng::Trace::SetCopySuffix(eng::kCopySuffix);
    eng::Assets::Folders folders;
    // An empty CATS_ASSETS counts as not set.
    if (const char* env = std::getenv("CATS_ASSETS"); env && *env) folders.override = env;
#ifdef CATS_ASSETS_DIR
    folders.builtIn.push_back(CATS_ASSETS_DIR);
#endif
#ifdef __EMSCRIPTEN__
    folders.builtIn.push_back("/assets");
#endif
    eng::Assets::SetFolders(std::move(folders));
}

void RegisterGameContent() {
    TellEngineAboutGame();
    // The guard covers only the registrations; the engine is told about the game again at each
    // call.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAds();
    RegisterPieceTemplates();
    // Must follow RegisterPieceTemplates: it looks up the cat, sun and rainbow templates to add
    // overlays and ice to them, and skips without a word a name it does not find.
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
