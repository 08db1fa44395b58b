#pragma once
// Arcade flight: the cabin opens, control comes 5 s after entry, the blades spin up at one per
// second and lift once at 10, a separate axis climbs and descends (pushed down at height 300),
// the sticks tilt the body and push it sideways, and the heading follows the camera. Getting out
// on the ground spins the blades down; in the air the helicopter tips over 2.7 s later.
#include "engine/scene/Routine.h"
#include "vehicles/VehicleController.h"

#include <memory>

namespace engine {
class AudioClip;
class Transform;
}  // namespace engine

namespace Game::Vehicle {

class DrivableHelicopter;

class HelicopterController : public VehicleController {
public:
    static constexpr const char* XAccelerationAxisName = "Vertical";
    static constexpr const char* ZAccelerationAxisName = "Horizontal";
    static constexpr const char* VerticalMovementAxisName = "Vertical_Heli";
    static constexpr float GroundCheckRayDistance = 1.f;
    static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f;
    static constexpr float EnterInAnimationLength = 5.f;
    static constexpr float EvacuationForce = 2.f;
    static constexpr float MaximumHelicopterY = 300.f;

    uint32_t GroundLayerMask = 0xFFFFFFFFu;
    float TiltAngleSpeed = 1.f;
    float MaxTiltAngle = 30.f;
    float VerticalMovementVelocity = 0.2f;
    float MaxVerticalVelocity = 20.f;
    int VerticalMovementBrakeForce = 6;
    float SideMovementForce = 0.5f;
    float MaximumSideForce = 25.f;
    float TorqueForce = 200000.f;
    float MaxBladesRotateSpeed = 20.f;
    float AvaibleToFlyBladesRotateSpeed = 10.f;
    float RigidbodyAngularDrag = 2.f;
    std::shared_ptr<engine::AudioClip> OpenCabineSound;

    Vehicle::VehicleType GetVehicleType() const override { return Vehicle::VehicleType::Copter; }
    void Init(DrivableVehicle* vehicle) override;
    void DeInit(std::function<void()> finished) override;
    void StopVehicle(bool inMoment) override;
    void Drowning() override;
    void SetCameraFollowTarget(DrivableVehicle* vehicle) override;
    void FixedUpdate() override;

    bool IsGrounded() const { return isGrounded; }
    bool AvaibleToFly() const { return avaibleToFly; }
    float VerticalForce() const { return verticalForce; }
    // One step of the climb rule on input i (for tests and tools).
    void VerticalControl(float input);

private:
    void TiltControl();
    void HorizontralRotateControl();
    void OpenCabine(bool getIn);
    engine::Routine GiveControlAfter(float seconds);
    engine::Routine EvacuationTiltAfter(float seconds);
    engine::Routine DeferredDeInitAfter(float seconds);

    engine::Weak<DrivableHelicopter> currentHelicopter;
    bool isGrounded = true;
    bool avaibleToFly = false;
    float verticalMovementInput = 0.f, xAccelerationInput = 0.f, zAccelerationInput = 0.f;
    float verticalForce = 0.f;
    float xTiltAngle = 0.f, zTiltAngle = 0.f, zForce = 0.f, xForce = 0.f;
    std::function<void()> deInitAction;
};

}  // namespace Game::Vehicle
