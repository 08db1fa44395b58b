#pragma once
// A launcher: its shots are pooled physical projectiles; a shot at something closer than one unit
// hits it and explodes at once without a projectile.
#include "combat/RangedWeapon.h"

namespace engine {
class Rigidbody;
}

namespace Game::Weapons {

class RangeWeaponProjectile : public RangedWeapon {
public:
    static constexpr float MinDistanceForShoot = 1.f;

    engine::Weak<engine::GameObject> Projectile;
    float ProjectileSpeedRate = 50.f;
    float CurveRate = 0.f;
    // A body whose velocity is added to the launch (guns on moving vehicles).
    engine::Weak<engine::Rigidbody> BaseRigidbody;

    void Attack(Character::HitEntity* owner) override;
    void Attack(Character::HitEntity* owner, const engine::Vec3& direction) override;
    using RangedWeapon::Attack;
    // A homing missile from the muzzle to a point, or after a target (a shot at the owner itself
    // is spent and launches nothing).
    void HomingAttack(Character::HitEntity* owner, const engine::Vec3& targetPosition);
    void HomingAttack(Character::HitEntity* owner, Character::HitEntity* target);

private:
    // A pooled projectile at the muzzle, and its launch along a direction.
    engine::GameObject* SpawnAtMuzzle();
    void Fly(engine::GameObject& projectile, const engine::Vec3& baseVelocity, const engine::Vec3& direction);
    void Launch(const engine::Vec3& baseVelocity, const engine::Vec3& direction);
    // A projectile at the muzzle, its homing set up by `init`.
    template <typename F>
    void LaunchHoming(F&& init);
    void PointBlank(const engine::Vec3& aimPoint, const engine::Vec3& direction, Character::HitEntity* victim);
};

}  // namespace Game::Weapons
