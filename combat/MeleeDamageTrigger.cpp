/*
 * Turns contacts of a melee trigger into damage events on the weapon that owns it. Init ties the
 * trigger to its weapon and to the entity above it; after that, contacts count only while the
 * collider is enabled, and the list of struck entities filters out repeats.
 */
#include "combat/MeleeDamageTrigger.h"

#include "combat/FactionsManager.h"
#include "combat/MeleeWeapon.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "player/HitEntity.h"

namespace Game::Weapons {

using Character::HitEntity;

void MeleeDamageTrigger::Init(MeleeWeapon* weapon) {
    // A collider assigned beforehand is kept.
    if (!DamageTrigger) DamageTrigger = GetComponent<engine::Collider>();
    owner = gameObject().GetComponentInParent<HitEntity>(true);
    parentWeapon = weapon;
}

void MeleeDamageTrigger::SetAttackStatus(bool status) {
    if (engine::Collider* c = DamageTrigger.Get()) c->SetEnabled(status);
    if (status) hitedObjectsList.clear();
}

bool MeleeDamageTrigger::AttackStatus() const {
    const engine::Collider* c = DamageTrigger.Get();
    return c && c->Enabled();
}

void MeleeDamageTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!AttackStatus()) return;
    MeleeWeapon* weapon = parentWeapon.Get();
    if (!weapon) return;
    // Colliders on the parts of a body lead to the body's one entity.
    HitEntity* victim = other.gameObject().GetComponentInParent<HitEntity>();
    HitEntity* self = owner.Get();
    if (!victim || victim == self) return;
    for (const auto& h : hitedObjectsList)
        if (h.Get() == victim) return;
    // Friends are spared only when both the faction manager and an owner exist; otherwise the blow
    // lands.
    if (auto* factions = Factions::FactionsManager::TryInstance(); factions && self &&
        factions->GetRelations(self->Faction, victim->Faction) == Factions::Relations::Friendly)
        return;
    const engine::Vec3 from = transform().Position();
    engine::Vec3 dir = victim->transform().Position() + victim->NPCShootVectorOffset() - from;
    // Normalising a vector of almost no length would give no usable direction, so the trigger's
    // forward stands in.
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : transform().Forward();
    // Recorded at the first blow, because OnTriggerStay repeats this call while the contact lasts.
    hitedObjectsList.emplace_back(victim);
    if (weapon->InflictDamageEvent) weapon->InflictDamageEvent(weapon, self, victim, from, dir, 0.f);
    weapon->PlayHitSound(from);
}

}  // namespace Game::Weapons
