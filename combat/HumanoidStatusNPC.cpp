/*
 * Turns hits, deaths, collisions and drowning of a humanoid into faction reports, census counts
 * and a swap of the body for a pooled ragdoll. The paths to a ragdoll meet in Replace, which picks
 * a template, poses and throws the ragdoll, switches the body off, and then either hands it to a
 * wake-uper or marks it as staying down. The weak reference to the current ragdoll ties this
 * together: while it is set no second ragdoll is taken, and it is cleared by DeInit or when that
 * ragdoll returns to the pool.
 */
#include "combat/HumanoidStatusNPC.h"

#include "combat/EffectDifferentiator.h"
#include "combat/Faction.h"
#include "combat/FactionsManager.h"
#include "combat/NpcCensus.h"
#include "combat/RagdollDrowning.h"
#include "combat/RagdollMark.h"
#include "combat/RagdollWakeUper.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "player/CharacterWaterSensor.h"
#include "player/Human.h"
#include "player/PlayerDieManager.h"

#include <algorithm>
#include <functional>

namespace Game::Enemy {

using Game::Character::DamageType;
using Game::Character::HitEntity;
using Game::Factions::Faction;
using Game::Factions::FactionsManager;

namespace {

void ForEachBody(engine::Transform& t, const std::function<void(engine::Rigidbody&)>& fn) {
    for (engine::Rigidbody* rb : t.gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) fn(*rb);
}

// A hit without an owner, such as drowning, does not count as the player's.
bool ByPlayer(const HitEntity* owner) { return owner && owner->Faction == Faction::Player; }

}  // namespace

void HumanoidStatusNPC::Awake() {
    BaseStatusNPC::Awake();
    if (!WaterSensor) WaterSensor = GetComponentInChildren<Game::Character::CharacterWaterSensor>(true);
}

void HumanoidStatusNPC::Init() {
    BaseStatusNPC::Init();
    if (auto* water = WaterSensor.Get()) water->Init(this);
}

void HumanoidStatusNPC::DeInit() {
    BaseStatusNPC::DeInit();
    // A knocked-down body taken off while it lay: its ragdoll goes too. A dead one's ragdoll lies
    // on by itself.
    if (RagdollWakeUper* wakeUper = currentWakeUper_.Get())
        if (wakeUper->MainObject() == &gameObject()) wakeUper->Release();
    // Replace refuses to work while a ragdoll is set, so a body used again must start without one.
    currentRagdoll_.Reset();
    currentWakeUper_.Reset();
    IsInWater = false;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vec3& hitPos,
                              const engine::Vec3& hitVector, float defenceReduction) {
    // Tested before the report, so striking a dead body is not held against the player.
    if (Dead) return;
    if (ByPlayer(owner))
        if (FactionsManager* factions = FactionsManager::TryInstance()) factions->PlayerAttackHuman(this);
    BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void HumanoidStatusNPC::OnDie(DamageType damageType) {
    // Keeps a body that is already dead from being reported, counted or replaced again.
    if (Dead) return;
    // Killing any humanoid is a crime, whatever its faction.
    if (ByPlayer(LastHitOwner.Get()))
        if (FactionsManager* factions = FactionsManager::TryInstance()) factions->CommitedACrime();
    ++NpcCensus::Get().killed;
    // A standing body gets a ragdoll that cannot wake. One already knocked down keeps the ragdoll
    // it has, and only its wake-uper is told to stop.
    if (!currentRagdoll_.Get()) {
        if (Ragdollable) ReplaceOnRagdoll(false, damageType);
    } else if (RagdollWakeUper* wakeUper = currentWakeUper_.Get()) {
        // Killed while lying or getting up: the ragdoll stays down for good.
        wakeUper->DeInitRagdoll(true, false, false);
    }
    BaseStatusNPC::OnDie(damageType);
}

void HumanoidStatusNPC::OnCollisionSpecific() {
    // A collision that did not kill leaves a ragdoll that may get up.
    if (Ragdollable) ReplaceOnRagdoll(!Dead, DamageType::Bullet);
}

void HumanoidStatusNPC::Drowning(float waterHight, float drowningDamageCounter) {
    IsInWater = true;
    // Kept before the hit: a drowning death floats the ragdoll at this height.
    LastWaterHeight = waterHight;
    // A counter of 0.5 costs 12 * 0.5 = 6 health. With no owner the hit is never reported as an
    // attack by the player.
    OnHit(DamageType::Water, nullptr, DeductedHpForDrowning * drowningDamageCounter, engine::Vec3{0.f},
          engine::Vec3{0.f}, 0.f);
}

engine::GameObject* HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, DamageType damageType) {
    return Replace(canWakeUp, true, damageType);
}

engine::GameObject* HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, const engine::Vec3& forceVector,
                                                        DamageType damageType) {
    // The impulse has to follow Replace, which sets the velocity of each rigid body and would wipe
    // out a force applied earlier. It adds to the throw of the last hit.
    engine::GameObject* ragdoll = Replace(canWakeUp, true, damageType);
    if (ragdoll)
        if (engine::Transform* hips = GetRagdollHips())
            if (auto* rb = hips->gameObject().GetComponent<engine::Rigidbody>())
                rb->AddForce(forceVector, engine::ForceMode::Impulse);
    return ragdoll;
}

