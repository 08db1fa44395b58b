#pragma once
// Turns its object with the mouse: yaw about the local up axis and a clamped pitch.
#include "engine/scene/Behaviour.h"

namespace Game::Character {

class MouseLook : public engine::Behaviour {
public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumY = -60;
    float maximumY = 60;
    float rotationY = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace Game::Character
