#pragma once
// Launcher projectiles: the direct hit's damage and the explosion started on impact. The launcher
// places, launches and initialises a pooled projectile; from then on it hits, explodes and goes
// back to its pool by itself.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"
#include "player/DamageType.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}

namespace Game::Weapons {

class Projectile : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> ExplosionPrefab;
    engine::Weak<engine::GameObject> Trail;
    float ExplosionRange = 5.f;
    float ExplosionDamage = 100.f;
    float ExplosionForce = 1000.f;
    float ProjectileDamage = 0.f;
    Character::DamageType HitDamageType = Character::DamageType::Explosion;
    float DefenceIgnorance = 0.f;

    virtual void onHit() = 0;
    void Init(Character::HitEntity* projectileOwner) { Init(projectileOwner, 0.f, -1.f, Character::DamageType::Explosion, 0.f); }
    // -1 for either damage keeps the template's value.
    virtual void Init(Character::HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
                      Character::DamageType damageType, float damageReduction) = 0;
    virtual void DeInit() = 0;
};

class BallisticProjectile : public Projectile {
public:
    // Seconds a projectile that meets nothing flies before it goes back to its pool.
    float MaxLifeTime = 8.f;
    engine::Weak<engine::Rigidbody> rigidBody;
    engine::Weak<Character::HitEntity> currentOwner;
    float finalExplosionDamage = 0.f;
    float finalExplosionForce = 0.f;

    void Awake() override;
    void FixedUpdate() override;
    void Init(Character::HitEntity* owner, float explosionMaxDamage, float projectileDamage,
              Character::DamageType damageType, float damageReduction) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void onHit() override;
    void DeInit() override;

protected:
    // The explosion of this impact, taken from the pool at the projectile.
    void Explode(float damage, float range, float force);
    void IgnoreOwner(bool ignore);

    bool done_ = true;
    double launchedAt_ = 0;
    // The template's values, restored at each launch.
    float templateExplosionDamage_ = 0.f, templateProjectileDamage_ = 0.f;
    std::vector<engine::Weak<engine::Collider>> ignoredOwnerColliders_;
};

}  // namespace Game::Weapons
