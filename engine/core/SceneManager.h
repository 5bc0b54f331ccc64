#pragma once
// SceneManager: scenes registered by name as builder functions. LoadScene switches at the end
// of the frame: every object not marked to survive is destroyed (OnDisable, OnDestroy) before
// the next scene is built and gets its Awake. LoadSceneAsync prepares the switch and holds it
// back until allowSceneActivation is set.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class World;

class AsyncOperation {
public:
    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    std::string scene_;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;
    static void Register(const std::string& name, Builder b);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();

    // Engine side.
    static void BuildNow(World& w, const std::string& name);  // the first scene
    // Called at the end of every frame: carries out a requested or released switch.
    static bool EndOfFrame(World& w);
    static void ResetState();
    // Observers (the trace): a scene became active.
    static void SetOnSceneActive(std::function<void(const std::string&)> f);
};

}  // namespace eng
