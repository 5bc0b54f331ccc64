#pragma once
// LevelControl: the level controller of the Play scene. One attempt follows another without a
// scene change: BeginNewLevel sets a level up (target, score per match, drop list, tools,
// plank, hazards), the drop routine feeds three lanes, matches raised on the event hub pay cat
// food, the attempt passes at its target or fails when a piece rests in the fail zone (the
// trigger collider on this object) for 1.7 s, and the result panel offers the next attempt.
// Touches work the scene's buttons and the drifting tools.
//
// The controller is the front over its parts; its fields and operations keep the names the
// scene data and the tests use:
//   LevelPlan.h/.cpp          what an attempt of a level is: a plain function of the level,
//                             the mode, the level table, the failure counter and the random
//                             source (score, kinds, tools, plank, special pieces, hazards)
//   LevelControl.cpp          start-up, BeginNewLevel (which applies the plan), clean-up
//   LevelControlDrops.cpp     the drop routine and the draw of the next piece
//   LevelControlTools.cpp     the tool supply and what a touched tool does
//   LevelControlButtons.cpp   touch handling, the touch lock and the scene's buttons
//                             (DropSpeed.h: the speed button's three states)
//   LevelControlScore.cpp     scoring, pass and fail, the clean-up after each, the revive,
//                             the sounds
//   ResultPanel.h/.cpp        the result panel's parts and its pass, failure and endless faces
//   LevelControlFog.cpp       the fog and black-hole routines
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/SceneControl/AttemptRecorder.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"

class GameManager;
class LevelData;
struct LevelPlan;
class ResultPanel;
class SoundManager;
class MusicManager;
namespace eng {
class AsyncOperation;
class Collider2D;
class TextLabel;
}  // namespace eng

class LevelControl : public eng::Behaviour {
    ENGINE_COMPONENT(LevelControl)
public:
    static constexpr int kMaxCatNum = 6;
    // The drop lanes, fed by preview boxes 0, 1 and 2.
    static constexpr eng::Vector3 kLanes[3] = {{-4.22f, 6.7f, 0}, {-0.02f, 6.7f, 0}, {4.16f, 6.7f, 0}};

    // Scene references, set by the scene data.
    eng::Ref<eng::TextLabel> levelText;
    eng::Ref<eng::GameObject> begin;  // the start banner, with a text label
    eng::Ref<eng::Collider2D> stop;
    eng::Ref<eng::Collider2D> back;
    eng::Ref<eng::Collider2D> interval;
    eng::Ref<eng::Collider2D> haode;
    eng::Ref<eng::Collider2D> replay;
    eng::Ref<eng::Collider2D> reborn;
    eng::Ref<eng::Collider2D> share;  // the result panel's share button: the attempt as a link
    eng::Ref<eng::TextLabel> score;
    eng::Ref<eng::TextLabel> aim;
    eng::Ref<eng::GameObject> semi;  // the result panel (ResultPanel) with its six children
    eng::Ref<eng::GameObject> kittyParent;
    eng::Ref<eng::GameObject> toolParent;
    eng::Ref<eng::GameObject> cancel;     // the match's removal effect in the scene data; matches come in
                                          // on EventHandler::Cancel, so never set or read
    eng::Ref<eng::GameObject> tutorial;   // template root
    eng::Ref<eng::GameObject> fog;        // with an Animator
    eng::Ref<eng::GameObject> blackhole;  // template root
    std::vector<eng::Ref<eng::GameObject>> allKitty;  // template roots, at least 26
    std::vector<std::string> allFaces;                // preview sprites, parallel to allKitty
    std::vector<eng::Ref<eng::GameObject>> boxFaces;  // the three preview boxes
    std::vector<eng::Ref<eng::GameObject>> allTools;  // 12 template roots
    std::vector<eng::Ref<eng::GameObject>> allDowns;  // 15 plank template roots
    std::vector<std::string> items;                   // reward pictures, 58
    std::vector<eng::SpriteClip> anims;               // four result-panel clips

    // Found before the first frame.
    eng::Ref<SoundManager> soundManager;
    eng::Ref<MusicManager> musicManager;
    eng::Ref<GameManager> gameManager;
    eng::Ref<LevelData> levelData;

