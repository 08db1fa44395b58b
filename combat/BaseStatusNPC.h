#pragma once
// The damageable status of a non-player character: its health and faction, beside its body.
#include "engine/scene/Object.h"
#include "player/HitEntity.h"

namespace Game::Enemy {

class BaseNPC;

class BaseStatusNPC : public Game::Character::HitEntity {
public:
    // The body on the same object, found when the object is created.
    engine::Weak<Game::Enemy::BaseNPC> BaseNPC;

    void Awake() override;
    // Passes an alarm on to the body.
    virtual void OnStatusAlarm(Game::Character::HitEntity* disturber);
};

}  // namespace Game::Enemy
