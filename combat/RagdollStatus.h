#pragma once
// The health of a ragdoll that may get up: it takes the character's health, defence and faction
// when the character falls, takes the hits its bones pass on while the character lies, and kills
// the character when it runs out.
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "player/HitEntity.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Game::Character {
class CharacterWaterSensor;
}

namespace Game::Enemy {

class RagdollDamageReciever;
class RagdollWakeUper;

class RagdollStatus : public Game::Character::HitEntity {
public:
    static constexpr float CanNotWakeUpSpeedPlayer = 0.3f;
    static constexpr float CanNotWakeUpSpeedNpc = 0.1f;
    static constexpr float HeadDamageMultiplier = 5.f;
    static constexpr float DefaultDamageMultiplier = 1.f;
    static constexpr const char* HeadName = "mixamorig:Head";
    static constexpr const char* ChestName = "mixamorig:Spine1";
    static constexpr float ToSpecificBodyForceCounter = 1.5f;
    // The bones that take hits, in this order.
    static const std::vector<std::string>& SourcedBonesNames();

    // Hung on the chest bone while the ragdoll is in use; none hangs nothing.
    engine::Weak<engine::GameObject> BoneSource;
    engine::Weak<Game::Character::CharacterWaterSensor> WaterSensor;

    void Awake() override;
    void Init(float maxHp, float currentHp, const Game::Character::Defence& newDefence, engine::GameObject* rootObject,
              Game::Factions::Faction newFaction);
    // From 2 s on, once a second: all bones at rest start the get-up, else the pinned player's
    // struggle.
    void CheckWakeUpAbility();
    void ApplyForce(engine::Rigidbody* appliedBodyPart, const engine::Vec3& force);
    void DeInit();

    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    void OnDie(Game::Character::DamageType damageType) override;
    void Drowning(float waterDepth, float drowningDamageCounter) override;

    float CanNotWakeUpSpeed() const { return canNotWakeUpSpeed_; }
    const std::vector<engine::Weak<RagdollDamageReciever>>& DamageRecievers() const { return damageRecievers_; }
    RagdollWakeUper* WakeUper() const { return wakeUper_.Get(); }
    engine::GameObject* MainRootObject() const { return mainRootObject_.Get(); }

private:
    engine::Routine WakeUpCheck();

    engine::Weak<RagdollWakeUper> wakeUper_;
    std::vector<engine::Weak<RagdollDamageReciever>> damageRecievers_;
    float canNotWakeUpSpeed_ = CanNotWakeUpSpeedNpc;
    engine::Weak<engine::GameObject> mainRootObject_;
    std::vector<engine::Weak<engine::Rigidbody>> rigidbodies_;
    engine::RoutineId wakeUpCheck_;
};

}  // namespace Game::Enemy
