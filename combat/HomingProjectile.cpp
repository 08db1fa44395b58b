/*
 * Flies a projectile in one of two modes and turns its first contact into a direct hit, a pooled
 * explosion and a return to the pool. A simple launch leaves the motion to physics, while a homing
 * launch is placed by FixedUpdate, first to a point near the muzzle and then to a target or a
 * fixed position. An Init overload picks the mode and clears done_, the latch that makes later
 * contacts do nothing; DeInit sets it and resets the rest. The area projectile at the end handles
 * its own collision and also leaves a lasting effect behind.
 */
#include "combat/HomingProjectile.h"

#include "combat/CombatStats.h"
#include "combat/EffectArea.h"
#include "combat/Explosion.h"
#include "core/PoolManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"

#include <algorithm>

namespace Game::Weapons {

using Character::HitEntity;

// Keeps the authored damages, which later launches overwrite in the public fields, and starts with
// the collider off.
void HomingProjectile::Awake() {
    templateExplosionDamage_ = ExplosionDamage;
    templateProjectileDamage_ = ProjectileDamage;
    Arm(false);
}

void HomingProjectile::Arm(bool armed) {
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(armed);
}

void HomingProjectile::Init(HitEntity* owner, float, float projectileDamage, Character::DamageType damageType,
                            float damageReduction) {
    currentOwner = owner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    ProjectileDamage = projectileDamage;
    // Taken from the template, since an earlier homing launch may have left its own value here.
    ExplosionDamage = templateExplosionDamage_;
    if (engine::GameObject* t = Trail.Get()) t->SetActive(true);
    startPosition = transform().Position();
    isSimple = true;
    // Physics moves this mode, so the body is dynamic and the collider solid, and contacts arrive
    // in OnCollisionEnter.
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(false);
    if (auto* c = GetComponent<engine::Collider>()) c->SetIsTrigger(false);
    done_ = false;
    launchedAt_ = engine::Time::Now();
}

void HomingProjectile::StartHoming(float explosionMaxDamage, float projectileDamage) {
    // Exactly -1 asks for the template's value; 0 is used as given and means no damage.
    ExplosionDamage = explosionMaxDamage != -1.f ? explosionMaxDamage : templateExplosionDamage_;
    ProjectileDamage = projectileDamage != -1.f ? projectileDamage : templateProjectileDamage_;
    if (engine::GameObject* t = Trail.Get()) t->SetActive(true);
    startPosition = transform().Position();
    const engine::Transform& t = transform();
    // FirstPoint is an offset in the projectile's own axes: (0, 2, 1) lies two units up and one
    // forward of the launch point.
    currentTargetPos = startPosition + FirstPoint.x * t.Right() + FirstPoint.y * t.Up() + FirstPoint.z * t.Forward();
    homingToFirstPos = true;
    homingStep = 0.f;
    // Placed by the game each step: a kinematic trigger, so it meets static walls as well.
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(true);
    if (auto* c = GetComponent<engine::Collider>()) c->SetIsTrigger(true);
    // Off for the first leg; FixedUpdate arms it on reaching the first point.
    Arm(false);
    done_ = false;
    launchedAt_ = engine::Time::Now();
}

void HomingProjectile::Init(const engine::Vec3& targetPosition, HitEntity* owner, float explosionMaxDamage,
                            float projectileDamage, Character::DamageType damageType, float damageReduction) {
    currentOwner = owner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    endPosition = targetPosition;
    havePosition = true;
    StartHoming(explosionMaxDamage, projectileDamage);
}

void HomingProjectile::Init(HitEntity* target, HitEntity* owner, float explosionMaxDamage, float projectileDamage,
                            Character::DamageType damageType, float damageReduction) {
    currentOwner = owner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    currentTarget = target;
    // With a null target and no position the flight stops at the first point, armed, until a
    // contact or MaxLifeTime ends it.
    haveTarget = target != nullptr;
    StartHoming(explosionMaxDamage, projectileDamage);
}

void HomingProjectile::FixedUpdate() {
    if (done_) return;
    // Applies to both modes and ends the flight without an explosion.
    if (engine::Time::Now() - launchedAt_ > MaxLifeTime) {
        DeInit();
        return;
    }
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    engine::Transform& t = transform();
    if (isSimple) {
        // The collider comes on only 1.2 units from the launch point, so nothing nearer can set it
        // off.
        if (glm::length(t.Position() - startPosition) >= 1.2f) Arm(true);
        return;
    }
    auto face = [&](const engine::Vec3& p) {
        // Two nearly equal points give no direction, so the rotation is kept.
        if (glm::length(p - t.Position()) > 1e-4f) t.SetRotation(engine::math::LookRotation(p - t.Position()));
    };
    // Interpolates from the start of the leg by the distance flown so far. With Speed 20, a step
    // of 0.02 s and a goal 10 units away, each step adds 0.4 units, or 0.04 of the way, and the
    // goal is reached in 25 steps. The length is taken anew each time, so a moving goal bends the
    // path. A leg of no length counts as finished, which avoids dividing by zero.
    auto moveTowards = [&](const engine::Vec3& goal) {
        homingStep += dt * Speed;
        const float len = glm::length(goal - startPosition);
        const float f = len > 1e-5f ? std::clamp(homingStep / len, 0.f, 1.f) : 1.f;
        face(goal);
        t.SetPosition(glm::mix(startPosition, goal, f));
    };
    if (homingToFirstPos) {
        moveTowards(currentTargetPos);
        if (glm::length(t.Position() - currentTargetPos) <= 0.1f) {
            Arm(true);
            // The second leg is measured from here, so its start and its flown distance both begin
            // afresh.
            startPosition = t.Position();
            homingStep = 0.f;
            homingToFirstPos = false;
            homingToTarget = true;
        }
        return;
    }
    if (!homingToTarget) return;
    if (haveTarget) {
        // If the target disappears the projectile holds its place, still armed, until a contact or
        // MaxLifeTime.
        if (HitEntity* target = currentTarget.Get())
            moveTowards(target->transform().Position() + target->NPCShootVectorOffset());
    } else if (havePosition) {
        moveTowards(endPosition);
        // Reaching the position only stops the steering; the burst still waits for a contact.
        if (glm::length(t.Position() - endPosition) <= 0.01f) homingToTarget = false;
    }
}

// Damages the entity that was struck, if there is one, and bursts in either case, so walls set it
// off too.
void HomingProjectile::Hit(engine::GameObject* other, const engine::Vec3& point, const engine::Vec3& normal) {
    if (done_) return;
    if (other)
        if (HitEntity* e = other->GetComponentInParent<HitEntity>()) {
            ++CombatStats::Hits;
            e->OnHit(Character::DamageType::Explosion, currentOwner.Get(), ProjectileDamage, point, normal, 0.f);
        }
    onHit();
}

void HomingProjectile::OnCollisionEnter(const engine::Collision& c) {
    Hit(c.gameObject, c.contactCount() > 0 ? c.GetContact(0).point : transform().Position(),
        c.contactCount() > 0 ? c.GetContact(0).normal : engine::Vec3(0.f));
}

void HomingProjectile::OnTriggerEnter(engine::Collider& other) {
    // Passing through other triggers does not set it off.
    if (other.IsTrigger()) return;
    Hit(&other.gameObject(), transform().Position(), engine::Vec3(0.f));
}

void HomingProjectile::onHit() {
    if (done_) return;
    // Set before the blast, so a contact reported while it runs finds the projectile spent.
    done_ = true;
    PoolManager* pool = PoolManager::FindInstance();
    if (engine::GameObject* prefab = ExplosionPrefab.Get(); prefab && pool)
        if (auto* e = pool->GetFromPool<Effects::Explosion>(prefab, transform().Position()))
            e->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange);
    // After the explosion's Init, because DeInit forgets the owner that the blast is credited to.
    DeInit();
}

