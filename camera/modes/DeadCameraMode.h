#pragma once
// The death camera: circles the body at a fixed pitch, starting at the distance it had.
#include "camera/modes/CameraMode.h"

namespace Game::Character::Modes {

class DeadCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::Dead; }
    void Init() override;
    void OnActivate() override;
    void PostUpdate() override;

    float Yaw() const { return rotX; }
    float Pitch() const { return rotY; }

private:
    float rotX = 0;   // yaw, radians
    float rotY = 0;   // pitch, radians
    float angle = 0;  // the yaw step of the last frame
};

}  // namespace Game::Character::Modes
