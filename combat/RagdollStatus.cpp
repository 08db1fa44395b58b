/*
 * Holds the health of a character while it is a ragdoll and keeps the character itself in step
 * with it. Init puts damage receivers on chosen bones; they send hits here, and the result goes on
 * through the RagdollWakeUper to the character, including its death. A timed check watches the
 * speed of those same bones to decide when the body may get up. DeInit detaches the receivers and
 * must run before the object is used for another body, since Init adds to the lists it empties.
 */
#include "combat/RagdollStatus.h"

#include "combat/EntityManager.h"
#include "combat/RagdollDamageReciever.h"
#include "combat/RagdollWakeUper.h"
#include "core/PoolManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "player/CharacterWaterSensor.h"
#include "player/Human.h"

#include <algorithm>
#include <functional>

namespace Game::Enemy {

using Game::Character::DamageType;
using Game::Character::HitEntity;

namespace {
void CollectBodies(engine::Transform& t, std::vector<engine::Weak<engine::Rigidbody>>& out) {
    for (engine::Rigidbody* rb : t.gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) out.emplace_back(rb);
}
}  // namespace

const std::vector<std::string>& RagdollStatus::SourcedBonesNames() {
    // Only bones with exactly these names get a receiver from Init, so a rig with other bone names
    // would pass on no bone hits.
    static const std::vector<std::string> names = {"mixamorig:Hips",    "mixamorig:Head",     "mixamorig:Spine1",
                                                   "mixamorig:LeftArm", "mixamorig:RightArm", "mixamorig:LeftLeg",
                                                   "mixamorig:RightLeg"};
    return names;
}

void RagdollStatus::Awake() {
    HitEntity::Awake();
    wakeUper_ = GetComponent<RagdollWakeUper>();
}

void RagdollStatus::Init(float maxHp, float currentHp, const Game::Character::Defence& newDefence,
                         engine::GameObject* rootObject, Game::Factions::Faction newFaction) {
    mainRootObject_ = rootObject;
    Game::Character::Extras::EntityManager::Instance()->RegisterLivingRagdoll(this);
    if (!wakeUper_) wakeUper_ = GetComponent<RagdollWakeUper>();
    Health.Max = maxHp;
    Health.Current = currentHp;
    Defence = newDefence;
    Dead = false;
    Faction = newFaction;
    // Left over from an earlier use, these would credit this body's death to the wrong attacker or
    // ability.
    LastHitOwner.Reset();
    KilledByAbillity = -1;
    // Read after the wakeUper_ lookup above, because the speed limit depends on whether the body
    // is the player's.
    canNotWakeUpSpeed_ = wakeUper_ && wakeUper_->IsPlayer() ? CanNotWakeUpSpeedPlayer : CanNotWakeUpSpeedNpc;
    std::erase_if(rigidbodies_, [](const engine::Weak<engine::Rigidbody>& w) { return !w; });
    if (rigidbodies_.empty() && rootObject) CollectBodies(rootObject->transform(), rigidbodies_);
    if (auto* water = WaterSensor.Get()) water->Init(this);
    const auto& sourced = SourcedBonesNames();
    for (const auto& w : rigidbodies_) {
        engine::Rigidbody* rb = w.Get();
        if (!rb) continue;
        engine::GameObject& bone = rb->gameObject();
        if (std::find(sourced.begin(), sourced.end(), bone.Name()) == sourced.end()) continue;
        // A bone used before still has its receiver, so a second one is not added.
        auto* reciever = bone.GetComponent<RagdollDamageReciever>();
        if (!reciever) reciever = bone.AddComponent<RagdollDamageReciever>();
        reciever->RdStatus = this;
        reciever->Faction = newFaction;
        reciever->NpcShootVectorOffset = engine::Vec3{0.f};
        reciever->rootParent = rootObject ? &rootObject->transform() : nullptr;
        reciever->DamageMultiplier = bone.Name() == HeadName ? HeadDamageMultiplier : DefaultDamageMultiplier;
        damageRecievers_.emplace_back(reciever);
        if (bone.Name() == ChestName && BoneSource.Get()) {
            // The chest's sensor lets sensors and drivers see the body lying in the street.
            PoolManager* pool = PoolManager::FindInstance();
            engine::GameObject* sensor = pool ? pool->GetFromPool(BoneSource.Get()) : nullptr;
            if (!sensor) break;
            sensor->transform().SetParent(&bone.transform(), false);
            sensor->transform().SetLocalPositionAndRotation(engine::Vec3{0.f}, engine::Quat{1.f, 0.f, 0.f, 0.f});
            // Kept by the receiver so that its DeInit can give the sensor back to the pool.
            reciever->RecieverSensor = sensor;
        }
    }
}

void RagdollStatus::CheckWakeUpAbility() {
    if (!gameObject().ActiveInHierarchy()) return;
    // Stops the running check first, so repeated calls restart the wait instead of leaving several
    // loops side by side.
    if (wakeUpCheck_) StopRoutine(wakeUpCheck_);
    wakeUpCheck_ = StartRoutine(WakeUpCheck());
}

// Waits two seconds, then tests once a second until all the bones are slow enough or the wake-up
// component is gone. One bone above the limit is enough to keep the body down for another round.
engine::Routine RagdollStatus::WakeUpCheck() {
    co_await engine::WaitSeconds(2.0);
    for (;;) {
        const bool atRest = std::all_of(damageRecievers_.begin(), damageRecievers_.end(),
                                        [this](const engine::Weak<RagdollDamageReciever>& w) {
                                            RagdollDamageReciever* r = w.Get();
                                            // A receiver that no longer exists counts as at rest,
                                            // so it cannot block waking forever; an empty list
                                            // passes for the same reason.
                                            return !r || r->Magnitude() <= canNotWakeUpSpeed_;
                                        });
        // Fetched anew on every round, since the component may disappear during a wait.
        RagdollWakeUper* wakeUper = wakeUper_.Get();
        if (!wakeUper) co_return;
        if (atRest) {
            wakeUper->SetRagdollWakeUpStatus(true);
            co_return;
        }
        wakeUper->TryWakeup();
        co_await engine::WaitSeconds(1.0);
    }
}

void RagdollStatus::ApplyForce(engine::Rigidbody* appliedBodyPart, const engine::Vec3& force) {
    std::erase_if(rigidbodies_, [](const engine::Weak<engine::Rigidbody>& w) { return !w; });
    // DeInit empties this list, so a push that comes afterwards collects the bodies again from the
    // root.
    if (rigidbodies_.empty())
        if (engine::GameObject* root = mainRootObject_.Get()) CollectBodies(root->transform(), rigidbodies_);
    for (const auto& w : rigidbodies_)
        if (engine::Rigidbody* rb = w.Get())
            rb->AddForce(rb == appliedBodyPart ? force * ToSpecificBodyForceCounter : force,
                         engine::ForceMode::VelocityChange);
}

void RagdollStatus::DeInit() {
    // Stopped first, so the check cannot run on and wake a body whose receivers are already
    // detached.
    if (wakeUpCheck_) StopRoutine(wakeUpCheck_);
    wakeUpCheck_ = {};
    // The receivers stay on the bones for the ragdoll's next use; without a status they pass
    // nothing on.
    for (const auto& w : damageRecievers_)
        if (RagdollDamageReciever* r = w.Get()) r->DeInit();
    damageRecievers_.clear();
    // Makes the next Init collect the bodies from its own root object, not reuse those of this
    // one.
    rigidbodies_.clear();
    Game::Character::Extras::EntityManager::Instance()->UnregisterRagdoll(this);
}

void RagdollStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vec3& hitPos,
                          const engine::Vec3& hitVector, float defenceReduction) {
    if (Dead) return;
    RagdollWakeUper* wakeUper = wakeUper_.Get();
    // Passed on before the damage is applied, so the character already carries the ability if this
    // hit kills it.
    if (HitEntity* character = wakeUper ? wakeUper->OriginHitEntity() : nullptr)
        character->KilledByAbillity = KilledByAbillity;
    const float before = Health.Current;
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // The health the hit really took, after defence: the player's own health follows the
    // ragdoll's, and the two must not drift apart.
    const float applied = std::max(0.f, before - Health.Current);
    // Read again because the hit above can set off further handling, after which the earlier
    // pointer may be stale.
    if (RagdollWakeUper* w = wakeUper_.Get()) w->OnHealthChange(applied);
}

