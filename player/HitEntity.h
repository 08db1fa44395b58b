#pragma once
// Base of everything that can be hurt. All damage goes through OnHit on the victim; subclasses
// (the humanoid body, the player, NPC and vehicle statuses) override the hit, death and start
// steps and call back into these.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/CharacterStat.h"
#include "player/DamageType.h"
#include "player/Defence.h"
#include "player/Multicast.h"

namespace engine {
class Collider;
}

namespace Game::Factions {
// Defined with the faction service; hit entities only hold and pass the value.
enum class Faction;
}  // namespace Game::Factions

namespace Game::Character {

class HitEntity : public engine::Behaviour {
public:
    using AliveStateChagedEvent = Multicast<>;
    using HealthChagedEvent = Multicast<HitEntity* /*disturber*/>;
    using ApplyDamage = Multicast<float /*damage*/, HitEntity* /*owner*/>;

    Factions::Faction Faction{};
    engine::Weak<engine::Collider> MainCollider;
    HitEffectType HitEffect = HitEffectType::Blood;
    bool Immortal = false;
    engine::Vec3 LastHitVector{0.f};
    float LastDamage = 0.f;
    engine::Weak<HitEntity> LastHitOwner;
    Character::DamageType LastDamageType = Character::DamageType::Instant;
    bool IsInWater = false;
    CharacterStat Health{"Health", 100.f};
    bool Dead = false;
    // The ability weapon that killed the entity (a weapon identity; -1 none).
    int KilledByAbillity = -1;
    Character::Defence Defence;
    float ExperienceForAKill = 100.f;
    engine::Vec3 NpcShootVectorOffset{0.f};
    HealthChagedEvent OnHitEvent;
    AliveStateChagedEvent DiedEvent;
    AliveStateChagedEvent ResurrectedEvent;
    bool IsDebug = false;
    ApplyDamage DamageEvent;

    void Awake() override;
    void Start() override {}
    virtual void Initialization(bool setUpHealth);
    virtual void Drowning(float waterHeight, float drowningDamageCounter);
    void Update() override {}
    void FixedUpdate() override {}
    virtual void Resurrect();
    virtual void Die();
    virtual void Die(HitEntity* lastHitOwner);
    virtual void OnHit(Character::DamageType damageType, HitEntity* owner, float damage, const engine::Vec3& hitPos,
                       const engine::Vec3& hitVector, float defenceReduction);
    virtual void SpecifficEffect(const engine::Vec3& hitPos);
    // Heals when alive and below Max; true when it healed.
    virtual bool OnHealthPickUp(float hp);
    // Kills without a hit.
    virtual void OnDieEventCaller();
    virtual void OnDie(Character::DamageType damageType);

    bool DeadByDamage(float damage) const { return damage >= Health.Current; }
    bool IsDead() const { return Dead; }
    // The aim offset for shooters in world axes; set as a local offset.
    engine::Vec3 NPCShootVectorOffset() const;
    void SetNPCShootVectorOffset(const engine::Vec3& local) { NpcShootVectorOffset = local; }
};

}  // namespace Game::Character
