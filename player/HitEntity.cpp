/*
 * Carries an entity through hits, death and revival. OnHit reduces the damage by Defence, records
 * the Last* fields, changes Health and calls OnDie once Health runs out; OnDie then tells the
 * entity manager, the DiedEvent subscribers and the mission hub. Dead is the shared gate: hits,
 * pickups and a second death stop at it until Initialization or Resurrect clears it.
 */
#include "player/HitEntity.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "combat/BloodHitEffect.h"
#include "combat/EntityManager.h"
#include "combat/SparksHitEffect.h"
#include "missions/GameEventManager.h"

#include <algorithm>

namespace Game::Character {

void HitEntity::Awake() {
    Defence.Init(10);
}

void HitEntity::Initialization(bool setUpHealth) {
    // Subscribers from an earlier life are dropped here, so they must subscribe again after this
    // call. Resurrect keeps them.
    DiedEvent.Clear();
    Dead = false;
    if (setUpHealth) Health.Setup();
    Extras::EntityManager::Instance()->Register(this);
    LastDamageType = Character::DamageType::Instant;
}

void HitEntity::Drowning(float, float) {}

void HitEntity::Resurrect() {
    if (!Dead) return;
    Health.Setup();
    Dead = false;
    Extras::EntityManager::Instance()->Register(this);
    ResurrectedEvent();
}

void HitEntity::Die() {
    Die(nullptr);
}

void HitEntity::Die(HitEntity* lastHitOwner) {
    // A forced death goes through the hit, so subclass reactions run and Immortal still holds,
    // but the entity's own Instant defence must not turn it into a survivable hit.
    const float pierceAll = Defence.GetValue(Character::DamageType::Instant);
    // Passing the entity's own Instant defence as the reduction makes the absorbed share 0, so
    // with 40 health the full 80 damage lands.
    OnHit(Character::DamageType::Instant, lastHitOwner, 2.f * Health.Current, engine::vec3::Zero,
          engine::vec3::Zero, pierceAll);
}

void HitEntity::OnHit(Character::DamageType damageType, HitEntity* owner, float damage,
                      const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) {
    if (Dead) return;
    // Negative damage would heal through the hit path (signed impact values).
    damage = std::max(0.f, damage);
    const float d = Defence.GetValue(damageType);
    // The reduction can cancel defence but not turn it into extra damage. With d 0.6 and a
    // reduction of 0.2, 0.4 is absorbed and 50 damage becomes 30.
    const float absorbed = d > defenceReduction ? d - defenceReduction : 0.f;
    damage -= absorbed * damage;

    // Stored before the events and OnDie, because OnDie passes LastHitOwner on to the kill event.
    // An Immortal entity records the hit too.
    LastHitOwner = owner;
    LastHitVector = hitVector;
    LastDamage = damage;
    LastDamageType = damageType;

    if (!Immortal) {
        Health.Change(-damage);
        OnHitEvent(owner);
        if (Health.Current <= 0.f) OnDie(damageType);
        DamageEvent(damage, owner);
    }
    SpecifficEffect(hitPos);
}

void HitEntity::SpecifficEffect(const engine::Vec3& hitPos) {
    Extras::BaseHitEffect* effect = nullptr;
    if (HitEffect == HitEffectType::Blood)
        effect = Extras::BloodHitEffect::Instance();
    else if (HitEffect == HitEffectType::Sparks)
        effect = Extras::SparksHitEffect::Instance();
    if (effect) effect->Emit(hitPos);
}

bool HitEntity::OnHealthPickUp(float hp) {
    if (Dead || Health.Current >= Health.Max) return false;
    const float before = Health.Current;
    Health.Change(hp);
    // Compares the result instead of assuming a gain, so a pickup of 0 reports false.
    return Health.Current != before;
}

void HitEntity::OnDieEventCaller() {
    // Goes straight to OnDie, so neither Immortal nor Defence is consulted and the Last* fields
    // keep the previous hit.
    OnDie(Character::DamageType::Energy);
}

void HitEntity::OnDie(Character::DamageType) {
    if (Dead) return;
    // Set before the notifications, so a callback that calls OnDie again returns at the check
    // above.
    Dead = true;
    engine::Log::Info("NPC Dead");
    Extras::EntityManager::Instance()->OnDeath(this);
    DiedEvent();
    using Game::GlobalComponent::Qwest::GameEventManager;
    if (GameEventManager* hub = GameEventManager::Instance())
        hub->Event->NpcKilledEvent(transform().Position(), Faction, this, LastHitOwner.Get());
}

engine::Vec3 HitEntity::NPCShootVectorOffset() const {
    const auto& t = transform();
    return t.Right() * NpcShootVectorOffset.x + t.Up() * NpcShootVectorOffset.y +
           t.Forward() * NpcShootVectorOffset.z;
}

}  // namespace Game::Character
