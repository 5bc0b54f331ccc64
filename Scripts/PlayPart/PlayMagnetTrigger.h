#pragma once
// PlayMagnetTrigger: the field of a magnet (on the magnet's first child, a trigger). Every
// physics step it pulls or pushes the pieces inside with a force that steps down at every
// whole unit of distance; a ball grips up to five pieces that touch it with fixed joints.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"

class PlayMagnetTrigger : public eng::Behaviour {
    ENGINE_COMPONENT(PlayMagnetTrigger)
public:
    static constexpr size_t kMaxGrips = 5;

    bool plus = true;
    float force = 50;
    std::vector<eng::Ref<eng::Collider2D>> cs;   // pieces inside, in order of arrival
    std::vector<eng::Ref<eng::Collider2D>> cjs;  // pieces the ball has gripped; only grows
    void ForEachRef(eng::RefVisitor& v) override { v(cs, cjs); }

    void OnTriggerEnter2D(eng::Collider2D& x) override;
    void OnTriggerExit2D(eng::Collider2D& x) override;
    void FixedUpdate() override;  // the field step, before each physics step

    void Adsorb(eng::Collider2D& x);
    void Repel(eng::Collider2D& x);
    static void ConnectObjectsWithFixedJoint(eng::GameObject& obj1, eng::GameObject& obj2);

private:
    bool Counts(eng::Collider2D& x) const;
    eng::GameObject* Magnet() const;
    eng::Collider2D* MagnetSolid() const;
};
