#pragma once
// The damage receiver of whoever sits in a driver's seat.
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "player/HitEntity.h"

namespace Game::Enemy {

class DriverStatus : public Game::Character::HitEntity {
public:
    engine::Weak<engine::GameObject> driver;
    bool InArmoredVehicle = false;

    // Binds the seat to the driver's object; an armoured vehicle keeps its driver safe.
    void Init(engine::GameObject* originalDriverGO, bool vulnerable) {
        driver = originalDriverGO;
        Initialization(true);
        InArmoredVehicle = !vulnerable;
    }
};

}  // namespace Game::Enemy
