/*
 * Forms the contract between the code that reports an event and the sink that passes it on.
 * Reporters hold an IEvent and call the method for what happened; the hub's GameEvent implements
 * them and forwards to quests and achievements. Types that appear only as pointers or references
 * are forward-declared, so including this header does not pull in characters, vehicles or items.
 */
#pragma once
// The twelve game events through which gameplay reports to quests and achievements.
#include "engine/math/Types.h"
#include "missions/QwestPickupType.h"
#include "missions/SuicideAchievmentDethType.h"

#include <string>

namespace Game::Character {
class HitEntity;
}
namespace Game::Factions {
enum class Faction;
}
namespace Game::Vehicle {
class DrivableVehicle;
}
namespace Game::Items {
class GameItem;
}

namespace Game::GlobalComponent::Qwest {

class BaseTask;

class IEvent {
public:
    // Virtual because the hub owns its sink through a unique_ptr to this base and deletes it that
    // way.
    virtual ~IEvent() = default;
    virtual void PlayerDeadEvent(SuicideAchievmentDethType i) = 0;
    virtual void NpcKilledEvent(const engine::Vec3& position, Game::Factions::Faction npcFaction,
                                Game::Character::HitEntity* victim, Game::Character::HitEntity* killer) = 0;
    virtual void PickedQwestItemEvent(const engine::Vec3& position, QwestPickupType pickupType,
                                      BaseTask* relatedTask) = 0;
    virtual void PointReachedEvent(const engine::Vec3& position, BaseTask* task) = 0;
    virtual void PointReachedByVehicleEvent(const engine::Vec3& position, BaseTask* task,
                                            Game::Vehicle::DrivableVehicle* vehicle) = 0;
    virtual void GetIntoVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) = 0;
    virtual void GetOutVehicleEvent(Game::Vehicle::DrivableVehicle* vehicle) = 0;
    virtual void PickUpCollectionEvent(const std::string& CollectionName) = 0;
    virtual void GetLevelEvent(int level) = 0;
    virtual void GetShopEvent() = 0;
    virtual void VehicleDrawingEvent(Game::Vehicle::DrivableVehicle* vehicle) = 0;
    // Pure like the rest, so a new event must be implemented by each concrete sink before it
    // compiles.
    virtual void BuyItemEvent(Game::Items::GameItem* item) = 0;
};

}  // namespace Game::GlobalComponent::Qwest
