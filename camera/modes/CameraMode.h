#pragma once
// Base of every camera mode. The manager drives the active mode: on activation SetCameraTarget,
// Init, object activated, OnActivate, Reset; then GameUpdate each frame, FixedStepUpdate each
// physics step and PostUpdate after animation (where the mode places the camera).
#include "camera/modes/ModeType.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Game::Character {
class CameraCollision;
class InputManager;
namespace Configs {
class Config;
}
}  // namespace Game::Character

namespace Game::Character::Modes {

class CameraMode : public engine::Behaviour {
public:
    engine::Weak<engine::GameObject> Target;
    bool ShowTargetDummy = false;
    bool EnableLiveGUI = false;
    std::string DefaultConfiguration = "Default";

    // The mode's kind (the class scope's Type names this; the kinds are Modes::Type).
    virtual Modes::Type Type() const = 0;
    virtual void Init();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void SetCameraTarget(engine::GameObject* target);
    virtual void SetCameraConfigMode(const std::string& name);
    virtual void Reset() {}
    virtual void GameUpdate();
    virtual void FixedStepUpdate() {}
    virtual void PostUpdate() {}

    Configs::Config* Configuration() const { return config; }
    void EnableCollision(bool enable);
    void EnableOrthoCamera(bool ortho);
    bool IsOrthoCamera() const;
    // The target's position (else the look point) raised by the head offset; 1.2 while crouching.
    engine::Vec3 GetTargetHeadPos() const;
    // The view distance softened for zooming: d / (ln d + 1) above 1.
    float GetZoomFactor() const;

    engine::Camera* ViewCameraComponent() const { return ViewCamera.Get(); }
    const engine::Vec3& CameraTargetPoint() const { return cameraTarget; }
    float TargetDistance() const { return targetDistance; }
    bool DisableInput() const { return disableInput; }
    void SetDisableInput(bool disable) { disableInput = disable; }

protected:
    engine::Weak<CameraCollision> collision;
    engine::Weak<Game::Character::InputManager> InputManager;
    engine::Weak<engine::Camera> ViewCamera;
    Configs::Config* config = nullptr;
    engine::Vec3 cameraTarget{0.f};
    float targetDistance = 0;
    bool disableInput = false;
};

}  // namespace Game::Character::Modes
