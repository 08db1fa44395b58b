#pragma once
// A missile moved by the game itself: first to a point ahead of the launcher, then straight to a
// target position or along with a target entity. Fired as an ordinary projectile it flies under
// physics and only arms itself once clear of the launcher.
#include "combat/Projectile.h"

namespace Game::Weapons {

class HomingProjectile : public Projectile {
public:
    engine::Vec3 FirstPoint{0.f, 2.f, 3.f};
    float Speed = 10.f;
    // Seconds before a missile that meets nothing (or rests at its point) goes back to its pool.
    float MaxLifeTime = 15.f;
    float homingStep = 0.f;
    engine::Weak<Character::HitEntity> currentOwner;
    engine::Vec3 currentTargetPos{0.f};
    engine::Vec3 endPosition{0.f};
    engine::Vec3 startPosition{0.f};
    engine::Weak<Character::HitEntity> currentTarget;
    bool homingToFirstPos = false, homingToTarget = false, haveTarget = false, havePosition = false, isSimple = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Simple mode: a launcher's ordinary shot.
    void Init(Character::HitEntity* owner, float explosionMaxDamage, float projectileDamage,
              Character::DamageType damageType, float damageReduction) override;
    void Init(const engine::Vec3& targetPosition, Character::HitEntity* owner, float explosionMaxDamage,
              float projectileDamage, Character::DamageType damageType, float damageReduction);
    void Init(Character::HitEntity* target, Character::HitEntity* owner, float explosionMaxDamage,
              float projectileDamage, Character::DamageType damageType, float damageReduction);
    void onHit() override;
    void DeInit() override;

private:
    void StartHoming(float explosionMaxDamage, float projectileDamage);
    void Arm(bool armed);
    void Hit(engine::GameObject* other, const engine::Vec3& point, const engine::Vec3& normal);
    bool done_ = true;
    double launchedAt_ = 0;
    float templateExplosionDamage_ = 0.f, templateProjectileDamage_ = 0.f;
};

// A ballistic projectile that also leaves a lingering damage area where it lands.
class EffectAreaProjectile : public BallisticProjectile {
public:
    engine::Weak<engine::GameObject> AreaEffectPrefab;
    float ReturnToPoolDelay = 5.f;
    engine::Weak<engine::GameObject> effectArea;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void DeInit() override;
};

}  // namespace Game::Weapons
