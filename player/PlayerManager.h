#pragma once
// Which player model is current: the default body placed in the scene, or a replacement a
// power-up put in its place. Every subsystem reaches the current body, its weapon owner and its
// locomotion controller here; it also answers the enemies' line-of-sight question and tells what
// they should aim at. Switching models rewires the camera, the mini-map and the HUD.
#include "camera/modes/ModeType.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "hud/ControlsType.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace Game::Weapons {
class WeaponController;
}
namespace Game::Character {
class HitEntity;
class Player;
class StuffHelper;
class SurfaceSensor;
}  // namespace Game::Character
namespace Game::Character::Modes {
class CameraMode;
}

namespace Game::Character::CharacterController {

class AnimationController;

// Initialises one model's body: locomotion, weapon owner, body, surface sensor, in that order.
class PlayerInitializer : public engine::Behaviour {
public:
    engine::Weak<AnimationController> PlayerAm;
    engine::Weak<Game::Weapons::WeaponController> PlayerWc;
    engine::Weak<Player> PlayerStatus;
    engine::Weak<SurfaceSensor> WaterSensor;

    void Awake() override;
    void Initialaize();

private:
    void FindParts();
};

// The description of a player model.
class PlayerSetuperHelper : public engine::Behaviour {
public:
    engine::Weak<::Game::Character::Player> PlayerScript;
    engine::Weak<::Game::Weapons::WeaponController> WeaponController;
    engine::Weak<::Game::Character::CharacterController::AnimationController> AnimationController;
    engine::Weak<PlayerInitializer> Initializer;
    Modes::Type CameraModeType = Modes::Type::ThirdPerson;
    std::string CollisionConfigName = "Default";
    bool Rope = true, SuperFly = true, SuperKick = true;
    std::vector<Game::GlobalComponent::ControlsType> TransformationControlsPanels;

    void Awake() override;
};

// Rewires the managers and the HUD to a model.
class PlayerSetuper {
public:
    static constexpr const char* MainPanel = "Canvas/Game/Main/";
    static constexpr const char* CharacterControls = "Canvas/Game/Controls/Character/";

    static void SetUpManagers(PlayerSetuperHelper* helper, engine::GameObject* uiRoot);
    static void SetUpUI(PlayerSetuperHelper* helper, PlayerSetuperHelper* defaultHelper, engine::GameObject* uiRoot);
};

class PlayerManager : public engine::Behaviour {
public:
    uint32_t PlayerSignlineMask = 0;
    float PlayerSignlineRadius = 50.f;

    engine::Weak<::Game::Character::Player> Player;
    engine::Weak<::Game::Weapons::WeaponController> WeaponController;
    engine::Weak<::Game::Character::CharacterController::AnimationController> AnimationController;
    engine::Weak<StuffHelper> CurrentStuffHelper;

    // The registered manager (the last created), else the scene's.
    static PlayerManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    Game::Character::Player* DefaulPlayer() const { return defaultPlayer_.Get(); }
    bool PlayerIsDefault() const { return Player.Get() && Player.Get() == defaultPlayer_.Get(); }
    bool IsOriginalPlayer() const { return currPlayerInstance.Get() == defaultPlayerInstance.Get(); }
    bool IsGettingInOrOut() const;
    bool WeaponIsRecharging() const;
    // What enemies aim at: the driver's seat in a vehicle, the ragdoll while one lies, else the body.
    HitEntity* PlayerAsTarget() const;
    // The current model's ragdoll, made from its template on first use and kept inactive.
    engine::GameObject* PlayerRagdoll();

    // No collider of the mask between the body and the target.
    bool OnPlayerSignline(engine::GameObject* target) const;
    bool OnPlayerSignline(HitEntity* target) const { return OnPlayerSignline(target, PlayerSignlineRadius); }
    // From shooting point to shooting point, the first `maxDistance` units clear.
    bool OnPlayerSignline(HitEntity* target, float maxDistance) const;

    // A copy of the model template takes the body's place.
    void SwitchPlayer(const std::string& newPlayerPrefab);
    // Back to the default model; nothing while it is current.
    void ResetPlayer();
    PlayerSetuperHelper* GetDefaultHelper();

private:
    void SetDefualtPlayer();
    void LeaveCurrentModel();
    void TakeParts(PlayerSetuperHelper* helper);
    void ApplyCamera(PlayerSetuperHelper* helper, Modes::CameraMode* startMode);

    engine::Weak<Game::Character::Player> defaultPlayer_;
    engine::Weak<engine::GameObject> defaultPlayerInstance, currPlayerInstance;
    engine::Weak<PlayerSetuperHelper> defaultHelper;
    engine::Weak<engine::GameObject> defaultRagdollInstance, playerRagdollInstance;
    engine::Weak<Modes::CameraMode> defaulCameraMode;
};

}  // namespace Game::Character::CharacterController
