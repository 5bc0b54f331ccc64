// The engine's cost per frame against a raw Box2D step of the same bodies, and how fast the
// headless host plays. The figure to watch is EngineFrame/N over RawBox2DStep/N, printed at
// the end as a ratio for each size and state.
//
//   FrameLoopBench [--sizes=30,60,120,240,480] [Google Benchmark flags]
//
// Sizes are numbers of bodies from 30 to 480; the pit's walls grow with the heap, so every
// body stays inside them at every size.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameContent.h"

namespace {

// What every piece of the game does each frame, here as a behaviour on each piece and on the
// raw side as a loop over the bodies: its speed is read and a body faster than kBrake is
// slowed. A game piece finds its body once, at Start, and keeps it in a weak handle, as this
// one does; looking the body up among the components every frame (as this benchmark once did)
// is the benchmark's own cost, not the engine's. Both sides do the same work on the same
// bodies, so what the ratio shows is what the engine adds to it: the pass over the
// components, the handle and the call. In a resting heap nothing reaches kBrake.
constexpr float kBrake = 40.0f;
constexpr float kBrakeFactor = 0.9f;
class Idle : public eng::Behaviour {
    ENGINE_COMPONENT(Idle)
public:
    eng::Ref<eng::Rigidbody2D> rb;
    void ForEachRef(eng::RefVisitor& v) override { v(rb); }
    void Start() override { rb = GetComponent<eng::Rigidbody2D>(); }
    void Update() override {
        if (auto* b = rb.Get()) {
            const eng::Vector2 v = b->velocity();
            if (v.magnitude() >= kBrake) b->SetVelocity(v * kBrakeFactor);
        }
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
// Height of the walls: above the top row of the heap as it is placed, with room to spare.
float WallHeight(int n) { return 8.0f + static_cast<float>((n + 9) / 10) * 0.85f * 1.25f; }
constexpr float kFloorY = -4.0f;  // the plank's middle
// Bodies below the plank: fallen out of the pit.
int Fallen(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        n += b->GetType() == b2_dynamicBody && b->GetPosition().y < kFloorY - 1.0f;
    return n;
}

int Awake(b2World& w) {
    int n = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake() && b->GetType() != b2_staticBody;
    return n;
}
constexpr int kMaxSettleSteps = 20000;  // 400 s: a still heap that has not slept by then never will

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
    const float wall = WallHeight(n);
    box("Left", {-5.2f, kFloorY + wall * 0.5f}, {0.5f, wall});
    box("Right", {5.2f, kFloorY + wall * 0.5f}, {0.5f, wall});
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
    b2World& world = host.engine().physics().b2();
    // Let the heap come to rest; a still one until it sleeps (a tall heap takes a while).
    for (int i = 0; i < 300 || (!rocking && i < kMaxSettleSteps && Awake(world) > 0); ++i) host.engine().RunFrame(0.02);
    for (auto _ : state) host.engine().RunFrame(0.02);  // one physics step per frame
    const int awake = Awake(world);
    state.SetLabel(std::to_string(host.engine().physics().bodyCount()) + " bodies, " + std::to_string(awake) +
                   " awake, " + std::to_string(Fallen(world)) + " fell out, " +
                   std::to_string(world.GetContactCount()) + " contacts");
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
    const float wall = WallHeight(n);
    box({0, kFloorY}, {5, 0.25f});
    box({-5.2f, kFloorY + wall * 0.5f}, {0.25f, wall * 0.5f});
    box({5.2f, kFloorY + wall * 0.5f}, {0.25f, wall * 0.5f});
    std::vector<b2Body*> pieces;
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
        pieces.push_back(b);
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
        // The pieces' own frame (Idle::Update on the engine's side).
        for (b2Body* b : pieces) {
            const b2Vec2 v = b->GetLinearVelocity();
            if (v.Length() >= kBrake) b->SetLinearVelocity(kBrakeFactor * v);
        }
    };
    for (int i = 0; i < 300 || (!rocking && i < kMaxSettleSteps && Awake(world) > 0); ++i) step();
    for (auto _ : state) step();
    const int awake = Awake(world);
    state.SetLabel(std::to_string(awake) + " awake, " + std::to_string(Fallen(world)) + " fell out, " +
                   std::to_string(world.GetContactCount()) + " contacts");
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

// Keeps every run's time by name, to print the ratios after the table.

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes{30, 60, 120, 240, 480};
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--sizes=", 0) != 0) {
            rest.push_back(argv[i]);
            continue;
        }
        sizes.clear();
        std::stringstream list(a.substr(8));
        for (std::string item; std::getline(list, item, ',');) {
            const int n = std::atoi(item.c_str());
            if (n < 30 || n > 480) {
                std::fprintf(stderr, "FrameLoopBench: sizes are 30 to 480 bodies, not '%s'\n", item.c_str());
                return 2;
            }
            sizes.push_back(n);
        }
    }
    // Second argument: 1 = the plank rocks as the idle plank of the game does (the heap stays
    // awake), 0 = the plank is still and the heap falls asleep.
    for (int n : sizes)
        for (int rock : {1, 0}) {
            benchmark::RegisterBenchmark("EngineFrame", EngineFrame)->Args({n, rock})->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("RawBox2DStep", RawBox2DStep)->Args({n, rock})->Unit(benchmark::kMicrosecond);
        }
    benchmark::RegisterBenchmark("HeadlessSandboxSpeed", HeadlessSandboxSpeed)->Unit(benchmark::kMillisecond);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nEngine frame over the bare Box2D step of the same bodies:\n");
    for (int size : sizes)
        for (int rock : {1, 0}) {
            // Appended in turn: GCC 12 at -O3 reports an impossible overlap in "/" + to_string().
            std::string args(1, '/');
            args += std::to_string(size);
            args += '/';
            args += std::to_string(rock);
            auto e = reporter.times.find("EngineFrame" + args), r = reporter.times.find("RawBox2DStep" + args);
            if (e == reporter.times.end() || r == reporter.times.end() || r->second <= 0) continue;
            std::printf("  %3d bodies, %s: %.2f\n", size, rock ? "heap awake (plank rocking)" : "heap asleep",
                        e->second / r->second);
        }
    benchmark::Shutdown();
    return 0;
}
