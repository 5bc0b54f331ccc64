#pragma once
// StartControl: the title scene "Start". Shows the cover cat (chosen in a cat home) at the
// size of its growth stage and asleep or awake as the growth model says, lets it react to a
// touch, and offers play, the home scene and, once all twenty cat homes are unlocked, the
// endless mode. The back key saves and quits.
//
// The title scene only reads the cats' stored growth; bringing it up to date is the cat
// home's job (HomeControl), so both scenes compute the same look from the same values.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameManager;

class StartControl : public eng::Behaviour {
    ENGINE_COMPONENT(StartControl)
public:
    static constexpr float kCatX = 1.95f, kCatY = -3.86f;

    eng::Ref<GameManager> gameManager;    // found when the scene starts
    eng::Ref<eng::GameObject> fatcat;     // the cover cat shown, or none
    std::int32_t catNum = 0;              // a cat number in the title's scene data; the cover cat
                                          // comes from the saved choice (fatcat), so never read
    std::int32_t totalGrow = 0;           // the cover cat's growth by now
    std::vector<std::string> fatcats;     // cat templates by cat number 0 to 19
    std::int32_t oneStageNeedFood = 900;  // N: food per growth unit of the stage thresholds
    std::int32_t digestSpeed = 30;        // food digested a minute; also the frame rate
    eng::Ref<eng::GameObject> goodMode;   // the endless-mode button, hidden until 20 homes
    void ForEachRef(eng::RefVisitor& v) override { v(gameManager, fatcat, goodMode); }

    void Start() override;
    void Update() override;

    void LoadPlay();
    void LoadHome();
    void LoadGoodPlay();

    std::int32_t ConvertDatatimeToMinutes() const;
};
