#include "tools/Trial.h"

#include <cmath>
#include <memory>
#include <unordered_set>

#include "Scripts/DataAndSave/DataPersistenceManager.h"
#include "Scripts/DataAndSave/FileDataHandler.h"
#include "Scripts/DataAndSave/GameData.h"
#include "Scripts/SceneControl/LevelControl.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Trace.h"

namespace {

bool Has(const std::string& line, const char* ev) {
    return line.find(std::string("\"ev\":\"") + ev + "\"") != std::string::npos;
}

// A piece this far under the pivot has left the plank for the drain.
constexpr float kSpilledBelow = -4.0f;

}  // namespace

double TrialResult::secondsToPass() const {
    double s = 0;
    for (const auto& a : attempts) s += a.seconds;
    return s;
}

void ApplyFingers(eng::HeadlessHost& host, const std::vector<FingerAction>& actions) {
    for (const auto& a : actions) {
        if (a.kind == FingerAction::Down)
            host.TouchDownWorld(a.finger, a.world);
        else if (a.kind == FingerAction::Move)
            host.TouchMoveWorld(a.finger, a.world);
        else
            host.TouchUpWorld(a.finger, a.world);
    }
}

TrialResult RunTrial(const std::string& dataDir, int level, uint64_t seed, const std::string& player,
                     const TrialOptions& options) {
    TrialResult r;
    r.level = level;
    r.seed = seed;
    r.player = player;
    eng::Application::SetPersistentDataPath(dataDir);
    {
        GameData d;
        d.level = level;
        FileDataHandler(dataDir + "/Save", DataPersistenceManager::kGameFileName).SaveData(d);
    }
    for (int a = 0; a < options.attempts; ++a) {
        AttemptResult res;
        bool passed = false, failed = false, warnOn = false;
        eng::HeadlessHost::Options ho;
        // A new shuffle of the drops each attempt, and each level its own: the generated levels
        // draw their plank and hazards from the seed, so with one seed for all of them every
        // generated level would be the same game.
        ho.seed = seed + 1000003ULL * static_cast<uint64_t>(a) + 7919ULL * static_cast<uint64_t>(level - 1);
        // The player's own dice follow the same seed, apart from the game's random sequence.
        PlayerOptions po;
        po.human = options.human;
        po.seed = ho.seed * 0x2545f4914f6cdd1dULL + 1;
        std::unique_ptr<Player> bot = Player::Make(player, po);
        if (!bot) break;
        eng::Trace::SetSink([&](const std::string& line) {
            if (Has(line, "pass"))
                passed = true;
            else if (Has(line, "fail"))
                failed = true;
            else if (Has(line, "Cancel"))
                ++res.matches;
            else if (Has(line, "warn"))
                warnOn = line.find("\"on\":true") != std::string::npos;
        });
        auto host = std::make_unique<eng::HeadlessHost>(ho);
        host->LoadScene("Play");
        host->Step();
        eng::Ref<LevelControl> lc(host->world().FindObjectOfType<LevelControl>());
        if (!lc) {
            eng::Trace::SetSink(nullptr);  // its lambda holds this attempt's locals
            break;
        }
        res.failBefore = lc->fail;
        const double start = eng::Time::time();
        std::unordered_set<uint64_t> spilled;
        std::vector<FingerAction> fingers;
        bool wasWarning = false;
        while (!passed && !failed && eng::Time::time() - start < options.capSeconds) {
            FieldView v = FieldView::Read(*lc);
            fingers.clear();
            bot->Act(v, fingers);
            ApplyFingers(*host, fingers);
            host->Step();
            if (!lc) break;
            if (warnOn && !wasWarning) {
                ++res.warnings;
                // Honest only if a piece was at rest inside the band when the sign came on.
                bool resting = false;
                const FieldView now = FieldView::Read(*lc);
                for (const auto& p : now.pieces)
                    resting = resting || (p.at.y + 0.75f > now.zoneBottom && p.at.y - 0.75f < now.zoneTop &&
                                          std::abs(p.velocity.y) < 1.0f && std::abs(p.velocity.x) < 1.5f);
                res.falseWarnings += !resting;
            }
            wasWarning = warnOn;
            if (eng::GameObject* kp = lc->kittyParent.Get()) {
                eng::Transform& t = kp->transform();
                for (int k = 0; k < t.childCount(); ++k) {
                    eng::GameObject& g = t.GetChild(k)->gameObject();
                    if (g.transform().position().y < kSpilledBelow) spilled.insert(g.GetInstanceID());
                }
            }
        }
        res.seconds = eng::Time::time() - start;
        res.spilled = static_cast<int>(spilled.size());
        res.end = passed ? AttemptResult::Pass : failed ? AttemptResult::Fail : AttemptResult::Cap;
        host->Quit();
        host.reset();
        eng::Trace::SetSink(nullptr);
        r.attempts.push_back(res);
        if (passed) break;
    }
    return r;
}
