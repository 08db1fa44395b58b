#pragma once
// Anything that attacks: fists, melee weapons, firearms, launchers, hero powers, vehicle guns.
// A weapon decides whether and where it hits; its owner's controller takes it into use, asks it
// to attack and books the hits it reports through its two events.
#include "combat/AmmoTypes.h"
#include "combat/WeaponArchetype.h"
#include "combat/WeaponNameList.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/DamageType.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
struct Sprite;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}

namespace Game::Weapons {

class Weapon : public engine::Behaviour {
public:
    // One handler each: the controller that takes the weapon into use sets them, and clears them
    // when it puts the weapon away.
    using AttackEvent = std::function<void(Weapon*)>;
    using DamageEvent = std::function<void(Weapon*, Character::HitEntity* owner, Character::HitEntity* victim,
                                           const engine::Vec3& hitPosition, const engine::Vec3& hitVector,
                                           float defenceReduction)>;

    bool DebugLog = false;
    WeaponArchetype Archetype = WeaponArchetype::Ranged;
    WeaponTypes Type = WeaponTypes::None;
    AmmoTypes AmmoType = AmmoTypes::None;
    Shop::WeaponNameList WeaponNameInList = Shop::WeaponNameList::None;
    std::string Name;
    float AttackDistance = 0.f;
    float Damage = 0.f;
    Character::DamageType WeaponDamageType = Character::DamageType::Bullet;
    float DefenceIgnorence = 0.f;
    float AttackDelay = 0.f;
    std::shared_ptr<engine::AudioClip> SoundAttack;
    std::shared_ptr<engine::AudioClip> SoundHit;
    std::shared_ptr<engine::Sprite> image;
    bool Unique = false;
    std::vector<engine::Weak<engine::GameObject>> WeaponObjects;
    engine::Vec2 AimOffset{0.f};
    double lastAttackTime = -1e9;
    AttackEvent PerformAttackEvent;
    DamageEvent InflictDamageEvent;

    Character::HitEntity* WeaponOwner() const { return owner_.Get(); }
    void SetWeaponOwner(Character::HitEntity* newOwner) { owner_ = newOwner; }

    void Start() override;
    // Each time a controller takes the weapon into use: the owner is the hit entity on the
    // weapon's object or its parents.
    virtual void Init();
    virtual void DeInit() {}
    // Where the owner aims (the player: through the crosshair).
    virtual void Attack(Character::HitEntity* owner) = 0;
    virtual void Attack(Character::HitEntity* owner, const engine::Vec3& direction) = 0;
    virtual void Attack(Character::HitEntity* owner, Character::HitEntity* victim) = 0;

    bool IsOnCooldown() const;
    static void PlaySound(engine::AudioSource* audioSource, const std::shared_ptr<engine::AudioClip>& clip);
    void PlayAttackSound(engine::AudioSource* audioSource) const { PlaySound(audioSource, SoundAttack); }
    void PlayHitSound(const engine::Vec3& hitPosition) const;

    // Whether the entity stands for the player (the registered player body).
    static bool IsPlayer(const Character::HitEntity* entity);

protected:
    // Missing reach, damage and cooldown get their defaults. Applied when the weapon starts and
    // again when it is taken into use, so an attack in the same step as the first Init already
    // sees them.
    void ApplyDefaults();
    void RaisePerformAttack() {
        if (PerformAttackEvent) PerformAttackEvent(this);
    }
    void RaiseDamage(Character::HitEntity* owner, Character::HitEntity* victim, const engine::Vec3& pos,
                     const engine::Vec3& vec, float reduction) {
        if (InflictDamageEvent) InflictDamageEvent(this, owner, victim, pos, vec, reduction);
    }

    engine::Weak<Character::HitEntity> owner_;
};

// The far clip distance of the game camera (the default reach of ranged weapons).
float GameCameraFarClip();

}  // namespace Game::Weapons
