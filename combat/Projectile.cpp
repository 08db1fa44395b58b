/*
 * Runs a pooled launcher projectile from launch to return. Init arms it with the damage of this
 * shot and makes it pass through its shooter; after that the first collision, or the end of its
 * life time, finishes the flight. A collision deals the direct hit, then onHit starts the
 * explosion and calls DeInit, which undoes what Init set up and gives the object back to the pool.
 * The done_ flag is shared by these paths, so a flight ends once.
 */
#include "combat/Projectile.h"

#include "combat/CombatStats.h"
#include "combat/Explosion.h"
#include "combat/Weapon.h"
#include "core/PoolManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"
#include "player/StatsManager.h"

namespace Game::Weapons {

using Character::HitEntity;

void BallisticProjectile::Awake() {
    // Init overwrites both damage fields, so the template's values are copied first. Without the
    // copies, a projectile launched with 40 and later with -1 would keep 40 instead of the
    // template's 100.
    templateExplosionDamage_ = ExplosionDamage;
    templateProjectileDamage_ = ProjectileDamage;
    rigidBody = GetComponent<engine::Rigidbody>();
}

void BallisticProjectile::Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                               Character::DamageType damageType, float damageReduction) {
    currentOwner = owner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    ExplosionDamage = explosionMaxDamage != -1.f ? explosionMaxDamage : templateExplosionDamage_;
    ProjectileDamage = projectileDamage != -1.f ? projectileDamage : templateProjectileDamage_;
    finalExplosionDamage = ExplosionDamage;
    finalExplosionForce = ExplosionForce;
    if (Weapon::IsPlayer(owner))
        if (const auto* stats = Character::Stats::StatsManager::Instance()) {
            const float dm = stats->GetPlayerStat(Character::Stats::StatsList::ExplosionDamageMult);
            const float fm = stats->GetPlayerStat(Character::Stats::StatsList::ExplosionForceMult);
            // Only a positive stat scales: 100 damage with a stat of 1.5 gives 150, while a stat
            // of 0 leaves it at 100.
            if (dm > 0.f) finalExplosionDamage *= dm;
            if (fm > 0.f) finalExplosionForce *= fm;
        }
    if (engine::GameObject* t = Trail.Get()) t->SetActive(true);
    done_ = false;
    launchedAt_ = engine::Time::Now();
    // Needs currentOwner, so it comes after the owner is set.
    IgnoreOwner(true);
}

void BallisticProjectile::IgnoreOwner(bool ignore) {
    auto* mine = GetComponent<engine::Collider>();
    if (!mine) return;
    if (!ignore) {
        // Undone from the stored list, not from the owner, who may be gone by now; destroyed
        // colliders are skipped.
        for (auto& w : ignoredOwnerColliders_)
            if (engine::Collider* c = w.Get()) engine::Physics::IgnoreCollision(mine, c, false);
        ignoredOwnerColliders_.clear();
        return;
    }
    // A projectile leaves from inside its shooter's reach: it must not hit the shooter on the way out.
    if (HitEntity* owner = currentOwner.Get())
        for (engine::Collider* c : owner->gameObject().GetComponentsInChildren<engine::Collider>()) {
            engine::Physics::IgnoreCollision(mine, c, true);
            ignoredOwnerColliders_.emplace_back(c);
        }
}

void BallisticProjectile::FixedUpdate() {
    // A flight that times out goes straight to DeInit, so it ends without an explosion.
    if (!done_ && engine::Time::Now() - launchedAt_ > MaxLifeTime) DeInit();
}

void BallisticProjectile::OnCollisionEnter(const engine::Collision& collision) {
    if (done_) return;
    if (collision.gameObject)
        if (HitEntity* e = collision.gameObject->GetComponentInParent<HitEntity>()) {
            // With no contact points, the projectile's own position and a zero normal stand in.
            const engine::Vec3 p = collision.contactCount() > 0 ? collision.GetContact(0).point : transform().Position();
            const engine::Vec3 n = collision.contactCount() > 0 ? collision.GetContact(0).normal : engine::Vec3(0.f);
            ++CombatStats::Hits;
            e->OnHit(HitDamageType, currentOwner.Get(), ProjectileDamage, p, n, DefenceIgnorance);
        }
    onHit();
}

void BallisticProjectile::Explode(float damage, float range, float force) {
    engine::GameObject* prefab = ExplosionPrefab.Get();
    PoolManager* pool = PoolManager::FindInstance();
    if (!prefab || !pool) return;
    if (auto* e = pool->GetFromPool<Effects::Explosion>(prefab, transform().Position(), transform().Rotation()))
        e->Init(currentOwner.Get(), damage, range, force);
}

void BallisticProjectile::onHit() {
    if (done_) return;
    done_ = true;
    // The explosion takes its owner from currentOwner, which DeInit clears, so this order matters.
    Explode(finalExplosionDamage, ExplosionRange, finalExplosionForce);
    DeInit();
}

void BallisticProjectile::DeInit() {
    done_ = true;
    if (engine::GameObject* t = Trail.Get()) t->SetActive(false);
    if (engine::Rigidbody* rb = rigidBody.Get()) {
        // Clears the motion of this flight, so it is not carried into the next launch.
        rb->SetVelocity(engine::Vec3(0.f));
        rb->SetAngularVelocity(engine::Vec3(0.f));
    }
    IgnoreOwner(false);
    currentOwner = nullptr;
    // The check skips the return for an object the pool does not count as in use, such as one
    // already returned.
    if (PoolManager* pool = PoolManager::FindInstance(); pool && pool->IsInUse(&gameObject())) pool->ReturnToPool(&gameObject());
}

}  // namespace Game::Weapons
