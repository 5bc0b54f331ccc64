#include "Scripts/PlayPart/RandomlyFly.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"

namespace {
constexpr float kFarSide = 7;     // |x| at which a tool has left the field
constexpr float kArrived = 0.1f;  // closer than this to the target: pick the next hop
constexpr float kHopX = 0.7f;
constexpr float kHopY = 0.6f;
}  // namespace

void RandomlyFly::Start() {
    const eng::Vector3 p = transform().position();
    right = p.x > 0 ? 1 : -1;
    targetPosition = p;  // arrived at once: the first frame picks the first hop
}

void RandomlyFly::Update() {
    eng::Transform& t = transform();
    eng::Vector3 p = t.position();
    if ((right == 1 && p.x <= -kFarSide) || (right == -1 && p.x >= kFarSide)) {
        eng::Destroy(gameObject());  // at the end of the frame; this frame's hop still runs
    }

    p = eng::Vector3::MoveTowards(p, targetPosition, moveSpeed * eng::Time::deltaTime());
    t.SetPosition(p);

    if (eng::Vector3::Distance(p, targetPosition) < kArrived) {
        const float x =
            right == 1 ? eng::Random::Range(p.x - kHopX, p.x) : eng::Random::Range(p.x, p.x + kHopX);
        const float y = eng::Random::Range(p.y - kHopY, p.y);
        targetPosition = {x, y, 0};
    }
    // The tool's trigger must be where the player sees it when a touch asks what lies under
    // the finger this frame, not after the next physics step.
    eng::Physics2D::SyncTransforms();
}
