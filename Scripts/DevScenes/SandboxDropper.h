#pragma once
// SandboxDropper: the sandbox's cat supply. Drops a copy of the template `ball` from a random
// lane every `interval` seconds of game time, up to `limit`, each with one of `faces`, so that
// one template makes a heap that reads as a heap of cats.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class SandboxDropper : public eng::Behaviour {
    ENGINE_COMPONENT(SandboxDropper)
public:
    float interval = 0.5f;
    int limit = 40;
    eng::Ref<eng::GameObject> pieces;  // the parent of the drops
    std::string ball;                  // the template dropped
    float height = 0;                  // where the drops start
    std::vector<std::string> faces;
    void ForEachRef(eng::RefVisitor& v) override { v(pieces); }

    void Start() override { StartCoroutine(Drop(), "Drop"); }

private:
    eng::Routine Drop();
};
