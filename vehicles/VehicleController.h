#pragma once
// The pooled driving controller a vehicle borrows while the player drives it. The base binds the
// control panel and the camera, attaches the vehicle's interior, plays the engine sound, keeps
// the player's health regenerating and switches the engine off while the vehicle is deep in
// water; the kinds read the input and drive.
#include "camera/modes/ModeType.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "vehicles/VehicleType.h"

#include <functional>
#include <string>

namespace engine {
class AudioSource;
class Rigidbody;
struct Collision;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}

namespace Game::Vehicle {

class DrivableVehicle;
class VehicleSpecific;

class VehicleController : public engine::Behaviour {
public:
    static constexpr const char* kDrowningMessage = "You are drowning.";

    // The camera config mode and camera mode used while the player drives.
    std::string ConfigName = "Default";
    Game::Character::Modes::Type CameraModeType = Game::Character::Modes::Type::ThirdPersonVehicle;
    Vehicle::VehicleType VehicleType = Vehicle::VehicleType::Car;
    engine::Weak<engine::AudioSource> EngineAudioSource;
    engine::Weak<engine::AudioSource> BrakeAudioSource;

    engine::Weak<DrivableVehicle> Vehicle;
    engine::Weak<engine::Rigidbody> MainRigidbody;
    engine::Weak<VehicleSpecific> vehicleSpecific;
    engine::Weak<Game::Character::HitEntity> player;
    engine::Vec3 primordialCenterOfMass{0.f};
    bool IsInitialized = false;

    virtual Vehicle::VehicleType GetVehicleType() const { return VehicleType; }
    virtual void Init(DrivableVehicle* vehicle);
    // Called by the player side right after the drive starts.
    virtual void Animate(DrivableVehicle* /*vehicle*/) {}
    void DeInit() { DeInit(nullptr); }
    // Shuts the controller down; `finished` runs once the tear-down is complete.
    virtual void DeInit(std::function<void()> finished);
    virtual void StopVehicle(bool /*inMoment*/) {}
    // An impact of the driven vehicle (scratch effects).
    virtual void Particles(const engine::Collision& /*collision*/) {}
    virtual void EnableEngine() { engineEnabled = true; }
    virtual void DisableEngine() { engineEnabled = false; }
    bool EngineEnabled() const { return engineEnabled; }
    virtual bool EnabledToExit() { return true; }
    // Throws the rider off (two-wheelers), and whether an impact of that speed does.
    virtual void DropFrom() {}
    virtual void DropFromSpeed(float /*relativeSpeed*/) {}
    virtual void Drowning() { DisableEngine(); }
    virtual void SetCameraFollowTarget(DrivableVehicle* vehicle);

    void FixedUpdate() override;

protected:
    bool engineEnabled = true;
    bool drowning = false;
};

}  // namespace Game::Vehicle