void HomingProjectile::DeInit() {
    done_ = true;
    if (engine::GameObject* t = Trail.Get()) t->SetActive(false);
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        // A homing flight is kinematic and was moved by position, so only a simple one has
        // velocities to clear before reuse.
        if (!rb->IsKinematic()) {
            rb->SetVelocity(engine::Vec3(0.f));
            rb->SetAngularVelocity(engine::Vec3(0.f));
        }
    }
    Arm(false);
    if (PoolManager* pool = PoolManager::FindInstance(); pool && pool->IsInUse(&gameObject())) pool->ReturnToPool(&gameObject());
    currentOwner = nullptr;
    currentTarget = nullptr;
    // Each Init sets only the flags of its own mode. A leftover isSimple would keep a homing
    // launch out of the homing branch, and a leftover haveTarget would win over a fixed position.
    homingToFirstPos = homingToTarget = haveTarget = havePosition = isSimple = false;
}

// Deals the direct hit with the launch's own damage type and defence value, then spawns the
// explosion and the area effect, and cleans up last.
void EffectAreaProjectile::OnCollisionEnter(const engine::Collision& collision) {
    if (done_) return;
    done_ = true;
    const engine::Vec3 p = collision.contactCount() > 0 ? collision.GetContact(0).point : transform().Position();
    const engine::Vec3 n = collision.contactCount() > 0 ? collision.GetContact(0).normal : engine::Vec3(0, 1, 0);
    if (collision.gameObject)
        if (HitEntity* e = collision.gameObject->GetComponentInParent<HitEntity>()) {
            ++CombatStats::Hits;
            e->OnHit(HitDamageType, currentOwner.Get(), ProjectileDamage, p, n, DefenceIgnorance);
        }
    PoolManager* pool = PoolManager::FindInstance();
    if (engine::GameObject* prefab = ExplosionPrefab.Get(); prefab && pool)
        if (auto* e = pool->GetFromPool<Effects::Explosion>(prefab, transform().Position()))
            e->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange);
    if (engine::GameObject* prefab = AreaEffectPrefab.Get(); prefab && pool) {
        // Upright on the surface it landed on.
        const engine::Vec3 up = glm::length(n) > 1e-4f ? glm::normalize(n) : engine::Vec3(0, 1, 0);
        // The helper axis must not be parallel to the normal, or the cross product is zero and
        // cannot be normalized. On a flat floor, up (0, 1, 0) takes side (1, 0, 0) and gives
        // forward (0, 0, 1).
        const engine::Vec3 side = std::abs(up.y) < 0.99f ? engine::Vec3(0, 1, 0) : engine::Vec3(1, 0, 0);
        const engine::Vec3 fwd = glm::normalize(glm::cross(side, up));
        if (engine::GameObject* area = pool->GetFromPool(prefab, transform().Position(), engine::math::LookRotation(fwd, up))) {
            // Kept for DeInit, which schedules the area's return.
            effectArea = area;
            if (auto* a = area->GetComponent<Effects::EffectArea>()) a->Activate(currentOwner.Get());
        }
    }
    DeInit();
}

void EffectAreaProjectile::DeInit() {
    if (engine::GameObject* area = effectArea.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) {
            const auto* a = area->GetComponent<Effects::EffectArea>();
            // The area outlives the projectile: a delay of 2 and a duration of 5 return it after 7
            // seconds, and one without the component after 2.
            pool->ReturnToPoolWithDelay(area, ReturnToPoolDelay + (a ? a->EffectDuration : 0.f));
        }
    // Forgotten once scheduled, so a second DeInit does not schedule the same area again.
    effectArea = nullptr;
    BallisticProjectile::DeInit();
}

}  // namespace Game::Weapons
