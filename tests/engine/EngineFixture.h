/*
 * Gives the engine tests a world they can step by hand and a record of what the engine called.
 * Scene registers a build function under a name, creates a headless host and loads that name;
 * after that the test decides when frames run. Recorder turns callbacks into strings in a journal,
 * which several recorders can share to show their order across objects, and Count looks entries
 * up. Ball and Box place physics objects, which the world owns.
 */
#pragma once
// Small fixtures for the engine tests: a host with a scene built by a lambda, and a behaviour
// that writes down every callback it gets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace enginetest {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Notes "<object>:<Callback>[:<other>]" for each callback.
class Recorder : public eng::Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    // Must not be null, since Note writes without checking. Entries made before a test assigns its
    // own journal land in this private one, and a copied Recorder goes on writing to its
    // original's.
    Journal journal = std::make_shared<std::vector<std::string>>();
    // Off by default, because an entry for each frame would bury the others.
    bool noteUpdates = false;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (noteUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnCollisionEnter2D(const eng::Collision2D& c) override { Note("Enter", c); }
    void OnCollisionExit2D(const eng::Collision2D& c) override { Note("Exit", c); }
    void OnTriggerEnter2D(eng::Collider2D& c) override { Note("TriggerEnter:" + c.name()); }
    void OnTriggerStay2D(eng::Collider2D& c) override { Note("TriggerStay:" + c.name()); }
    void OnTriggerExit2D(eng::Collider2D& c) override { Note("TriggerExit:" + c.name()); }

    void Note(const std::string& what) { journal->push_back(name() + ":" + what); }
    void Note(const std::string& what, const eng::Collision2D& c) {
        // The other object may be missing, so its name is read only through a non-null pointer.
        auto* g = c.gameObject();
        journal->push_back(name() + ":" + what + ":" + (g ? g->name() : std::string("<gone>")));
    }
};

inline int Count(const Journal& j, const std::string& entry) {
    int n = 0;
    for (auto& e : *j)
        if (e == entry) ++n;
    return n;
}

// A host whose first scene is built by `build`.
struct Scene {
    std::unique_ptr<eng::HeadlessHost> host;
    explicit Scene(std::function<void(eng::World&)> build, const std::string& name = "Test") {
        // Registration has to come before LoadScene, which finds the scene by this name.
        eng::SceneManager::Register(name, std::move(build));
        host = std::make_unique<eng::HeadlessHost>();
        host->LoadScene(name);
    }
    eng::World& world() { return host->world(); }
    void Frames(int n) { host->RunFrames(n); }
};

inline eng::GameObject& Ball(eng::World& w, const std::string& name, eng::Vector2 at, float r = 0.5f,
                             eng::RigidbodyType2D type = eng::RigidbodyType2D::Dynamic) {
    auto& g = w.CreateGameObject(name);
    g.transform().SetPosition(at);
    g.AddComponent<eng::Rigidbody2D>().SetBodyType(type);
    g.AddComponent<eng::CircleCollider2D>().SetRadius(r);
    return g;
}

// Without a Rigidbody2D, unlike Ball: only a collider is added.
inline eng::GameObject& Box(eng::World& w, const std::string& name, eng::Vector2 at, eng::Vector2 size,
                            bool trigger = false) {
    auto& g = w.CreateGameObject(name);
    g.transform().SetPosition(at);
    auto& b = g.AddComponent<eng::BoxCollider2D>();
    b.SetSize(size);
    b.SetIsTrigger(trigger);
    return g;
}

}  // namespace enginetest
