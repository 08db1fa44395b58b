#include "combat/BaseStatusNPC.h"

#include "combat/BaseNPC.h"
#include "combat/EntityManager.h"
#include "core/PoolManager.h"
#include "engine/scene/GameObject.h"

namespace Game::Enemy {

void BaseStatusNPC::Awake() {
    HitEntity::Awake();
    BaseNPC = gameObject().GetComponent<Game::Enemy::BaseNPC>();
}

void BaseStatusNPC::Init() { Initialization(true); }

void BaseStatusNPC::OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner,
                          float damage, const engine::Vec3& hitPos, const engine::Vec3& hitVector,
                          float defenceReduction) {
    if (owner)
        Game::Character::Extras::EntityManager::Instance()->OverallAlarm(owner, this, transform().Position(),
                                                                         AlarmShoutRange);
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnDie(Game::Character::DamageType damageType) {
    if (Dead) return;
    HitEntity::OnDie(damageType);
    if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&gameObject());
}

void BaseStatusNPC::OnStatusAlarm(Game::Character::HitEntity* disturber) {
    if (Game::Enemy::BaseNPC* body = BaseNPC.Get()) body->OnAlarm(disturber);
}

}  // namespace Game::Enemy
