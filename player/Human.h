#pragma once
// A hit entity with a humanoid body: the animated model driven by the locomotion controller, a
// ragdoll swap to fall and get up or to die, nested knock-down immunities, damage from
// collisions and a knock-down at high speed, swimming and drowning, footsteps and splashes, the
// loot a killed body drops and the per-step attack record. The player is its subclass; NPC
// bodies use it directly.
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Object.h"
#include "player/AttackState.h"
#include "player/HitEntity.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Game::Weapons {
class WeaponController;
enum class WeaponArchetype;
}  // namespace Game::Weapons

namespace Game::Character {

namespace CharacterController {
class AnimationController;
}

// The plain facts of a first contact that collision damage needs, so the rule can be fed
// without a physics engine.
struct CollisionRecord {
    engine::Vec3 relativeVelocity{0.f};
    engine::Vec3 normal{0.f};  // first contact's normal, toward the body
    engine::Vec3 point{0.f};
    int otherLayer = 0;
    HitEntity* vehicleDriver = nullptr;  // the driver of the vehicle hit, if any

    static CollisionRecord From(const engine::Collision& collision);
};

// The knock a body takes from a contact: the relative velocity along the contact's normal, three
// times against a heavy moving body when those count, twice when struck from behind (the body's
// forward along the relative velocity). Signed as the contact gives it.
float CollisionImpact(const CollisionRecord& c, const engine::Vec3& forward, bool bigDynamicCounts);

class Human : public HitEntity {
public:
    static constexpr float OnBackCollisionRelativeForceCouter = 2.f;
    static constexpr float OnBigDynamicCollisionForceCounter = 3.f;
    static constexpr float AlarmShoutRange = 20.f;
    static constexpr float MinVelocityToFall = 22.f;
    static constexpr float CheckSpeedTime = 2.f;
    static constexpr float lowInputMultiplier = 4.f;
    static constexpr float MinPlayerHealthToHealthPack = 50.f;
    static inline int chatacterLayerNumber = -1;
    static inline int bigDynamicLayerNumber = -1;

    engine::Weak<engine::AudioSource> AudioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> footsteps;
    bool IsSwiming = false;
    bool IsDrowning = false;
    std::vector<std::shared_ptr<engine::AudioClip>> SwimSplashes;
    float SwimOffset = -1.6f;
    float SwimLerpMult = 5.f;
    float DamagePerDrow = 10.f;
    // The ragdoll template a knock-down or death swaps the model for; none keeps the model.
    std::string RagdollTemplate;
    // Whether a knocked-down ragdoll can get up again; a body without it takes no collision damage.
    bool CanWakeUp = true;
    float WakeUpDelay = 2.5f;
    float DestroyTime = 0.f;
    int LayerNumber = 12;
    engine::Weak<engine::GameObject> rootModel;
    bool IsTransformer = false;
    float OnCollisionKnockingTreshold = 10.f;
    std::string specificRagdoll;
    bool Remote = false;

    Human();
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Initialization(bool setUpHealth) override;
    void InitializationWithoutHPAndAnimator();
    virtual void Init();
    virtual void DeInit();
    engine::Rigidbody* MainRigidbody();
    void Drowning(float waterHeight, float drowningDamageMult) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vec3& hitPos,
               const engine::Vec3& hitVector, float defenceReduction) override;
    void OnDie(DamageType damageType) override;

    virtual void Footsteps();
    virtual void Swim();
    virtual void OnDieSpecific();
    virtual void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning = false);
    virtual void ReplaceOnRagdoll(bool canWakeUp, const engine::Vec3& forceVector, bool isDrowning);
    virtual void DropPickup();
    // The collision damage rule on a contact's facts; returns the value applied (0: none).
    float CollisionDamage(const CollisionRecord& c);
    virtual void OnCollisionSpecific();
    virtual void VelocityCheck();

    // --- ragdoll ---
    engine::GameObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
    engine::Transform* GetRagdollHips() const;
    void ClearCurrentRagdoll();
    // Copies the pose of `source` onto `target`, matching same-named children.
    static void CopyTransformRecurse(const engine::Transform& source, engine::Transform& target, int layer);
    // The ragdoll's pose back onto the model and the body back in play (a get-up).
    virtual void WakeUpFromRagdoll();

    // --- immunities (nested) ---
    bool RDCollInvul() const { return rdCollInvulCount > 0; }
    void SetRDCollInvul(bool v) { Count(rdCollInvulCount, v); }
    bool RDExpInvul() const { return rdExpInvulCount > 0; }
    void SetRDExpInvul(bool v) { Count(rdExpInvulCount, v); }
    bool RDFullInvul() const { return RDCollInvul() && RDExpInvul(); }
    void SetRDFullInvul(bool v) {
        SetRDCollInvul(v);
        SetRDExpInvul(v);
    }

    // --- bones ---
    engine::Transform* GetHips();
    engine::Transform* GetMetarig();

    // --- weapons (forwarded to the weapon owner; a body without one is unarmed) ---
    Weapons::WeaponController* GetWeaponController() const { return weaponController.Get(); }
    virtual void Aim(bool status);
    virtual void Attack();
    void Attack(HitEntity* entity);
    void Attack(const engine::Vec3& direction);
    Weapons::WeaponArchetype GetWeaponType() const;
    RangedWeaponType GetRangedWeaponType() const;
    bool ChangeTypeOfWeapon(Weapons::WeaponArchetype archetype);
    bool CheckWeaponAmmoExist() const;
    void CheckReloadOnWakeUp();
    AttackState& UpdateAttackState(bool attack);
    AttackState& CurrentAttackState() { return attackState; }

    CharacterController::AnimationController* Controller() const { return animController.Get(); }
    virtual bool IsPlayerBody() const { return false; }

    // Summary figures.
    int RagdollCount() const { return ragdollCount; }

protected:
    static void Count(int& counter, bool up) {
        if (up)
            ++counter;
        else if (counter > 0)
            --counter;
    }
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool oneShot);

    engine::Weak<engine::GameObject> currentRagdoll;
    double DestroyRagdollTime = 0;
    engine::Weak<CharacterController::AnimationController> animController;
    engine::Weak<Weapons::WeaponController> weaponController;
    int rdCollInvulCount = 0, rdExpInvulCount = 0;
    float timeToClipEnd = 0;
    size_t footstepIndex = 0, SplashIndex = 0;
    std::optional<SlowUpdateProc> slowUpdateProc;
    engine::Vec3 lastPosition{0.f};
    float checkSpeedTimer = CheckSpeedTime;
    engine::Rigidbody* mainRigidbody = nullptr;
    engine::Weak<engine::GameObject> metarig, hips;
    AttackState attackState;
    int ragdollCount = 0;
    bool ragdollFinal = false;
};

}  // namespace Game::Character
