#pragma once
// The helicopter kind: rotors that spin with the blade speed (and down by themselves when
// nobody flies), the blade sound, drag growing with the blades, and whether it stands on the
// ground (a plain exit there, a jump out in the air).
#include "vehicles/DrivableVehicle.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace Game::Vehicle {

class HelicopterController;

class DrivableHelicopter : public DrivableVehicle {
public:
    static constexpr const char* WaterLayerName = "Water";

    engine::Weak<engine::GameObject> GunController;
    engine::Weak<engine::GameObject> MinigunPoint;
    std::vector<engine::Weak<engine::GameObject>> RocketsPoints;
    engine::Weak<engine::GameObject> BigBlade;
    engine::Weak<engine::GameObject> SmallBlade;
    engine::Weak<engine::GameObject> AdditionalObstacles;
    float RigidbodyMaxDrag = 1.f;

    VehicleType GetVehicleType() const override { return VehicleType::Copter; }
    void Awake() override;
    void Init() override;
    void Drive(Game::Character::HitEntity* driver) override;
    void GetOut() override;
    void FixedUpdate() override;

    bool IsGrounded();
    float CurrentBladesRotateSpeed() const { return bladesRotateSpeed; }
    void SetBladesRotateSpeed(float s) { bladesRotateSpeed = s; }
    float MaxBladeRotateSpeed() const { return maxBladeRotateSpeed; }

private:
    HelicopterController* Controller() const;

    float bladesRotateSpeed = 0.f;
    float maxBladeRotateSpeed = 20.f;
    engine::Weak<engine::AudioSource> bladesAudioSource;
    engine::Weak<engine::GameObject> gunControllerLocal;
};

}  // namespace Game::Vehicle
