// The engine's cost per frame against a raw Box2D step of the same bodies, and how fast the
// headless host plays. The figure to watch is EngineFrame/N over RawBox2DStep/N.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameContent.h"

namespace {

// A behaviour that every piece carries, doing what a piece does each frame: read its body.
class Idle : public eng::Behaviour {
    ENGINE_COMPONENT(Idle)
public:
    float seen = 0;
    void Update() override {
        if (auto* rb = GetComponent<eng::Rigidbody2D>()) seen += rb->velocity().x;
    }
};

// Rocks the plank like the idle plank of the game: 3 degrees a second, turning every second.
class Rock : public eng::Behaviour {
    ENGINE_COMPONENT(Rock)
public:
    float t = 0;
    float dir = 1;
    void FixedUpdate() override {
        t += 0.02f;
        if (t >= 1.0f) {
            t = 0;
            dir = -dir;
        }
        GetComponent<eng::Rigidbody2D>()->SetAngularVelocity(3 * dir);
    }
};

constexpr float kRadius = 0.4f;
eng::Vector2 Place(int i) { return {-4.0f + static_cast<float>(i % 10) * 0.85f, -3.0f + static_cast<float>(i / 10) * 0.85f}; }

void BuildPit(eng::World& w, int n, bool rocking) {
    auto box = [&](const char* name, eng::Vector2 at, eng::Vector2 size) -> eng::GameObject& {
        auto& g = w.CreateGameObject(name);
        g.transform().SetPosition(at);
        g.AddComponent<eng::BoxCollider2D>().SetSize(size);
        return g;
    };
    auto& plank = box("Plank", {0, -4}, {10, 0.5f});
    if (rocking) {
        plank.AddComponent<eng::Rigidbody2D>().SetBodyType(eng::RigidbodyType2D::Kinematic);
        plank.AddComponent<Rock>();
    }
    box("Left", {-5.2f, 4}, {0.5f, 16});
    box("Right", {5.2f, 4}, {0.5f, 16});
    for (int i = 0; i < n; ++i) {
        auto& g = w.CreateGameObject("Piece");
        g.SetTag("Respawn");
        g.transform().SetPosition(Place(i));
        g.AddComponent<eng::Rigidbody2D>();
        g.AddComponent<eng::CircleCollider2D>().SetRadius(kRadius);
        g.AddComponent<eng::SpriteRenderer>().sprite = "cats/cat00.svg";
        g.AddComponent<Idle>();
    }
}

void EngineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool rocking = state.range(1) != 0;
    eng::SceneManager::Register("BenchPit", [n, rocking](eng::World& w) { BuildPit(w, n, rocking); });
    eng::HeadlessHost host;
    host.LoadScene("BenchPit");
    for (int i = 0; i < 300; ++i) host.engine().RunFrame(0.02);  // let the heap come to rest
    for (auto _ : state) host.engine().RunFrame(0.02);  // one physics step per frame
    int awake = 0;
    for (b2Body* b = host.engine().physics().b2().GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() != b2_staticBody;
    state.SetLabel(std::to_string(host.engine().physics().bodyCount()) + " bodies, " + std::to_string(awake) + " awake");
}

void RawBox2DStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool rocking = state.range(1) != 0;
    b2World world({0, -9.81f});
    b2Body* plank = nullptr;
    auto box = [&](b2Vec2 at, b2Vec2 half) {
        b2BodyDef d;
        d.position = at;
        if (!plank && rocking) d.type = b2_kinematicBody;
        b2Body* b = world.CreateBody(&d);
        if (!plank) plank = b;
        b2PolygonShape s;
        s.SetAsBox(half.x, half.y);
        b2FixtureDef fd;
        fd.shape = &s;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
    };
    box({0, -4}, {5, 0.25f});
    box({-5.2f, 4}, {0.25f, 8});
    box({5.2f, 4}, {0.25f, 8});
    for (int i = 0; i < n; ++i) {
        b2BodyDef d;
        d.type = b2_dynamicBody;
        eng::Vector2 p = Place(i);
        d.position = {p.x, p.y};
        d.angularDamping = 0.05f;
        b2Body* b = world.CreateBody(&d);
        b2CircleShape c;
        c.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
    }
    float t = 0, dir = 1;
    auto step = [&] {
        if (rocking) {
            t += 0.02f;
            if (t >= 1.0f) {
                t = 0;
                dir = -dir;
            }
            plank->SetAngularVelocity(3 * dir * eng::kDeg2Rad);
        }
        world.Step(0.02f, 8, 3);
    };
    for (int i = 0; i < 300; ++i) step();
    for (auto _ : state) step();
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() && b->GetType() != b2_staticBody;
    state.SetLabel(std::to_string(awake) + " awake");
}

// Simulated seconds of the sandbox per wall second, at 60 frames a simulated second.
void HeadlessSandboxSpeed(benchmark::State& state) {
    game::RegisterGameContent();
    double simulated = 0;
    for (auto _ : state) {
        eng::HeadlessHost host;
        host.LoadScene("Sandbox");
        host.RunSeconds(30);
        simulated += 30;
        host.Quit();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

}  // namespace

// Second argument: 1 = the plank rocks as the idle plank of the game does (the heap stays
// awake), 0 = the plank is still and the heap falls asleep.
BENCHMARK(EngineFrame)->ArgsProduct({{30, 60, 120}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBox2DStep)->ArgsProduct({{30, 60, 120}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(HeadlessSandboxSpeed)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
