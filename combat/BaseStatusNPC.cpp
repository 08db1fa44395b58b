/*
 * Turns hits, knocks and fast movement into alarms, damage, falls and drops for a pooled
 * character. Collisions go through CollisionKnock into OnHit, which raises the alarm before the
 * base class handles the damage; a timed speed check reaches the same fall hook without any
 * damage. Death drops the pickup first and only then gives the body back to the pool.
 */
#include "combat/BaseStatusNPC.h"

#include "combat/BaseNPC.h"
#include "combat/EntityManager.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"
#include "missions/GameManager.h"
#include "missions/PickUpManager.h"
#include "player/Human.h"
#include "player/Player.h"
#include "vehicles/Transformer.h"

#include <cmath>
#include <exception>

namespace Game::Enemy {

using Game::Character::CollisionRecord;
using Game::Character::DamageType;
using Game::Character::HitEntity;

void BaseStatusNPC::Awake() {
    HitEntity::Awake();
    BaseNPC = gameObject().GetComponent<Game::Enemy::BaseNPC>();
    slowUpdateProc_.emplace([this] { SpeedCheck(); }, 1.f);
    isTransformer_ = gameObject().GetComponent<::Transformer>() != nullptr;
}

void BaseStatusNPC::OnEnable() {
    // A pooled body can reappear elsewhere; starting from the present position keeps that jump
    // from being measured as speed, and the grace time starts over.
    checkSpeedTimer_ = CheckSpeedTime;
    lastPosition_ = transform().Position();
}

void BaseStatusNPC::FixedUpdate() {
    if (slowUpdateProc_) slowUpdateProc_->ProceedOnFixedUpdate();
}

void BaseStatusNPC::Init() { Initialization(true); }

void BaseStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vec3& hitPos,
                          const engine::Vec3& hitVector, float defenceReduction) {
    if (owner)
        Game::Character::Extras::EntityManager::Instance()->OverallAlarm(owner, this, transform().Position(),
                                                                         AlarmShoutRange);
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnDie(DamageType damageType) {
    // Another death call on a dead body would drop a second pickup and return the body to the pool
    // again.
    if (Dead) return;
    HitEntity::OnDie(damageType);
    DropPickup();
    if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&gameObject());
}

void BaseStatusNPC::OnStatusAlarm(HitEntity* disturber) {
    if (Game::Enemy::BaseNPC* body = BaseNPC.Get()) body->OnAlarm(disturber);
}

void BaseStatusNPC::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    CollisionKnock(CollisionRecord::From(collision));
}

// The returned knock keeps its sign: an impact of -12 passes the threshold of 10, hurts for 12 and
// returns -12, while 9 changes nothing and returns 0.
float BaseStatusNPC::CollisionKnock(const CollisionRecord& c) {
    if (Dead) return 0.f;
    const float impact = Game::Character::CollisionImpact(c, transform().Forward(), true);
    if (std::fabs(impact) < OnCollisionKnockingTreshold) return 0.f;
    // The knock's size hurts either way round: a value signed the other way must not heal.
    OnHit(DamageType::Collision, c.vehicleDriver, std::fabs(impact), c.point, engine::math::Normalized(c.normal), 0.f);
    // The hit may have killed the character, and a dead one must not be knocked down.
    if (!Dead) OnCollisionSpecific();
    return impact;
}

void BaseStatusNPC::SpeedCheck() {
    const engine::Vec3 pos = transform().Position();
    const float elapsed = slowUpdateProc_ ? slowUpdateProc_->DeltaTime() : 1.f;
    // Height is left out, so a straight fall does not count; 9 units across the ground in 1 s
    // gives 9, above the limit of 8.
    const float speed = elapsed > 0.f ? std::hypot(pos.x - lastPosition_.x, pos.z - lastPosition_.z) / elapsed : 0.f;
    lastPosition_ = pos;
    // The position is already updated above, so the first check after the grace time measures only
    // its own interval.
    if (checkSpeedTimer_ > 0.f) {
        checkSpeedTimer_ -= elapsed;
        return;
    }
    if (!Dead && speed > MinVelocityToFall) OnCollisionSpecific();
}

void BaseStatusNPC::DropPickup() {
    if (!Game::PickUps::PickUpManager::InstanceExists()) return;
    Game::PickUps::PickUpManager* pickups = Game::PickUps::PickUpManager::Instance();
    const engine::Vec3 at = transform().Position() + transform().Right();
    const Game::Character::Player* player = Game::Character::Player::Current();
    const Game::Managers::GameManager* game = Game::Managers::GameManager::Instance();
    const bool transformersGame = game && game->IsTransformersGame;
    try {
        // The order decides the drop: with a maximum health of 100, a player at 25 or less gets a
        // health pack even in a transformers game.
        if (player && player->Health.Current <= MinPlayerHealthProcentForHealthPack * player->Health.Max)
            pickups->GenerateHealthPackOnPoint(at, Game::PickUps::PickUpManager::HealthPackType::Random);
        else if (isTransformer_ && transformersGame)
            pickups->GenerateEnergyOnPoint(at);
        else if (!transformersGame)
            pickups->GenerateMoneyOnPoint(at);
    } catch (const std::exception& e) {
        // A scene without pickup templates drops nothing.
        engine::Log::Warning("{}", e.what());
    }
}

}  // namespace Game::Enemy
