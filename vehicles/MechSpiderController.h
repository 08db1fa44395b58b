#pragma once
// The spider mech: no turn manoeuvres; its body eases to the slope of the ground under it (upright
// over empty space) and its rotating part follows the camera's aim.
#include "engine/scene/Object.h"
#include "vehicles/MechController.h"


namespace TorvaleGames::Mech {

class MechSpiderController : public MechController {
public:
    static constexpr float RayDistance = 2.f;
    static constexpr float CameraOffset = -100.f;

    // The game camera's object; its transform is the aim.
    engine::Weak<engine::GameObject> cameraTransform;
    engine::Quat targetRotation{1.f, 0.f, 0.f, 0.f};

    void Init(Game::Vehicle::DrivableVehicle* vehicle) override;
    void FixedUpdate() override;
    void Update() override;
    // The rotation the body eases to: tilted onto the ground's normal, or upright.
    void UpdateTargetRotation();
};

}  // namespace TorvaleGames::Mech