    // Play state.
    std::int32_t food = 0;
    std::int32_t r1 = 0, r2 = 0, r3 = 0;
    eng::Ref<eng::GameObject> hole;
    eng::Ref<eng::GameObject> holeOuts[3];
    eng::Vector3 outPoss[3]{};
    std::int32_t level = 1;
    float intervalTime = 1.8f;
    std::int32_t kittyNum = 3;
    std::int32_t toolNum = 0;
    std::int32_t downNum = 0;
    std::int32_t specialDrop = 0;
    std::vector<eng::Ref<eng::GameObject>> kittys;
    std::vector<std::string> faces;
    std::vector<eng::Ref<eng::GameObject>> tools;
    eng::Ref<eng::GameObject> down;
    std::int32_t add = 1;
    std::int32_t times = 1;
    std::int32_t target = 10;
    std::int32_t fail = 0;
    std::int32_t maxCatNum = kMaxCatNum;
    bool mode = false;
    std::int32_t modeFrontFood = 0;
    bool canTouch = true;
    bool isPlaying = false;
    eng::Ref<eng::GameObject> tutorialItem;
    bool isFirstTool = true;
    bool noticeFail = false;
    eng::Ref<eng::TextLabel> test;  // a debug read-out label in the scene data; never set or read
    std::shared_ptr<eng::AsyncOperation> async;

    // A revive video asked for by this scene's failure panel and not yet answered. A reward
    // that arrives without one (a late answer to the home scene's store, a second callback)
    // must not restart anything.
    bool rebornAsked = false;
    // The result panel currently shows a failure (its revive button is on offer).
    bool failShown = false;

    LevelControl();
    LevelControl(const LevelControl& o) = default;
    void ForEachRef(eng::RefVisitor& v) override {
        v(levelText, begin, stop, back, interval, haode, replay, reborn, share, score, aim, semi, kittyParent,
          toolParent, cancel, tutorial, fog, blackhole, allKitty, boxFaces, allTools, allDowns, soundManager,
          musicManager, gameManager, levelData, hole, holeOuts, kittys, tools, down, tutorialItem, test);
    }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;

    // Level setup (LevelControl.cpp; what the attempt is comes from LevelPlan).
    void BeginNewLevel(std::int32_t i, bool refood);
    void AddKitty(int i);
    void RemoveRandomElementsFromList(std::vector<eng::Ref<eng::GameObject>>& list1,
                                      std::vector<std::string>& list2, int count, int keepCount);

    // Cat supply (LevelControlDrops.cpp).
    eng::Routine BuildKitty(std::vector<eng::Ref<eng::GameObject>>& kittyList);
    int GetRandomKitty(int i);

    // Tools (LevelControlTools.cpp).
    eng::Routine BuildTool();
    void OnSpawnTool();
    void TouchTool(eng::GameObject& g);
    eng::Routine DealTool(eng::Ref<eng::GameObject> g);
    eng::Routine ChangeAllCats();

    // Scoring, pass and fail (LevelControlScore.cpp).
    void OnCancel(std::int32_t i);
    void CheckIfPass();
    void ClearLevel(bool b);
    eng::Routine ClearCats(bool b);  // ClearCatsAfterPass or ClearCatsAfterFailure
    eng::Routine CheckCollisionDuration();
    void OnGetAdnReward();
    void OnPlaySound(std::int32_t i);
    eng::Routine LoadStartScene();

    // Touches and buttons (LevelControlButtons.cpp).
    eng::Routine CanTouch();
    eng::Routine SetActiveTrueOrFalse(eng::Ref<eng::GameObject> g, bool b, float f);

    // Hazards (LevelControlFog.cpp).
    eng::Routine ShowFog();
    eng::Routine ShowBlackhole();

    // The fog animator's current state is "fogClose".
    bool FogClosed() const;
    // The fog is closed or still closing: what the end of a level and the windmill clear (a fog
    // left closing would finish closing and stay, with no routine left to open it).
    bool FogCovering() const;
    eng::Animator* FogAnimator() const;

    // The result panel's behaviour on `semi` (attached at start-up when the scene data has not).
    ResultPanel* Panel() const;

private:
    void ApplyPlan(std::int32_t i, const LevelPlan& plan);
    eng::Routine ClearCatsAfterPass();
    eng::Routine ClearCatsAfterFailure();
    void ShowResultButtons(const eng::Ref<eng::GameObject>& group);
    void StartNextAttempt(bool refood);  // the result panel closes and BeginNewLevel(level, refood)
    void LabelSpeedButton();
    void Lock();  // touch lock for 0.2 s of real time
    void HandleTouchAt(const eng::Touch& touch, bool single);
    void HandleButton(eng::Collider2D& c);
    void HandOutTool(int index);
    void ShowFace(int box, int entry);
    static bool CountsForFailZone(const eng::Collider2D& c);
    void ShowWarning(bool on);  // the fail warning sign, with its trace event
    void SetText(const eng::Ref<eng::TextLabel>& l, const std::string& s);
    void SaveGame();
    bool subscribed_ = false;
    AttemptRecorder attempt_;  // this attempt as a replay
    // Which of the three drop speeds the speed button stands at; none when the stored interval
    // is none of them and the scene's label names none either (the button then does nothing).
    std::optional<int> speed_;
};
