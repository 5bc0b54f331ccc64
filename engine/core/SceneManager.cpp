/*
 * Keeps scene builders by name and carries out scene switches. LoadScene only notes a name and
 * LoadSceneAsync only queues an operation; nothing is built until EndOfFrame picks one of them and
 * hands it to BuildNow, which clears the old scene, runs the builder and tells the observer. The
 * registry and the switch state are function-local statics shared through Reg() and S().
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
struct Registry {
    std::map<std::string, SceneManager::Builder> builders;
    // Registration order for Names(); the map itself sorts by name.
    std::vector<std::string> order;
};
Registry& Reg() {
    static Registry r;
    return r;
}
struct State {
    std::string active;
    std::string requested;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::function<void(const std::string&)> onActive;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder b) {
    // Registering a name again replaces its builder but keeps its one place in the order.
    if (!Reg().builders.count(name)) Reg().order.push_back(name);
    Reg().builders[name] = std::move(b);
}
bool SceneManager::Has(const std::string& name) { return Reg().builders.count(name) > 0; }
std::vector<std::string> SceneManager::Names() { return Reg().order; }
const std::string& SceneManager::ActiveSceneName() { return S().active; }
void SceneManager::SetOnSceneActive(std::function<void(const std::string&)> f) { S().onActive = std::move(f); }

void SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
        return;
    }
    S().requested = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Has(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
        // Done but never queued, so that a caller polling isDone() does not wait forever.
        op->done_ = true;
        return op;
    }
    op->scene_ = name;
    op->progress_ = 0.9f;  // built on activation; loading is done as far as anyone can tell
    S().async.push_back(op);
    return op;
}

void SceneManager::BuildNow(World& w, const std::string& name) {
    auto it = Reg().builders.find(name);
    if (it == Reg().builders.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build");
        return;
    }
    w.DestroySceneObjects(false);
    // Set before the builder runs, so that code in it already reads the new name.
    S().active = name;
    w.BeginSceneBuild(name);
    it->second(w);
    w.EndSceneBuild();
    if (S().onActive) S().onActive(name);
}

bool SceneManager::EndOfFrame(World& w) {
    // Nearly every frame: no switch asked for, none loading.
    if (S().requested.empty() && S().async.empty()) return false;
    // A LoadScene request goes ahead of the queue; a released operation then waits for a later
    // frame.
    std::string next = S().requested;
    std::shared_ptr<AsyncOperation> released;
    if (next.empty())
        for (auto& op : S().async)
            if (op->allowSceneActivation && !op->done_) {
                released = op;
                next = op->scene_;
                break;
            }
    if (next.empty()) return false;
    // Cleared before BuildNow, so that a LoadScene made by the builder is kept for the next end of
    // frame.
    S().requested.clear();
    if (released) {
        released->progress_ = 1;
        released->done_ = true;
        std::erase(S().async, released);
    }
    BuildNow(w, next);
    return true;
}

// The registered builders and the observer stay.
void SceneManager::ResetState() {
    S().active.clear();
    S().requested.clear();
    S().async.clear();
}

}  // namespace eng
