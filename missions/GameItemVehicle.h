#pragma once
// A vehicle item: the drivable vehicle template the garage keeps for the player.
#include "engine/scene/Object.h"
#include "missions/GameItem.h"

namespace engine {
class GameObject;
}

namespace Game::Items {

class GameItemVehicle : public GameItem {
public:
    GameItemVehicle() { Type = ItemsTypes::Vehicle; }
    engine::Weak<engine::GameObject> VehiclePrefab;

    // The best top speed and acceleration among the catalogue's vehicles (the shop's bars).
    static inline float maxSpeed = 0.f;
    static inline float maxAcceleration = 0.f;

    void Init() override;
    // Same vehicle template.
    bool SameParametrWithOther(const GameItemVehicle& other) const {
        return VehiclePrefab.Get() == other.VehiclePrefab.Get();
    }
};

}  // namespace Game::Items
