#pragma once
// Prefab: a template object tree kept outside the live world. Instantiate copies it.
// Templates are registered by name so that scenes, the runner's spawn action and the
// template listing can find them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class Prefab {
public:
    explicit Prefab(std::string name);
    GameObject& root() { return *objects_.front(); }
    const GameObject& root() const { return *objects_.front(); }
    // Adds a child object to the template tree.
    GameObject& AddChild(GameObject& parent, std::string name);

private:
    std::vector<std::shared_ptr<GameObject>> objects_;  // owns every object of the tree
};

class Templates {
public:
    using Builder = std::function<void(Prefab&)>;
    // Registers (or replaces) a template built by builder.
    static void Register(const std::string& name, const Builder& builder);
    static const Prefab* Find(const std::string& name);
    // For content that decorates templates registered by others (adds components, children).
    static Prefab* FindMutable(const std::string& name);
    static GameObject* FindRoot(const std::string& name);
    static const std::vector<std::string>& Names();  // registration order
    static void Clear();
};

}  // namespace eng
