#include "scenes/Sandbox.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// Drops a ball from a random lane every interval seconds of game time, up to a limit.
class SandboxDropper : public eng::Behaviour {
    ENGINE_COMPONENT(SandboxDropper)
public:
    float interval = 0.5f;
    int limit = 40;
    eng::Ref<eng::GameObject> pieces;

    void Start() override { StartCoroutine(Drop(), "Drop"); }

private:
    eng::Routine Drop() {
        for (int i = 0; i < limit; ++i) {
            co_await eng::WaitForSeconds{interval};
            const eng::Prefab* ball = eng::Templates::Find("SandboxBall");
            if (!ball) co_return;
            float x = static_cast<float>(eng::Random::Range(-1, 1)) * 2.5f + eng::Random::Range(-0.2f, 0.2f);
            auto* parent = pieces ? &pieces->transform() : nullptr;
            eng::World::Current().Instantiate(*ball, eng::Vector3(x, 10, 0), 0, parent);
        }
    }
};

void BuildStatic(eng::World& w, const char* name, eng::Vector2 pos, float rot, eng::Vector2 size, const char* sprite) {
    auto& g = w.CreateGameObject(name);
    g.transform().SetPosition(pos);
    g.transform().SetRotation(rot);
    g.AddComponent<eng::BoxCollider2D>().SetSize(size);
    auto& sr = g.AddComponent<eng::SpriteRenderer>();
    sr.sprite = sprite;
    sr.size = size;
}

}  // namespace

void RegisterSandbox() {
    eng::Templates::Register("SandboxBall", [](eng::Prefab& p) {
        auto& g = p.root();
        g.SetTag("Respawn");
        g.AddComponent<eng::Rigidbody2D>();
        auto& c = g.AddComponent<eng::CircleCollider2D>();
        c.SetRadius(0.8f);
        c.SetFriction(0.5f);
        auto& sr = g.AddComponent<eng::SpriteRenderer>();
        sr.sprite = "pieces/ball.svg";
        sr.size = {1.6f, 1.6f};
        sr.sortingOrder = 10;
    });

    eng::SceneManager::Register("Sandbox", [](eng::World& w) {
        auto& cam = w.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<eng::Camera>().orthographicSize = 14;
        BuildStatic(w, "Plank", {0, -2}, -8, {12, 0.5f}, "planks/plank00.svg");
        BuildStatic(w, "WallLeft", {-7.2f, 0}, 0, {0.6f, 30}, "");
        BuildStatic(w, "WallRight", {7.2f, 0}, 0, {0.6f, 30}, "");
        BuildStatic(w, "Floor", {0, -12}, 0, {16, 0.6f}, "");
        auto& pieces = w.CreateGameObject("Pieces");
        auto& dropper = w.CreateGameObject("Dropper");
        dropper.AddComponent<SandboxDropper>().pieces = eng::Ref<eng::GameObject>(&pieces);
    });
}

}  // namespace game
