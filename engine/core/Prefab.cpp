/*
 * Builds template trees and keeps them in one registry, by name and in order of first
 * registration. A Prefab starts with its root, and AddChild hangs further objects below it. The
 * registry owns each Prefab, so pointers from the Find functions last only until that name is
 * registered again or Clear runs.
 */
#include "engine/core/Prefab.h"

#include <map>

namespace eng {

Prefab::Prefab(std::string name) { objects_.push_back(std::make_shared<GameObject>(std::move(name))); }

GameObject& Prefab::AddChild(GameObject& parent, std::string name) {
    auto go = std::make_shared<GameObject>(std::move(name));
    // A Transform holds its children weakly, so this list is what keeps the child alive.
    objects_.push_back(go);
    go->transform().SetParent(&parent.transform(), false);
    return *go;
}

namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<Prefab>> byName;
    std::vector<std::string> order;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

void Templates::Register(const std::string& name, const Builder& builder) {
    auto p = std::make_unique<Prefab>(name);
    // The builder runs before the registry is touched: until it returns, the name still finds the
    // earlier template.
    builder(*p);
    auto& r = Reg();
    // A replaced template keeps its first place in the order, and its name is listed once.
    if (!r.byName.count(name)) r.order.push_back(name);
    r.byName[name] = std::move(p);
}

const Prefab* Templates::Find(const std::string& name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

Prefab* Templates::FindMutable(const std::string& name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

GameObject* Templates::FindRoot(const std::string& name) {
    auto* p = Find(name);
    return p ? const_cast<GameObject*>(&p->root()) : nullptr;
}

const std::vector<std::string>& Templates::Names() { return Reg().order; }

void Templates::Clear() {
    Reg().byName.clear();
    Reg().order.clear();
}

}  // namespace eng
