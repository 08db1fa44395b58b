#pragma once
// The process-wide registry of everything that fights: the living entities, the players, the
// killed ones and the ragdolls that may still get up. A plain object made on first use and kept
// for the rest of the process; entries whose objects were destroyed stay and every query skips
// them.
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"
#include "player/Multicast.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Game::Enemy {
class BaseStatusNPC;
class RagdollStatus;
}

namespace Game::Character::Extras {

class EntityManager {
public:
    // Never none.
    static EntityManager* Instance();

    // Raised with the killed entity when the player killed it.
    Game::Character::Multicast<HitEntity*> PlayerKillEvent;

    // Adds to the living entities and removes from the killed ones.
    void Register(HitEntity* enemy);
    void RegisterPlayer(HitEntity* player);
    // The ragdolls in use that may still get up.
    void RegisterLivingRagdoll(Game::Enemy::RagdollStatus* ragdoll);
    void UnregisterRagdoll(Game::Enemy::RagdollStatus* ragdoll);
    const std::vector<engine::Weak<Game::Enemy::RagdollStatus>>& LivingRagdolls() const { return livingRagdolls_; }
    // The first registered player that is a humanoid body played here (not remote), or none.
    HitEntity* Player() const;
    // A kill by the player (the body PlayerInteractionsManager names, else the registered player)
    // pays the entity's kill experience unless its faction is friendly with the player's, and is
    // announced either way; the entity moves from the living to the killed entities in every case.
    void OnDeath(HitEntity* enemy);
    bool EntityWasKilled(const HitEntity* entity) const;
    // The living entity nearest to `pos`, strictly within `radius`, whose object's tag is not
    // `ignoreTag`; ties keep the one registered first.
    HitEntity* Find(const engine::Vec3& pos, float radius, const std::string& ignoreTag) const;

    static constexpr double AlarmInterval = 2.0;
    // Alarms the characters around a point by the disturber, at most once per 2 s of game time
    // for one disturber: cowards and police always, the others when friendly with the victim.
    void OverallAlarm(HitEntity* disturber, HitEntity* victim, const engine::Vec3& position, float range);
    // The active non-player characters (not of the player's faction) within the radius; with
    // `onPlayerSignlineOnly` only those the player can see (nothing solid between the shooting
    // points). Without a player nobody's view is checked.
    std::vector<Game::Enemy::BaseStatusNPC*> FindAllClosestNPCs(const engine::Vec3& aroundPosition,
                                                                float radius,
                                                                bool onPlayerSignlineOnly) const;
    // Every active character and vehicle within the radius goes back to the pool, and the
    // ragdolls lying there end.
    void ReturnToPoolAllEnemiesAroundPoint(const engine::Vec3& point, float radius);
    static constexpr double RagdollEndDelay = 0.2;
    // 0.2 s of game time later the characters lying as ragdolls within the radius (at most
    // `radius` away) go back to the pool with their ragdolls, without a death; the others lie on,
    // and so does the player.
    void ReturnAllLivingRagdollsAroundPoint(const engine::Vec3& point, float radius);

private:
    std::vector<engine::Weak<HitEntity>> enemies_;
    std::vector<engine::Weak<HitEntity>> players_;
    std::vector<engine::Weak<HitEntity>> killedEntities_;
    std::vector<engine::Weak<Game::Enemy::RagdollStatus>> livingRagdolls_;
    std::map<const HitEntity*, double> overallCallers_;
};

}  // namespace Game::Character::Extras
