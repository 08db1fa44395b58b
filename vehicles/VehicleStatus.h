#pragma once
// A vehicle's hit entity: its health shown as smoke in four stages, burning once critical, and
// on death a wreck thrown up, an explosion and the vehicle's removal (killing whoever sits in it).
// Returning the vehicle to its pool revives the status at full health.
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "player/HitEntity.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine
namespace Game::Character {
class IgnoreCollision;
}

namespace Game::Vehicle {

class DrivableVehicle;

class VehicleStatus : public Game::Character::HitEntity {
public:
    enum class SmokeState { None = 0, Low = 1, Medium = 2, Critical = 3 };
    struct Smoke {
        VehicleStatus::SmokeState SmokeState = VehicleStatus::SmokeState::None;
        engine::Weak<engine::GameObject> SmokeParticle;
    };

    static constexpr float DeadVelocity = 250000.f;
    static constexpr float CorpseVelocityPower = 10.f;

    bool IsArmored = false;
    std::vector<engine::Weak<engine::Collider>> AdditionalColliders;
    engine::Weak<engine::GameObject> DestroyReplace;
    engine::Vec3 DestroyOffset{0.f};
    engine::Weak<engine::GameObject> SmokePoint;
    std::vector<Smoke> CarSmokes;
    engine::Weak<engine::GameObject> Explosion;
    float ReplacementDestroyTime = 5.f;

    // Current / Max rounded to one decimal, halves to even.
    float HealthProcent() const;
    SmokeState CurrentSmokeState() const { return currentSmokeState; }
    bool Burned() const { return burned; }
    engine::GameObject* DestroyedObject() const { return destroyedObject.Get(); }
    // The entity of the vehicle's driver, or none.
    Game::Character::HitEntity* GetVehicleDriver() const;
    DrivableVehicle* RootVehicle() const { return rootDrivableVehicle.Get(); }

    void Start() override;
    void OnEnable() override;
    void Initialization(bool setUpHealth) override;
    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    void SpecifficEffect(const engine::Vec3& hitPos) override;
    void OnDie(Game::Character::DamageType damageType) override;

    void Repair(float amount);
    void SetCameraIgnoreCollision();
    void RemoveCameraIgnoreCollision();
    void IgniteCar();
    SmokeState CalculateSmokeState(float currentHpProcent) const;
    void UpdateSmokeState();

private:
    engine::Routine CarBurned();
    void WorsenRelations();
    void OnDieAction(bool notDie);
    void DeInitOnExplosion();
    void ResolveRoot();
    void ReturnSmoke();

    engine::Weak<DrivableVehicle> rootDrivableVehicle;
    engine::Weak<engine::GameObject> rootObject;
    SmokeState currentSmokeState = SmokeState::None;
    engine::Weak<engine::GameObject> destroyedObject;
    engine::Weak<engine::GameObject> currentSmoke;
    std::vector<engine::Weak<engine::ParticleSystem>> currentSmokeParticleSystems;
    bool burned = false;
    engine::RoutineId burning{};
    std::vector<engine::Weak<Game::Character::IgnoreCollision>> ignoreCollisionsInstance;
};

}  // namespace Game::Vehicle
