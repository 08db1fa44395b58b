/*
 * Turns a shot into a pooled projectile, or into an immediate hit and explosion when the target is
 * too near. Every attack first passes PrepareAttack, which checks the weapon's state and spends
 * the round, so an attack that stops later has still used it. The aimed attack finds a point under
 * the crosshair and then picks PointBlank or Launch by distance; the one with a given direction
 * goes straight to Launch. Homing attacks share LaunchHoming, which falls back to plain flight.
 */
#include "combat/RangeWeaponProjectile.h"

#include "combat/CombatStats.h"
#include "combat/Explosion.h"
#include "combat/HomingProjectile.h"
#include "combat/Projectile.h"
#include "core/PoolManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "player/HitEntity.h"
#include "player/TargetManager.h"

namespace Game::Weapons {

using Character::HitEntity;

// Null without a prefab or a pool; the callers then launch nothing.
engine::GameObject* RangeWeaponProjectile::SpawnAtMuzzle() {
    engine::GameObject* prefab = Projectile.Get();
    PoolManager* pool = PoolManager::FindInstance();
    if (!prefab || !pool) return nullptr;
    engine::Transform& muzzle = MuzzleTransform();
    return pool->GetFromPool(prefab, muzzle.Position(), muzzle.Rotation());
}

// The force is a change of velocity, so the projectile's mass does not matter. With a rate of 50
// and a CurveRate of 0.1 it leaves at 50 along the direction plus 5 upwards, on top of the base
// velocity. The direction need not be of unit length, but it must not be zero, as it is normalized
// here.
void RangeWeaponProjectile::Fly(engine::GameObject& go, const engine::Vec3& baseVelocity, const engine::Vec3& direction) {
    if (auto* rb = go.GetComponent<engine::Rigidbody>())
        rb->AddForce(baseVelocity + ProjectileSpeedRate * (glm::normalize(direction) + engine::Vec3(0.f, 1.f, 0.f) * CurveRate),
                     engine::ForceMode::VelocityChange);
    if (auto* p = go.GetComponent<Weapons::Projectile>())
        p->Init(WeaponOwner(), -1.f, Damage, WeaponDamageType, DefenceIgnorence);
}

void RangeWeaponProjectile::Launch(const engine::Vec3& baseVelocity, const engine::Vec3& direction) {
    if (engine::GameObject* go = SpawnAtMuzzle()) Fly(*go, baseVelocity, direction);
}

// Reads the damage and explosion values from the prefab itself, since no projectile is spawned.
// The direct hit therefore uses the prefab's ProjectileDamage, not the weapon's Damage. The
// explosion happens at the point even when there is no victim, as with a wall.
void RangeWeaponProjectile::PointBlank(const engine::Vec3& aimPoint, const engine::Vec3& direction, HitEntity* victim) {
    engine::GameObject* prefab = Projectile.Get();
    const auto* tpl = prefab ? prefab->GetComponent<Weapons::Projectile>() : nullptr;
    if (!tpl) return;
    if (victim) {
        ++CombatStats::Hits;
        victim->OnHit(tpl->HitDamageType, WeaponOwner(), tpl->ProjectileDamage, aimPoint, direction, 0.f);
    }
    PoolManager* pool = PoolManager::FindInstance();
    if (engine::GameObject* fx = tpl->ExplosionPrefab.Get(); fx && pool)
        if (auto* e = pool->GetFromPool<Effects::Explosion>(fx, aimPoint))
            e->Init(WeaponOwner(), tpl->ExplosionDamage, tpl->ExplosionRange, tpl->ExplosionForce);
}

void RangeWeaponProjectile::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    const engine::Vec3 baseVelocity = BaseRigidbody ? BaseRigidbody->Velocity() : engine::Vec3(0.f);
    engine::Vec3 camOrigin, camDir;
    if (!CrosshairRay(camOrigin, camDir)) return;
    if (auto* service = Character::TargetManager::Get()) {
        engine::Vec3 dir = camDir;
        const Character::CastResult c = service->ShootFromCamera(owner, GetScatterVector(), &dir, AttackDistance, this, true);
        const bool hit = c.TargetType != Character::TargetType::None;
        // When nothing is hit, a point 100 units along the view serves as the aim.
        const engine::Vec3 aimPoint = hit ? c.HitPosition : camOrigin + dir * 100.f;
        if (hit && c.RayLength < MinDistanceForShoot) {
            PointBlank(aimPoint, dir, c.HitEntity.Get());
        } else {
            engine::Vec3 launch = aimPoint - MuzzlePosition();
            // An aim point at the muzzle gives no direction, and one behind it would send the
            // projectile backwards; both follow the view instead.
            if (glm::length(launch) < 1e-4f || glm::dot(launch, MuzzleTransform().Forward()) < 0.f) launch = dir;
            Launch(BaseRigidbody ? BaseRigidbody->Velocity() : engine::Vec3(0.f), launch);
        }
        OnShootAlarm(owner, nullptr);
        return;
    }
    camDir = glm::normalize(camDir + GetScatterVector());
    const ShotResult aimCast = CastShot(owner, camOrigin, camDir, GameCameraFarClip(), ShootMask());
    const engine::Vec3 aimPoint = aimCast.hit ? aimCast.point : camOrigin + camDir * 100.f;
    const engine::Vec3 muzzle = MuzzlePosition();
    engine::Vec3 launch = aimPoint - muzzle;
    // The first cast ran from the camera, so the distance that decides on point blank has to be
    // measured again from the muzzle. If the aim point is at the muzzle itself, the second cast is
    // skipped, which avoids a division by zero, and the shot counts as a hit at distance 0.
    const float toAim = glm::length(launch);
    // What stands between the muzzle and the aim point, and how far.
    const ShotResult shot = toAim > 1e-4f ? CastShot(owner, muzzle, launch / toAim, AttackDistance, ShootMask())
                                          : ShotResult{true, aimPoint, 0.f, aimCast.entity, aimCast.enemy};
    if (shot.hit && shot.length < MinDistanceForShoot) {
        PointBlank(shot.point, toAim > 1e-4f ? launch / toAim : camDir, shot.entity);
    } else {
        if (toAim < 1e-4f || glm::dot(launch, MuzzleTransform().Forward()) < 0.f) launch = camDir;
        Launch(baseVelocity, launch);
    }
    OnShootAlarm(owner, nullptr);
}

