#pragma once
// The status of a humanoid character: a hit by the player is a crime against the victim; a
// knock-down swaps the model for a ragdoll that gets up again where it comes to rest, and a
// killed character leaves a ragdoll posed from its model before its body goes back to the pool.
// Its water sensor drowns it.
#include "combat/BaseStatusNPC.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Game::Character {
class CharacterWaterSensor;
}

namespace Game::Enemy {

class RagdollWakeUper;

class HumanoidStatusNPC : public BaseStatusNPC {
public:
    static constexpr float DeductedHpForDrowning = 12.f;
    static constexpr float VelocityTreshold = 30.f;
    static constexpr float VelocityReduction = 5.f;
    static constexpr const char* HipsPath = "metarig/mixamorig:Hips";

    engine::Weak<Game::Character::CharacterWaterSensor> WaterSensor;
    bool Ragdollable = true;
    // The ragdoll template the model is swapped for (pooled by its name).
    std::string Ragdoll;
    // Seconds a dead character's ragdoll lies before it goes back (0: it stays).
    float RagdollDestroyTime = 10.f;
    float LastWaterHeight = 0.f;

    void Awake() override;
    void Init() override;
    void DeInit() override;
    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    void OnDie(Game::Character::DamageType damageType) override;
    void OnCollisionSpecific() override;
    // The water sensor's call: in water, and hurt by 12 times the counter.
    void Drowning(float waterHight, float drowningDamageCounter) override;

    // The character's place taken by a ragdoll from the pool, posed bone by bone from the model,
    // thrown along the last hit; one that may wake up gets up again by itself. None without a
    // template or with a ragdoll already in place.
    engine::GameObject* ReplaceOnRagdoll(bool canWakeUp, Game::Character::DamageType damageType);
    // The same, then `forceVector` as an impulse on the ragdoll's hips.
    engine::GameObject* ReplaceOnRagdoll(bool canWakeUp, const engine::Vec3& forceVector,
                                         Game::Character::DamageType damageType);
    // For a character about to take a blow of known effect: it may get up when `health` > 0.
    engine::GameObject* ReplaceOnRagdoll(float health);

    engine::Transform* GetRagdollHips() const;
    engine::GameObject* CurrentRagdoll() const { return currentRagdoll_.Get(); }
    RagdollWakeUper* CurrentWakeUper() const { return currentWakeUper_.Get(); }
    const engine::Vec3& RagdollStartVelocity() const { return ragdollStartVelocity_; }
    // The template of the last ragdoll taken.
    const std::string& DummyRagdoll() const { return dummyragdol_; }

private:
    engine::GameObject* Replace(bool canWakeUp, bool withEffect, Game::Character::DamageType damageType);

    engine::Weak<engine::GameObject> currentRagdoll_;
    engine::Weak<RagdollWakeUper> currentWakeUper_;
    engine::Vec3 ragdollStartVelocity_{0.f};
    std::string dummyragdol_;
};

}  // namespace Game::Enemy
