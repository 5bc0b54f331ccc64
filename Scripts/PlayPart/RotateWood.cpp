#include "Scripts/PlayPart/RotateWood.h"

#include <cmath>

#include "Scripts/PieceKinds.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PortableMath.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kRockDegreesPerSecond = 3;
constexpr float kRockHalfPeriod = 1;  // seconds between changes of direction
constexpr float kTiltGate = 25;       // degrees either side of level
}  // namespace

float RotateWood::StepLimit(int pieceCount) {
    if (pieceCount <= 12) return 4;
    if (pieceCount <= 24) return 3;
    if (pieceCount <= 36) return 2;
    return 1;
}

bool RotateWood::TiltAllows(float z, float a) {
    if (z <= kTiltGate || z >= 360 - kTiltGate) return true;
    if (z > kTiltGate && z < 100) return a < 0;        // tilted counter-clockwise: only back
    if (z > 100 && z < 360 - kTiltGate) return a > 0;  // tilted clockwise: only back
    return false;                                      // exactly upright on its end
}

void RotateWood::Update() {
    const float dt = eng::Time::deltaTime();
    if (eng::Input::touchCount() != 1) {
        RockIdle(dt);
        return;
    }

    const eng::Touch touch = eng::Input::GetTouch(0);
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vector3 w = cam->TouchToWorldPoint(touch);

    // Low in the field and away from the pivot: once touched, the whole gesture drives the
    // plank, even after the finger wanders out of the zone.
    if (w.y <= 0 && std::abs(w.x) >= 1) isTouchTheWood = true;

    if (touch.phase == eng::TouchPhase::Moved && isTouchTheWood) {
        // The lever: the finger's rise seen from the pivot. On the right a rise turns the
        // plank counter-clockwise, on the left clockwise, so the side under the finger follows.
        float a = eng::pmath::Atan2(w.y - lastTouchPosition.y, std::abs(w.x)) * eng::kRad2Deg;
        if (w.x < 0) a = -a;
        if (TiltAllows(transform().eulerZ(), a)) {
            // Counted only in frames that turn, which is cheap: a tag count, nothing stored.
            const float limit = StepLimit(eng::World::Current().CountGameObjectsWithTag(piece::kTag));
            Turn(eng::Mathf::Clamp(a * rotateSpeed * dt, -limit, limit));
        }
    }
    // Every one-finger frame sets the reference, so the frame a touch begins in never turns.
    lastTouchPosition = {w.x, w.y};
}

void RotateWood::RockIdle(float dt) {
    isTouchTheWood = false;
    rotateNormallyTime += dt;
    Turn(dt * static_cast<float>(rotateNormallyDir) * kRockDegreesPerSecond);
    if (rotateNormallyTime >= kRockHalfPeriod) {
        rotateNormallyDir = -rotateNormallyDir;
        rotateNormallyTime = 0;
    }
}

void RotateWood::Turn(float deg) {
    eng::Transform& t = transform();
    // Moved by other code this frame (a level placing its plank, a test setting an angle):
    // leave it dirty, so that the physics step takes the whole new pose over as it stands.
    const bool movedElsewhere = t.physicsDirty();
    t.Rotate(deg);
    if (movedElsewhere) return;
    // Only our own turn: the body catches up by sweeping in FixedUpdate, not by a jump.
    if (eng::Rigidbody2D* rb = GetComponent<eng::Rigidbody2D>(); rb && rb->isKinematic() && rb->body())
        t.ClearPhysicsDirty();
}

void RotateWood::FixedUpdate() {
    // Before each physics step: sweep the body to the angle the plank shows. Asked for here,
    // right before the step, rather than when the plank turns, because a pose that other code
    // sets on the transform in between must win, and a move asked for earlier would undo it.
    const eng::Transform& t = transform();
    if (t.physicsDirty()) return;  // the step takes the new pose over itself
    eng::Rigidbody2D* rb = GetComponent<eng::Rigidbody2D>();
    if (!rb || !rb->isKinematic() || !rb->body()) return;
    if (std::abs(rb->rotation() - t.rotation()) > 1e-4f) rb->MoveRotation(t.rotation());
}
