#include "combat/BaseStatusNPC.h"

#include "combat/BaseNPC.h"
#include "engine/scene/GameObject.h"

namespace Game::Enemy {

void BaseStatusNPC::Awake() {
    HitEntity::Awake();
    BaseNPC = gameObject().GetComponent<Game::Enemy::BaseNPC>();
}

void BaseStatusNPC::OnStatusAlarm(Game::Character::HitEntity* disturber) {
    if (Game::Enemy::BaseNPC* body = BaseNPC.Get()) body->OnAlarm(disturber);
}

}  // namespace Game::Enemy
