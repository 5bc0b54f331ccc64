#pragma once
// RotateWood: the plank under the heap, tilted like a lever by one finger.
//
// A one-finger drag that starts low in the field (at or below the pivot's height and not
// right above the pivot) lifts or lowers the side the finger is on. The step per frame is
// limited, and the fuller the field the smaller the limit, so a heavy heap turns slowly.
// Beyond 25 degrees only moves back towards level are accepted. With no single finger down
// the plank rocks gently by itself, three degrees one way, then the other, every second.
//
// The pivot is expected at the world origin: the touch zone and the lever measure x from 0.
//
// The plank should carry a kinematic Rigidbody2D. The turn is written to the transform at
// once (the gate, the renderer and the next frame read it there), and before each physics
// step the body is sent after it with MoveRotation, so that during the step it sweeps to the
// new angle with a real angular velocity: the solver pushes the pieces resting on it with the
// board's own speed, and a quick flick tosses the side it lifts. Handing Box2D the new pose as
// a jump instead (a static collider, or a transform the step takes over) puts the board inside
// the pieces for an instant; the solver then only shoves them out of the overlap, with no
// speed, so nothing is tossed, and a jump deeper than half the board can shove a piece out
// underneath. A plank without a body falls back to that plain turn.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class RotateWood : public eng::Behaviour {
    ENGINE_COMPONENT(RotateWood)
public:
    float rotateSpeed = 20;  // gain from the finger's angle to degrees of turn per second
    eng::Vector2 lastTouchPosition{};
    bool isTouchTheWood = false;
    int rotateNormallyDir = 1;  // counter-clockwise first
    float rotateNormallyTime = 0;

    void Update() override;
    void FixedUpdate() override;

    // Largest turn of one frame, in degrees, with pieceCount pieces in the field.
    static float StepLimit(int pieceCount);
    // Whether a finger angle a (degrees) may turn the plank now at z (degrees, 0 to 360).
    static bool TiltAllows(float z, float a);

private:
    void RockIdle(float dt);
    void Turn(float deg);
};
