#pragma once
// The firearm: a hitscan weapon with a cartridge and a reserve, a timed reload, scatter, shotgun
// pellets, a tracer and a shot alarm that draws nearby characters.
#include "combat/AttackStates.h"
#include "combat/Weapon.h"
#include "engine/scene/Routine.h"

namespace engine {
class Transform;
}
namespace Game::Character {
struct CastResult;
}

namespace Game::Weapons {

class JointAmmoContainer;

class RangedWeapon : public Weapon {
public:
    using RangedAttackState = Character::CharacterController::RangedAttackState;

    Character::CharacterController::RangedWeaponType RangedWeaponType =
        Character::CharacterController::RangedWeaponType::Pistol;
    bool BigGun = false;
    ShotSFXType ShotSfx = ShotSFXType::Gun;
    // When set, each shot plays the trace effect.
    engine::Weak<engine::GameObject> Tracer;
    std::shared_ptr<engine::AudioClip> RechargeSound;
    int ShotgunBulletsCount = 8;
    float RechargeDelay = 1.f;
    float ScatterAngle = 0.f;
    float FireKickPower = 0.f;
    bool IsFiniteAmmo = true;
    float ShootAlarmRange = 10.f;
    engine::Weak<engine::GameObject> Muzzle;
    bool IgnoreMuzzleDirection = false;
    bool IsRecharging = false;
    engine::Weak<JointAmmoContainer> AmmoContainer;
    float RangedFireDistanceNPC = 15.f;
    int AmmoCartridgeCapacity = 1;
    int AmmoOutOfCartridgeCount = 0;
    int ammoInCartridgeCount = 0;
    float EnergyCost = 0.f;
    engine::Vec3 LastHitDirectionVector{0.f};
    engine::Vec3 LastHitPosition{0.f};
    double LastGetStateTime = 0;
    double rechargeStartTime = 0;
    bool scatterCalculateFromMuzzle = false;
    float maxScatterRadius = 0.f;
    AttackEvent AmmoChangedEvent, RechargeStartedEvent, RechargeSuccessfullEvent, AfterAttackEvent;

    static constexpr double TimeToDisableBigGunModel = 1.0;
    // A character's look for a friend in its line of fire, which its fighting behaviour asks for
    // every frame, is renewed at this period (game seconds); a shot always looks at once. The
    // player's aim is looked along every time.
    static constexpr double FriendlyLookPeriod = 0.1;
    static constexpr const char* MuzzleName = "Muzzle";

    void Start() override;
    void Update() override;
    void Init() override;
    void DeInit() override;

    virtual int AmmoInCartridgeCount() const;
    virtual void SetAmmoInCartridgeCount(int count) { ammoInCartridgeCount = count; }
    virtual int AmmoCount() const;
    virtual std::string AmmoCountText() const;
    virtual RangedAttackState GetRangedAttackState();
    virtual void ChangeAmmo(int amount);
    bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
    int Reserve() const;

    void Attack(Character::HitEntity* owner) override;
    void Attack(Character::HitEntity* owner, const engine::Vec3& direction) override;
    void Attack(Character::HitEntity* owner, Character::HitEntity* victim) override;

    engine::Vec3 ScatterVector() { return GetScatterVector(); }
    void RechargeCall();
    float GetRechargeStatus() const;
    // Ends a reload at once.
    void RechargeFinish();
    void PlayRechargeSound(engine::AudioSource* audioSource) const { PlaySound(audioSource, RechargeSound); }
    void SetScatterCalculateFromMuzzle() { scatterCalculateFromMuzzle = true; }

    // Where shots start: the muzzle, else the weapon.
    engine::Vec3 MuzzlePosition() const;
    engine::Transform& MuzzleTransform() const;

    // What one cast of a shot found.
    struct ShotResult {
        bool hit = false;
        engine::Vec3 point{0.f};
        float length = 0.f;
        Character::HitEntity* entity = nullptr;  // the living hit entity of the first hit
        bool enemy = false;                      // that entity is not friendly to the owner
    };
    // Layers a shot meets.
    static uint32_t ShootMask();
    // The nearest hit along the ray, the owner's own colliders skipped.
    static ShotResult CastShot(const Character::HitEntity* owner, const engine::Vec3& origin,
                               const engine::Vec3& direction, float maxDistance, uint32_t mask);

protected:
    // Stamps the attack, spends one unit and raises the attack event; false when the weapon may
    // not shoot now.
    bool PrepareAttack();
    engine::Vec3 GetScatterVector();
    void CheckRecharge();
    void Discharge();
    void OnShootAlarm(Character::HitEntity* owner, Character::HitEntity* victim);
    void MakeShootTrace(const engine::Vec3& direction, float rayLength);
    // One pellet along a world direction from the muzzle: damage event on an enemy, hit sound,
    // trace, the last-hit record, the after-attack event and the alarm.
    void FirePellet(Character::HitEntity* owner, const engine::Vec3& origin, const engine::Vec3& direction);
    void ReportPellet(Character::HitEntity* owner, const ShotResult& r, const engine::Vec3& direction);
    static ShotResult FromCast(const Character::CastResult& cast);
    bool IsPlayerOwned() const { return IsPlayer(WeaponOwner()); }
    // A friendly character first on the aim ray (character layer only, the owner skipped); for a
    // character's weapon the last look's answer within the look period, except while it shoots.
    bool AimsAtFriendly();
    // The player's aim: the ray from the game camera through the crosshair; false without a camera.
    static bool CrosshairRay(engine::Vec3& origin, engine::Vec3& direction);

private:
    engine::Routine RechargeRoutine();
    engine::RoutineId recharge_;
    // The last look along a character's aim: whose, when, and whether a friend stood there.
    const Character::HitEntity* lookOwner_ = nullptr;
    double lookTime_ = 0;
    bool friendAhead_ = false;
    bool shooting_ = false;  // PrepareAttack's look, which takes no earlier answer
};

}  // namespace Game::Weapons
