#pragma once
// The scene's camera manager: owns the camera modes by kind, knows the camera target, switches
// the active mode with a timed blend from the old camera pose, and drives the active mode from
// the frame loop: each frame it refreshes the input slots and runs the mode's frame step; each
// physics step the mode's physics step; after animation the mode places the camera, a running
// blend pulls it from the old pose, and the camera shakes are added last.
//
// Layout: the manager's object and one object per mode are children of one parent (the rig); the
// modes are the CameraMode components on the parent's children.
#include "camera/modes/CameraMode.h"
#include "camera/modes/ModeType.h"
#include "engine/math/Types.h"
#include "core/SingletonRegistered.h"
#include "engine/scene/Object.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Game::Character {

class CameraManager : public RegisteredSingleton<CameraManager> {
public:
    static constexpr const char* kNotInitializedMessage = "CameraManager is not initialized";
    // The pose a blend leaves from, with its smoothing state.
    struct CameraTransform {
        engine::Vec3 pos{0.f};
        engine::Quat rot{1.f, 0.f, 0.f, 0.f};
        float fov = 60;
        engine::Vec3 posVel{0.f};
        engine::Vec3 rotVel{0.f};  // degrees per second, per Euler angle
        float fovVel = 0;
        float timeout = 0;
        float speedRatio = 1;

        // The snapshot of a camera at a switch.
        static CameraTransform Of(const engine::Camera& camera);
        // One frame of the blend: pulls the stored pose toward the pose the mode gave the camera
        // and puts it on the camera. True while the blend still runs.
        bool Interpolate(engine::Camera& camera, float speed, float timeMax, float dt);
    };

    using OnTransitionFinished = std::function<void()>;

    // Raised for a kind no mode is registered for.
    class MissingModeError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    engine::Weak<engine::Camera> ViewCamera;
    float NormalTransitionSpeed = 0.5f;
    float NormalTransitionTimeMax = 1;
    float FastTransitionSpeed = 0.2f;
    float FastTransitionTimeMax = 0.5f;
    bool FastTranslation = false;
    engine::Weak<Modes::CameraMode> ActivateModeOnStart;
    engine::Weak<engine::GameObject> CameraTarget;
    static engine::Vec3 PointBounds;

    CameraManager();

    // The registered manager; else the scene's, found once and kept (may be null).
    static CameraManager* Instance();
    // The manager's camera, else the scene's main camera (null when neither exists).
    static engine::Camera* ViewCameraOrMain();

    Modes::CameraMode* SetMode(Modes::CameraMode* mode, bool fast = false);
    Modes::CameraMode* SetMode(Modes::Type type, bool fast = false);
    Modes::CameraMode* GetCameraModeByType(Modes::Type type) const;
    void ResetCameraMode();
    void SetCameraTarget(engine::GameObject* target);
    Modes::CameraMode* GetCurrentCameraMode() const { return currMode.Get(); }
    // Shows or hides the camera's object.
    void SetCameraStatus(bool visible);
    void SetDefaultConfiguration(Modes::Type type, const std::string& name);
    // Whether a PointBounds box around the point touches the camera's view volume.
    bool IsInCameraFrustrum(const engine::Vec3& point) const;
    // Returns a handle for UnregisterTransitionCallback.
    int RegisterTransitionCallback(OnTransitionFinished listener);
    void UnregisterTransitionCallback(int handle);
    float TransitionSpeed() const { return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed; }
    float TransitionTimeMax() const { return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax; }
    bool InTransition() const { return transition; }
    // Mode switches since the manager started (the start mode counts as none).
    int ModeSwitches() const { return modeSwitches_; }
    // "camera: <mode> mode on <target>, <n> mode switches" for the end-of-run summary.
    static std::string SummaryLine();
    const CameraTransform& OldModeTransform() const { return oldModeTransform; }
    // Steps the active mode's physics step without the physics clock (not used by the game).
    engine::Routine ManualUpdate();
    void Initialize() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void RegisterModes();

    std::map<Modes::Type, engine::Weak<Modes::CameraMode>> cameraModes;
    bool transition = false;
    engine::Weak<Modes::CameraMode> currMode;
    CameraTransform oldModeTransform;
    std::vector<std::pair<int, OnTransitionFinished>> finishedCallbak;
    int nextCallbackHandle_ = 1;
    bool modeEverSet_ = false;
    int modeSwitches_ = 0;
};

}  // namespace Game::Character
