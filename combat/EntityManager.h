#pragma once
// The process-wide registry of everything that fights: the living entities, the players and the
// killed ones. A plain object made on first use and kept for the rest of the process; entries
// whose objects were destroyed stay and every query skips them.
#include "engine/math/Types.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"
#include "player/Multicast.h"

#include <string>
#include <vector>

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
    // The first registered player that is still there, or none.
    HitEntity* Player() const;
    // A kill by the player pays the entity's kill experience unless its faction is friendly with
    // the player's, and is announced either way; the entity moves from the living to the killed
    // entities in every case.
    void OnDeath(HitEntity* enemy);
    bool EntityWasKilled(const HitEntity* entity) const;
    // The living entity nearest to `pos`, strictly within `radius`, whose object's tag is not
    // `ignoreTag`; ties keep the one registered first.
    HitEntity* Find(const engine::Vec3& pos, float radius, const std::string& ignoreTag) const;

private:
    std::vector<engine::Weak<HitEntity>> enemies_;
    std::vector<engine::Weak<HitEntity>> players_;
    std::vector<engine::Weak<HitEntity>> killedEntities_;
};

}  // namespace Game::Character::Extras
