/*
 * Passes what happens to one bone on to the ragdoll's RagdollStatus, which holds the health that
 * counts. Direct hits are scaled by the bone's multiplier, while collisions are first filtered by
 * what was struck, how hard, and whether the body is still falling. The link to the status is set
 * by RagdollStatus::Init and cut by DeInit; between uses the bone stays in place and ignores both.
 */
#include "combat/RagdollDamageReciever.h"

#include "combat/Faction.h"
#include "combat/RagdollStatus.h"
#include "combat/RagdollWakeUper.h"
#include "core/PoolManager.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

#include <cmath>

namespace Game::Enemy {

using Game::Character::DamageType;
using Game::Character::HitEntity;

void RagdollDamageReciever::Awake() {
    HitEntity::Awake();
    // The layer numbers are shared by all receivers, so only a negative value triggers the lookup.
    if (terrainLayerNumber < 0) {
        terrainLayerNumber = engine::Layers::NameToLayer("Terrain");
        staticObjectLayerNumber = engine::Layers::NameToLayer("SimpleStaticObject");
        complexStaticObjectLayerNumber = engine::Layers::NameToLayer("ComplexStaticObject");
    }
    rigidBody_ = GetComponent<engine::Rigidbody>();
}

void RagdollDamageReciever::Start() {
    if (!rigidBody_) rigidBody_ = GetComponent<engine::Rigidbody>();
    Health.Setup();
    Dead = false;
}

float RagdollDamageReciever::Magnitude() {
    if (!rigidBody_) rigidBody_ = GetComponent<engine::Rigidbody>();
    // A bone without a body reports 0, which RagdollStatus's wake-up check counts as at rest.
    return rigidBody_ ? engine::math::Magnitude(rigidBody_->Velocity()) : 0.f;
}

void RagdollDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vec3& hitPos,
                                  const engine::Vec3& hitVector, float defenceReduction) {
    RagdollStatus* status = RdStatus.Get();
    if (!status) return;
    // The multiplier is applied before the status works out defence: 10 damage on a bone with
    // multiplier 5 arrives as 50.
    status->OnHit(damageType, owner, damage * DamageMultiplier, hitPos, hitVector, defenceReduction);
    SpecifficEffect(hitPos);
}

void RagdollDamageReciever::OnCollisionEnter(const engine::Collision& collision) {
    RagdollStatus* status = RdStatus.Get();
    if (!status || collision.contacts.empty() || !collision.gameObject) return;
    // Limbs of the same ragdoll knocking together do no damage.
    if (rootParent && collision.transform && collision.transform->IsChildOf(*rootParent)) return;
    const int layer = collision.gameObject->Layer();
    const bool still =
        layer == terrainLayerNumber || layer == staticObjectLayerNumber || layer == complexStaticObjectLayerNumber;
    // The ground's knocks count while the body falls, not under a body getting up.
    if (still) {
        const RagdollWakeUper* wakeUper = status->WakeUper();
        if (!wakeUper || wakeUper->CurrentState != RagdollState::Ragdolled) return;
    }
    const engine::ContactPoint& contact = collision.contacts.front();
    // Only the speed along the contact normal counts. A body sliding at 10 but pressing into the
    // ground at 2 stays under the threshold of 6; one landing at 7 takes 7 damage. This goes
    // straight to the status, so DamageMultiplier does not apply.
    const float impact = engine::math::Dot(collision.relativeVelocity, contact.normal);
    if (std::fabs(impact) < OnCollisionKnockingTreshold) return;
    if (status->Faction == Game::Factions::Faction::Player && layer == 13) return;
    // The knock's size hurts either way round: a value signed the other way must not heal.
    status->OnHit(DamageType::Collision, nullptr, std::fabs(impact), contact.point,
                  engine::math::Normalized(contact.normal), 0.f);
}

void RagdollDamageReciever::DeInit() {
    if (engine::GameObject* sensor = RecieverSensor.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(sensor);
    RecieverSensor.Reset();
    RdStatus.Reset();
}

}  // namespace Game::Enemy