engine::GameObject* HumanoidStatusNPC::ReplaceOnRagdoll(float health) {
    // Health of exactly 0 gives a ragdoll that stays down. Without the effect flag the ragdoll's
    // effect keeps the type it already has.
    return Replace(health > 0.f, false, LastDamageType);
}

// Null without a current ragdoll, or when its skeleton has no bone at HipsPath, so callers test
// the result.
engine::Transform* HumanoidStatusNPC::GetRagdollHips() const {
    engine::GameObject* ragdoll = currentRagdoll_.Get();
    return ragdoll ? ragdoll->transform().Find(HipsPath) : nullptr;
}

// Builds the ragdoll in a fixed order: take it from the pool, record it, pose it while inactive,
// activate it, set velocities, then switch the body off. A null result means that nothing was
// swapped and the body is still in place.
engine::GameObject* HumanoidStatusNPC::Replace(bool canWakeUp, bool withEffect, DamageType damageType) {
    if (Ragdoll.empty() || currentRagdoll_.Get() || !engine::Templates::Has(Ragdoll)) return nullptr;
    PoolManager* pool = PoolManager::FindInstance();
    // A body that stays down may lie as the special ragdoll of what killed it (burnt, wrapped...).
    std::string used = Ragdoll;
    if (!canWakeUp && !IsTransformer())
        if (const auto* deaths = Game::Character::PlayerDieManager::Instance()) {
            std::string special = deaths->GetSpecificRagdoll(LastDamageType);
            // A special name without a template is passed over and the plain ragdoll is used.
            if (!special.empty() && engine::Templates::Has(special)) used = std::move(special);
        }
    engine::GameObject* prefab = engine::Templates::Get(used);
    const engine::Transform& body = transform();
    // A missing pool, a missing prefab and a pool that yields nothing all end in the error below,
    // before the body has been touched.
    engine::GameObject* ragdoll = pool && prefab ? pool->GetFromPool(prefab, body.Position(), body.Rotation()) : nullptr;
    if (!ragdoll) {
        engine::Log::Error("Current ragdoll for object {} not inited!", gameObject().Name());
        return nullptr;
    }
    // Set this early because GetRagdollHips, used further down, reads it.
    currentRagdoll_ = ragdoll;
    dummyragdol_ = used;
    engine::Weak<HumanoidStatusNPC> self = this;
    engine::Weak<engine::GameObject> thisUse = ragdoll;
    // The ragdoll can outlive the body's interest in it, so the callback holds weak references and
    // checks that the body still exists.
    pool->AddBeforeReturnEvent(ragdoll, {this, "CurrentRagdoll", [self, thisUse](engine::GameObject*) {
                                             HumanoidStatusNPC* s = self.Get();
                                             // Only this use's ragdoll: the body may have a newer one.
                                             if (s && s->currentRagdoll_.Raw() == thisUse.Raw()) {
                                                 s->currentRagdoll_.Reset();
                                                 s->currentWakeUper_.Reset();
                                             }
                                         }});

    // Thrown along the last hit, at most as hard as a hit of 30.
    LastDamage = std::min(LastDamage, VelocityTreshold);
    // With the cap of 30 and the divisor of 5, a hit of 50 throws at 30 / 5 = 6 times the hit
    // vector, and a hit of 10 at 2 times. The cap is written back to LastDamage itself.
    ragdollStartVelocity_ = LastHitVector * LastDamage / VelocityReduction;
    engine::Vec3 carried{0.f};
    // A body without a rigid body adds no momentum, and the throw alone remains.
    if (auto* rb = GetComponent<engine::Rigidbody>()) carried = rb->Velocity();

    // Kept inactive while the bones are copied and the effect type is chosen, so both are in place
    // when it comes alive.
    ragdoll->SetActive(false);
    Game::Character::Human::CopyTransformRecurse(body, ragdoll->transform(), engine::PhysicsLayer::SmallDynamic);
    auto* effect = ragdoll->GetComponent<Game::Weapons::EffectDifferentiator>();
    if (effect && withEffect) effect->type = Game::Weapons::EffectDifferentiator::TypeFor(damageType);
    ragdoll->SetActive(true);
    // Called even when no type was set above; the effect then runs with the type it had.
    if (effect) effect->Spawned();
    ragdoll->transform().SetParent(nullptr, true);
    // The body's own momentum carries on, plus the throw of the hit.
    ForEachBody(ragdoll->transform(), [&](engine::Rigidbody& rb) {
        // The velocity is set rather than added and the spin is cleared, so no motion is left from
        // an earlier use of the pooled ragdoll.
        rb.SetVelocity(carried + ragdollStartVelocity_);
        rb.SetAngularVelocity(engine::Vec3{0.f});
    });
    // Last use of the body's pose and velocity is behind us, so it can be switched off now.
    gameObject().SetActive(false);
    ++NpcCensus::Get().ragdolls;

    if (IsInWater) {
        // Belongs to this use only: the callback below destroys it before the ragdoll returns to
        // the pool, or the next character to get this ragdoll would have it on dry land too.
        auto* drowning = ragdoll->AddComponent<RagdollDrowning>();
        drowning->Init(GetRagdollHips(), LastWaterHeight);
        engine::Weak<RagdollDrowning> added = drowning;
        pool->AddBeforeReturnEvent(ragdoll, {this, "RagdollDrowning", [added](engine::GameObject*) {
                                                 if (RagdollDrowning* d = added.Get()) engine::Destroy(d);
                                             }});
    }
    if (canWakeUp) {
        if (auto* wakeUper = ragdoll->GetComponentInChildren<RagdollWakeUper>(true)) {
            currentWakeUper_ = wakeUper;
            // The wake-uper is given the body it stands in for, which is how DeInit later
            // recognises it as its own, along with the health it had when it fell.
            wakeUper->Init(&gameObject(), Health.Max, Health.Current, Defence, Faction);
        }
    } else {
        engine::Transform* hips = GetRagdollHips();
        // The mark goes on the hips, or on the root when the hips are not found.
        engine::GameObject& marked = hips ? hips->gameObject() : *ragdoll;
        // A pooled ragdoll may still carry the mark of an earlier use, so it is not added twice.
        if (!marked.GetComponent<RagdollMark>()) marked.AddComponent<RagdollMark>();
        if (RagdollDestroyTime > 0.f) pool->ReturnToPoolWithDelay(ragdoll, RagdollDestroyTime);
    }
    return ragdoll;
}

}  // namespace Game::Enemy
