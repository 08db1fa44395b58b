#pragma once
// The tank's gun, lent from the pool while the player drives: the turret (its own body on a
// hinge to the hull, at most +-160 degrees) is turned by a torque toward the point the camera aims
// at, the barrel follows within 10 degrees down and 25 up, and "Fire" fires the launcher at the
// muzzle with a recoil on the turret.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class HingeJoint;
class Rigidbody;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}
namespace Game::Weapons {
class RangeWeaponProjectile;
class Weapon;
}  // namespace Game::Weapons

namespace Game::Vehicle {

class DrivableTank;

class TankGunController : public engine::Behaviour {
public:
    static constexpr const char* ShootStateName = "Fire";

    engine::Weak<engine::GameObject> LauncherPrefab;
    float FirekickForce = 500.f;
    float RotationTorque = 100.f;
    float MainGunSlerpSpeed = 5.f;
    float MaximumAngularVelocity = 1.f;
    float MaximumRotaitonLimit = 160.f;
    float MinElevationLimit = 10.f;  // down
    float MaxElevationLimit = 25.f;  // up
    bool UseLimitsForRotation = true;

    void Init(DrivableTank* tank, Game::Character::HitEntity* driver);
    void DeInit();
    // The barrel's local x angle (0..360, down positive) held within its limits.
    float ClampElevation(float e) const;
    // Turns the turret toward a world point and lays the barrel on it.
    void MoveBarrel(const engine::Vec3& target, float dt);
    void Fire();

    void Update() override;
    void FixedUpdate() override;

    Game::Weapons::RangeWeaponProjectile* launcher() const { return launcher_.Get(); }
    engine::HingeJoint* joint() const { return joint_.Get(); }
    float InputSteer() const { return inputSteer_; }

protected:
    // The launcher fired: the recoil on the turret, then the reload.
    virtual void WeaponAttackEvent(Game::Weapons::Weapon* weapon);

    engine::Weak<DrivableTank> tank_;
    engine::Weak<engine::GameObject> tower_, mainGun_, mainGunOut_;
    engine::Weak<engine::Rigidbody> rigidBody_;
    engine::Weak<engine::HingeJoint> joint_;
    engine::Weak<Game::Weapons::RangeWeaponProjectile> launcher_;
    engine::Weak<Game::Character::HitEntity> driver_;
    float inputSteer_ = 0.f;
};

}  // namespace Game::Vehicle
