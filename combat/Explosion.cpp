/*
 * Runs one blast per Init call. The shorter Init overloads fill in the template values that Awake
 * kept and end in the full one, which stores the numbers in the public fields and calls Blast.
 * Blast starts the effects, goes through the colliders around the centre, pushes props or damages
 * entities, and hands the object back to the pool. Awake has to come before a shorter Init, or the
 * header's defaults stand in for the template.
 */
#include "combat/Explosion.h"

#include "camera/effects/EffectManager.h"
#include "camera/effects/ExplosionCFX.h"
#include "camera/extras/ExplosionSFX.h"
#include "combat/CombatStats.h"
#include "core/PoolManager.h"
#include "core/PseudoDynamicObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "player/HitEntity.h"

#include <algorithm>

namespace Game::Effects {

using Character::HitEntity;

void Explosion::Awake() {
    // Later calls keep the first values: by then the public fields may hold one caller's numbers.
    if (templateKept_) return;
    templateKept_ = true;
    templateDamage_ = MaxDamage;
    templateRange_ = ExplosionRange;
    templateForce_ = MaxForce;
}

void Explosion::Init(HitEntity* initiator, const std::vector<engine::GameObject*>& ignored) {
    Init(initiator, templateDamage_, templateRange_, templateForce_, ignored);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange,
                     const std::vector<engine::GameObject*>& ignored) {
    Init(initiator, maxDamage, explosionRange, templateForce_, ignored);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
                     const std::vector<engine::GameObject*>& ignored) {
    // Blast and Shake read these fields, not the arguments, so they are written first.
    MaxDamage = maxDamage;
    ExplosionRange = explosionRange;
    MaxForce = explosionForce;
    Blast(initiator, ignored);
}

// A zero mask means nothing blocks; otherwise a blocker collider on the line from the centre to
// the target shields it, triggers aside.
bool Explosion::Shielded(const engine::Vec3& target) const {
    if (ExplosionBlockerLayerMask == 0) return false;
    return engine::Physics::Linecast(transform().Position(), target, nullptr, ExplosionBlockerLayerMask,
                                     engine::QueryTriggerInteraction::Ignore);
}

void Explosion::Shake() const {
    auto* effects = Character::Effects::EffectManager::Instance();
    engine::Camera* cam = engine::Camera::main();
    if (!effects || !cam) return;
    // With a range of 10 and a factor of 4, a camera up to 40 units away shakes.
    if (glm::length(cam->transform().Position() - transform().Position()) > ExplosionRange * ShakeRangeFactor) return;
    auto* shake = effects->Create<Character::Effects::ExplosionCFX>();
    shake->position = transform().Position();
    shake->Play();
}

void Explosion::Blast(HitEntity* initiator, const std::vector<engine::GameObject*>& ignored) {
    const engine::Vec3 center = transform().Position();
    ++Weapons::CombatStats::Explosions;
    lastHits_.clear();
    if (auto* sfx = Character::ExplosionSFX::TryInstance()) sfx->Emit(center, ExplosionFxPrefab.Get());
    Shake();
    std::vector<HitEntity*> exploded;
    for (engine::Collider* c : engine::Physics::OverlapSphere(center, ExplosionRange, AffectedLayerMask,
                                                             engine::QueryTriggerInteraction::Ignore)) {
        engine::GameObject& go = c->gameObject();
        // An ignored object covers its whole subtree: the walk goes from the collider up through
        // its parents.
        const bool skip = std::any_of(ignored.begin(), ignored.end(), [&](engine::GameObject* ig) {
            for (const engine::Transform* t = &go.transform(); t; t = t->Parent())
                if (ig && &t->gameObject() == ig) return true;
            return false;
        });
        if (skip) continue;
        const engine::Vec3 target = c->GetBounds().ClosestPoint(center);
        const float distance = glm::length(target - center);
        // A blast inside a collider's bounds has no direction to it: push up.
        const engine::Vec3 direction = distance > 1e-4f ? (target - center) / distance : engine::Vec3(0.f, 1.f, 0.f);
        // Linear falloff to the nearest point of the bounds: range 10 and distance 4 give 0.6, so
        // 100 damage becomes 60.
        const float f = std::max(0.f, 1.f - distance / ExplosionRange);
        const float force = MaxForce * f;
        const float damage = MaxDamage * f;
        if (auto* pdo = go.GetComponent<PseudoDynamicObject>()) {
            if (!Shielded(target)) pdo->ReplaceOnDynamic(direction * force * ForceMultipliers.PDO, engine::Vec3(0.f));
            // Props end here, shielded or not, and never reach the entity damage below.
            continue;
        }
        HitEntity* entity = go.GetComponentInParent<HitEntity>();
        if (!entity || !entity->IsActiveAndEnabled()) continue;
        if (std::find(exploded.begin(), exploded.end(), entity) != exploded.end()) continue;
        // Tested before the entity is listed, so a covered collider does not stop an exposed one
        // of the same entity from taking the hit. The first exposed collider the query returns
        // sets the damage.
        if (Shielded(target)) continue;
        exploded.push_back(entity);
        lastHits_.push_back({entity, damage});
        ++Weapons::CombatStats::Hits;
        entity->OnHit(DamageType, initiator, damage, target, direction, 0.f);
    }
    // Comes last, as the object may be reused once returned; a blast that is not in use by the
    // pool stays where it is.
    if (PoolManager* pool = PoolManager::FindInstance(); pool && pool->IsInUse(&gameObject())) pool->ReturnToPool(&gameObject());
}

}  // namespace Game::Effects
