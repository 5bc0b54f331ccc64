#include "Scripts/DevScenes/SandboxDropper.h"

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"

eng::Routine SandboxDropper::Drop() {
    for (int i = 0; i < limit; ++i) {
        co_await eng::WaitForSeconds{interval};
        const eng::Prefab* prefab = eng::Templates::Find(ball);
        if (!prefab) co_return;
        // Two draws in one expression would be taken in whatever order the compiler picks, and
        // the web's compiler may pick another than the desktop's: the lane first, then its jitter.
        const float lane = static_cast<float>(eng::Random::Range(-1, 1)) * 2.5f;
        const float x = lane + eng::Random::Range(-0.2f, 0.2f);
        auto* parent = pieces ? &pieces->transform() : nullptr;
        auto& copy = eng::World::Current().Instantiate(*prefab, eng::Vector3(x, height, 0), 0, parent);
        if (faces.empty()) continue;
        if (auto* sr = copy.GetComponent<eng::SpriteRenderer>())
            sr->sprite =
                faces[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(faces.size()) - 1))];
    }
}
