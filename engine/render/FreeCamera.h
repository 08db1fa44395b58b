#pragma once
// A free-flying camera on the desktop bindings: "Horizontal"/"Vertical" move, "Jump"/"Crouch" rise
// and sink, "Sprint" is faster; the mouse looks while "Aim" is held or the cursor is locked, the
// right stick always.
#include "engine/scene/Behaviour.h"

namespace engine {

class FreeCamera : public Behaviour {
public:
    float speed = 8;             // metres per second
    float sprintFactor = 4;
    float lookSpeed = 2;         // degrees per unit of "Mouse X"/"Mouse Y"
    float stickLookSpeed = 120;  // degrees per second at full stick

    void Start() override;
    void Update() override;

private:
    float yaw_ = 0, pitch_ = 0;
};

}  // namespace engine
