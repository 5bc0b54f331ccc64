/*
 * Sets up the title scene and answers its input. Start finds the game manager, builds the chosen
 * cat from its template and poses it once from the stored growth; Update then watches the back key
 * and touches on that cat. The two play methods set the manager's mode flag before they load the
 * same scene, false for normal play and true for the endless mode.
 */
#include "Scripts/SceneControl/StartControl.h"
#include "Scripts/SceneControl/TouchOnObject.h"

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/GameDataRanges.h"
#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/SceneControl/CatGrowth.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"

void StartControl::Start() {
    eng::Application::SetTargetFrameRate(digestSpeed);
    gameManager = eng::FindObjectOfType<GameManager>();
    GameManager* gm = gameManager.Get();
    if (!gm) return;

    // The saved choice counts from 1, with 0 for no cat: a saved 3 reads index 2. An index outside
    // the list or an unknown template shows no cat.
    if (gm->fatcat != 0) {
        const std::int32_t i = gm->fatcat - 1;
        const eng::Prefab* cat = (i >= 0 && static_cast<size_t>(i) < fatcats.size())
                                     ? eng::Templates::Find(fatcats[static_cast<size_t>(i)])
                                     : nullptr;
        if (cat) {
            eng::GameObject& copy = eng::World::Current().Instantiate(*cat, {kCatX, kCatY, 0}, 0);
            fatcat = &copy;
            // The look is worked out from this local copy, with 0 for a value the manager does not
            // have.
            catgrowth::Stored s{gm->GetGrow(i).value_or(0), gm->GetFeed(i).value_or(0),
                                gm->GetTime(i).value_or(0)};
            const catgrowth::Look look = catgrowth::Current(s, ConvertDatatimeToMinutes(), oneStageNeedFood,
                                                            digestSpeed, i, eng::Clock::LocalHour());
            totalGrow = gamedata::kGrow.Clamp(look.growth);
            // The scale is taken from the growth as computed, not from the clamped totalGrow.
            const float k = catgrowth::StageScale(look.growth, oneStageNeedFood, i);
            copy.transform().SetLocalScale({k, k, 1});
            if (auto* anim = copy.GetComponent<eng::Animator>()) anim->SetBool("sleep", look.sleep);
        }
    }
    if (gm->unlockedhome == 20)
        if (eng::GameObject* b = goodMode.Get()) b->SetActive(true);
}

void StartControl::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) {
        // The save comes before the request to quit, and the return keeps this frame from also
        // handling a touch.
        if (DataPersistenceManager* dpm = DataPersistenceManager::instance()) dpm->SaveGame();
        eng::Application::Quit();
        return;
    }
    eng::GameObject* cat = fatcat.Get();
    if (!cat || !SingleTouchBeganOn(*cat)) return;
    if (auto* anim = cat->GetComponent<eng::Animator>()) anim->SetTrigger("touch");
}

void StartControl::LoadPlay() {
    if (GameManager* gm = gameManager.Get()) gm->mode = false;
    eng::SceneManager::LoadScene("Play");
}

void StartControl::LoadHome() {
    eng::SceneManager::LoadScene("Home");
}

void StartControl::LoadGoodPlay() {
    if (GameManager* gm = gameManager.Get()) gm->mode = true;
    eng::SceneManager::LoadScene("Play");
}

std::int32_t StartControl::ConvertDatatimeToMinutes() const {
    return catgrowth::MinuteClock();
}
