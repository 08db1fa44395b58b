#pragma once
// The point through which other subsystems reach the current player: its body, whether it sits
// in a vehicle, and the player side of entering and leaving vehicles (the nearest vehicle
// offered every 0.1 s, the approach to the seat, the hand-over to the vehicle and back, and the
// way out when the player dies at the wheel).
//
// Controls: the "Action" button gets in when a vehicle is offered and out while driving.
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {

class HitEntity;
class Player;

class PlayerInteractionsManager : public engine::Behaviour {
public:
    static constexpr float DropFromSpeedCar = 15.f;
    static constexpr float distanceForDisableGetIn = 6.f;
    static constexpr float waitingTimeForVehicleButtons = 5.f;
    static constexpr float JumpOutFromCarAnimationLenght = 1.05f;
    static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f;
    static constexpr int GetInMotorcycleAnimationLength = 2;
    static constexpr const char* kActionButton = "Action";

    // The current vehicle: the one offered by the get-in button, then the one the player sits in.
    engine::Weak<Game::Vehicle::DrivableVehicle> LastDrivableVehicle;
    float MovePlayerToVehicleSpeed = 10.f;
    float RotatePlayerToVehicleSpeed = 1.f;
    bool MovePlayerToVehicle = false;
    // Whether entering and leaving are possible now (cut-scenes and menus switch it off).
    bool InteractionsAllowed = true;
    // The HUD's buttons, found under the HUD root at start when not set: the get-in button follows
    // the vehicle offer; the metro and props buttons are shown by the proximity sensor, the metro
    // and the ride-on props.
    engine::Weak<engine::GameObject> GetInVehicleButton;
    engine::Weak<engine::GameObject> GetInMetroButton;
    engine::Weak<engine::GameObject> GetInPropsButton;
    static constexpr const char* kHudButtonsPath = "Game/Controls/Character/OnGroundControls/";

    // The registered manager; none while the scene has none.
    static PlayerInteractionsManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

    bool inVehicle() const { return inVehicle_; }
    // The vehicle the player sits in, or none.
    Game::Vehicle::DrivableVehicle* CurrentVehicle() const;
    // The player's body (the object tagged "Player") and its hit entity.
    engine::GameObject* PlayerObject();
    HitEntity* PlayerEntity();
    Player* PlayerBody();
    // Whether this vehicle is the one the player sits in.
    static bool IsPlayersVehicle(const Game::Vehicle::DrivableVehicle* vehicle);
    // Whether an entity is the player (its body or its seat).
    static bool IsPlayer(const HitEntity* entity);
    // The player model is a transforming robot (no such model yet).
    static bool PlayerIsTransformer() { return false; }

    // --- vehicles ---
    // A candidate from the player's proximity sensor, every physics step while it overlaps one.
    void NewNearestVehicle(Game::Vehicle::DrivableVehicle* vehicle);
    void ClearNearestVehicle() { nearestVehicles.clear(); }
    const std::vector<engine::Weak<Game::Vehicle::DrivableVehicle>>& NearestVehicles() const { return nearestVehicles; }
    // The 0.1 s choice of the vehicle to offer.
    void ChooseCandidate();
    bool IsAbleToInteractWithVehicle();
    // The get-in action: by the vehicle's kind, the approach and the hand-over.
    void GetIntoVehicle();
    void InteractionWithVehicle();
    bool IsPossibleGetOut();
    // The get-out action; `isRaggdol` when the rider falls off.
    void GetOutFromVehicle(bool isRaggdol);
    void DieInCar();
    // Requested button states (the buttons themselves are the HUD's).
    bool GetInOffered() const { return currentStateForGetInButton; }
    bool GetOutOffered() const { return getOutShown; }
    void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);
    void ResetGetInOutButtons();

protected:
    engine::Routine DeferredButtons(bool vehicleIn, bool vehicleOut);
    void FindHudButtons();
    void ShowGetInButton(bool shown);
    void FinalApproach();

    static constexpr float kMaxDoorWait = 2.f;
    bool inVehicle_ = false;
    bool waitingAtDoor_ = false;
    float doorWait_ = 0.f;
    bool outFromCar = false;
    bool forceEnter = false;
    bool currentStateForGetInButton = false;
    bool getOutShown = false;
    bool warnedMissingButtons = false;
    engine::Weak<engine::GameObject> playerObject_;
    std::vector<engine::Weak<Game::Vehicle::DrivableVehicle>> nearestVehicles;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Character
