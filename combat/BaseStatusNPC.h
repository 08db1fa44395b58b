#pragma once
// The damageable status of a non-player character: its health and faction, beside its body. A
// hit alarms the characters around; a hard knock or being carried off fast knocks it down; on
// death it drops a pickup and sends the body back to the pool.
#include "core/IInitable.h"
#include "core/SlowUpdateProc.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"

#include <memory>
#include <optional>

namespace engine {
struct Collision;
}

namespace Game::Character {
struct CollisionRecord;
}

namespace Game::Enemy {

class BaseNPC;

class BaseStatusNPC : public Game::Character::HitEntity, public IInitable {
public:
    // The body on the same object, found when the object is created.
    engine::Weak<Game::Enemy::BaseNPC> BaseNPC;

    static constexpr float AlarmShoutRange = 20.f;
    static constexpr float OnCollisionKnockingTreshold = 10.f;
    static constexpr float MinVelocityToFall = 8.f;
    static constexpr float CheckSpeedTime = 2.f;
    static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Taken from the pool: full health, registered with the entity registry.
    void Init() override;
    void DeInit() override {}
    // A hit by someone alarms the characters around, naming the attacker.
    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    // The death handling of a hit entity, the pickup, then the body goes back to the pool.
    void OnDie(Game::Character::DamageType damageType) override;
    // Passes an alarm on to the body.
    virtual void OnStatusAlarm(Game::Character::HitEntity* disturber);

    // The knock-down rule on a contact's facts: a knock of 10 or more hurts by its size (its
    // striker the driver of the vehicle that struck) and knocks the character down. Returns the
    // knock (0 below the threshold).
    float CollisionKnock(const Game::Character::CollisionRecord& c);
    // What a knock-down does to this kind of character (a humanoid falls as a ragdoll).
    virtual void OnCollisionSpecific() {}
    // Money, or a health pack when the player is low; in a transformers game only transformers
    // drop (energy).
    virtual void DropPickup();
    bool IsTransformer() const { return isTransformer_; }

    // Every second: carried off faster than 8 units a second across the ground (outside the
    // first 2 s after being switched on) knocks the character down.
    void SpeedCheck();

protected:
    bool isTransformer_ = false;

private:
    std::optional<SlowUpdateProc> slowUpdateProc_;
    engine::Vec3 lastPosition_{0.f};
    float checkSpeedTimer_ = CheckSpeedTime;
};

}  // namespace Game::Enemy
