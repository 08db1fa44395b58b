#pragma once
// The damageable status of a non-player character: its health and faction, beside its body.
#include "core/IInitable.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"

namespace Game::Enemy {

class BaseNPC;

class BaseStatusNPC : public Game::Character::HitEntity, public IInitable {
public:
    // The body on the same object, found when the object is created.
    engine::Weak<Game::Enemy::BaseNPC> BaseNPC;

    static constexpr float AlarmShoutRange = 20.f;

    void Awake() override;
    // Taken from the pool: full health, registered with the entity registry.
    void Init() override;
    void DeInit() override {}
    // A hit by someone alarms the characters around, naming the attacker.
    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    // The death handling of a hit entity, then the body goes back to the pool.
    void OnDie(Game::Character::DamageType damageType) override;
    // Passes an alarm on to the body.
    virtual void OnStatusAlarm(Game::Character::HitEntity* disturber);
};

}  // namespace Game::Enemy
