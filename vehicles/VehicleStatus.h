#pragma once
// A vehicle's hit entity: its health, and who drives it.
#include "player/HitEntity.h"

namespace Game::Vehicle {

class VehicleStatus : public Game::Character::HitEntity {
public:
    bool IsArmored = false;

    // The entity of the vehicle's driver, or none.
    Game::Character::HitEntity* GetVehicleDriver() const;
};

}  // namespace Game::Vehicle
