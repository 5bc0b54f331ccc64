#pragma once
// Camera: the view of the play field. Orthographic by default: orthographicSize is half the
// visible height in world units, centred on the camera's position.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace eng {

class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    Camera();
    // Copies the settings (keep in step with the fields below); the copy is a camera of its own.
    Camera(const Camera& o);
    ~Camera() override;

    bool orthographic = true;
    float orthographicSize = 14;
    float fieldOfView = 60;
    Color backgroundColor{0.2f, 0.2f, 0.25f, 1};

    // The first enabled camera of an active object tagged "MainCamera", else the first camera.
    // Asked for by several behaviours every frame: it looks only at the cameras that exist
    // (each camera enters a list when made and leaves it when freed), never through every
    // component of the world.
    static Camera* main();
    float aspect() const;  // screen width / height
    // Screen pixels (y up from the bottom) to world, and back. z of the result is 0.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // A touch's world point: the exact one its host gave, else its screen point seen through
    // this camera. The game reads touches in the field through these, never the pixels.
    Vector3 TouchToWorldPoint(const Touch& t) const;
    Vector3 PointerToWorldPoint() const;  // Input's primary pointer
    int pixelWidth() const;
    int pixelHeight() const;
};

}  // namespace eng