// There is no distance check here: even a very near target is shot at with a real projectile.
void RangeWeaponProjectile::Attack(HitEntity* owner, const engine::Vec3& direction) {
    if (!PrepareAttack()) return;
    if (glm::length(direction) < 1e-6f) return;
    Launch(BaseRigidbody ? BaseRigidbody->Velocity() : engine::Vec3(0.f), direction);
    OnShootAlarm(owner, nullptr);
}

// `init` is called only if the pooled object has a HomingProjectile, which lets the two homing
// attacks differ in nothing but the target they set.
template <typename F>
void RangeWeaponProjectile::LaunchHoming(F&& init) {
    engine::GameObject* go = SpawnAtMuzzle();
    if (!go) return;
    if (auto* missile = go->GetComponent<HomingProjectile>())
        init(*missile);
    else  // not a homing projectile: it flies as an ordinary one out of the muzzle
        Fly(*go, engine::Vec3(0.f), MuzzleTransform().Forward());
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, const engine::Vec3& targetPosition) {
    if (!PrepareAttack()) return;
    LaunchHoming([&](HomingProjectile& missile) {
        missile.Init(targetPosition, WeaponOwner(), -1.f, Damage, WeaponDamageType, DefenceIgnorence);
    });
    OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, HitEntity* target) {
    if (!PrepareAttack()) return;
    if (target && target == owner) return;
    LaunchHoming([&](HomingProjectile& missile) {
        missile.Init(target, WeaponOwner(), -1.f, Damage, WeaponDamageType, DefenceIgnorence);
    });
    // Unlike the other attacks here, this one names its victim in the alarm.
    OnShootAlarm(owner, target);
}

}  // namespace Game::Weapons
