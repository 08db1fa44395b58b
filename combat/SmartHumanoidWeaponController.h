#pragma once
// The weapon owner of a fighting non-player character, the counterpart of the player's weapon
// controller: it takes the template's weapon case from the pool into the character's hands,
// switches between the weapons by kind, turns the behaviour's wish to attack into the attack
// state the animation reads, and books the hits its weapons report, unscaled. The shot or blow
// itself comes from the animation (NPCShootingAssistant, NPCMeleeHitAssistant).
#include "combat/WeaponArchetype.h"
#include "combat/WeaponSet.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/AttackState.h"

#include <vector>

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}
namespace Game::Weapons {
class Weapon;
}

namespace Game::Enemy {

class BaseNPC;
class WeaponForSmartHumanoidNPC;

class SmartHumanoidWeaponController : public engine::Behaviour {
public:
    bool DebugLog = false;
    engine::Weak<engine::AudioSource> WeaponAudio;
    // The weapons in reach (those of the case in use).
    std::vector<engine::Weak<Game::Weapons::Weapon>> Weapons;

    // Takes the body's weapon case from the pool into its hands; with one weapon that one, else
    // a firearm, failing that a melee weapon.
    void Init(BaseNPC* controlledNPC);
    void DeInit();

    // Rebuilt every frame: what the current weapon allows when the behaviour wants to attack.
    Game::Character::AttackState UpdateAttackState(bool attack);
    // Records the victim; the animation performs the attack.
    void Attack(Game::Character::HitEntity* entity);
    // False for a character with fewer than two weapons, or when none of that kind (with
    // ammunition, for firearms) is there.
    bool ActivateWeaponByType(Game::Weapons::WeaponArchetype newWeaponArchetype);
    // True for weapons without ammunition and for firearms with some left.
    bool CheckCurrentWeaponAmmoExist() const;
    void ChangeWeapon(Game::Weapons::Weapon* newWeapon);
    // The recorded attack with the current weapon (the shooting state's beat).
    void AttackWithWeapon();
    // A blow of that animation state with a current melee weapon.
    void MeleeWeaponAttack(int attackState);
    void HideWeapon();
    void ShowWeapon();

    Game::Weapons::Weapon* CurrentWeapon() const { return currentWeapon_.Get(); }
    Game::Weapons::WeaponArchetype CurrentArchetype() const;
    Game::Character::HitEntity* Owner() const { return controllerOwner_.Get(); }
    const Game::Character::AttackState& LastAttackState() const { return attackState_; }

    // The weapon events.
    void PerformAttackEvent(Game::Weapons::Weapon* weapon);
    void InflictDamageEvent(Game::Weapons::Weapon* weapon, Game::Character::HitEntity* owner,
                            Game::Character::HitEntity* victim, const engine::Vec3& hitPos,
                            const engine::Vec3& hitVector, float defenceReduction);
    void RechargeStartedEvent(Game::Weapons::Weapon* weapon);

    // Getting up from a ragdoll: an empty cartridge is full again at once.
    void OnEnable() override;
    void Update() override;

private:
    void TearDownCurrent();

    engine::Weak<Game::Character::HitEntity> controllerOwner_;
    engine::Weak<engine::GameObject> usingWeapons_;
    engine::Weak<WeaponForSmartHumanoidNPC> currentInitedWeapons_;
    engine::Weak<Game::Weapons::Weapon> currentWeapon_;
    Game::Weapons::AttackTargetParameters attackTargetParameters_;
    Game::Character::AttackState attackState_;
};

}  // namespace Game::Enemy