void RagdollStatus::OnDie(DamageType) {
    // Set before the character dies, so hits that arrive during its death are turned away by
    // OnHit.
    Dead = true;
    RagdollWakeUper* wakeUper = wakeUper_.Get();
    HitEntity* character = wakeUper ? wakeUper->OriginHitEntity() : nullptr;
    if (character) {
        character->KilledByAbillity = KilledByAbillity;
        character->Die(LastHitOwner.Get());
    }
    // No character, or one that is not a Human, counts as not the player. The player's ragdoll is
    // not put away here; the others are.
    const bool player = character && dynamic_cast<Game::Character::Human*>(character) &&
                        static_cast<Game::Character::Human*>(character)->IsPlayerBody();
    if (!player && (wakeUper = wakeUper_.Get())) wakeUper->DeInitRagdoll(true, true, false);
}

void RagdollStatus::Drowning(float waterDepth, float) {
    // Comes before the Dead check, so a body that was already dead is also handed to the water.
    if (RagdollWakeUper* wakeUper = wakeUper_.Get()) wakeUper->Drowning(waterDepth);
    if (Dead) return;
    // Called directly, with no damage or defence involved; the death is still credited to the last
    // one who hit the body.
    OnDie(DamageType::Water);
    if (engine::GameObject* root = mainRootObject_.Get()) {
        std::vector<engine::Weak<engine::Rigidbody>> bodies;
        // Collected into a local list because rigidbodies_ may have been emptied by the death
        // handling just above.
        CollectBodies(root->transform(), bodies);
        for (const auto& w : bodies)
            if (engine::Rigidbody* rb = w.Get()) rb->SetVelocity(engine::Vec3{0.f});
    }
}

}  // namespace Game::Enemy
