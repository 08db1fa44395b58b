#pragma once
// The point through which other subsystems reach the current player: its body, whether it sits
// in a vehicle, and the player side of entering and leaving vehicles (the nearest vehicle
// offered every 0.1 s, the walk to the door, the hand-over to the vehicle and back).
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {

class HitEntity;

class PlayerInteractionsManager : public engine::Behaviour {
public:
    static constexpr float DropFromSpeedCar = 15.f;
    static constexpr float distanceForDisableGetIn = 6.f;
    static constexpr float waitingTimeForVehicleButtons = 5.f;
    static constexpr float JumpOutFromCarAnimationLenght = 1.05f;
    static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f;
    static constexpr int GetInMotorcycleAnimationLength = 2;

    // The current vehicle: the one offered by the get-in button, then the one the player sits in.
    engine::Weak<Game::Vehicle::DrivableVehicle> LastDrivableVehicle;
    float MovePlayerToVehicleSpeed = 10.f;
    float RotatePlayerToVehicleSpeed = 1.f;
    bool MovePlayerToVehicle = false;

    // The registered manager; none while the scene has none.
    static PlayerInteractionsManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    bool inVehicle() const { return inVehicle_; }
    // The player's body (the object tagged "Player") and its hit entity.
    engine::GameObject* PlayerObject();
    HitEntity* PlayerEntity();
    // The vehicle the player sits in, or none.
    Game::Vehicle::DrivableVehicle* CurrentVehicle() const;
    // Whether this vehicle is the one the player sits in.
    static bool IsPlayersVehicle(const Game::Vehicle::DrivableVehicle* vehicle);
    // Whether an entity is the player (its body or its seat).
    static bool IsPlayer(const HitEntity* entity);
    // The player model is a transforming robot (no such model yet).
    static bool PlayerIsTransformer() { return false; }

protected:
    bool inVehicle_ = false;
    engine::Weak<engine::GameObject> playerObject_;
};

}  // namespace Game::Character
