/*
 * Keeps at most one camera mode current and blends the view camera from the old mode's pose to the
 * new one's. Awake collects the modes, Start activates the first, and later switches go through
 * SetMode, which saves the pose to blend from. Each frame Update feeds input to the mode, then
 * LateUpdate lets the mode finish, applies the blend over its result and runs the effects last.
 * The camera, target and current mode can be absent, so the methods check them before use.
 */
#include "camera/CameraManager.h"

#include "camera/effects/EffectManager.h"
#include "camera/input/InputManager.h"
#include "camera/utils/Math.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Game::Character {

using Modes::CameraMode;

// Full size of the box IsInCameraFrustrum puts around a point.
engine::Vec3 CameraManager::PointBounds{0.1f, 0.1f, 0.1f};

namespace {
// The manager found in the scene when none has registered.
engine::Weak<CameraManager>& Found() {
    // A weak reference, so once the manager found is destroyed it reads as empty and Instance
    // searches again.
    static engine::Weak<CameraManager> found;
    return found;
}
}  // namespace

CameraManager::CameraManager() {
    // The input slots are refreshed before anything else reads them this frame.
    SetExecutionOrder(-1000);
}

CameraManager* CameraManager::Instance() {
    if (CameraManager* registered = TryInstance()) return registered;
    if (!Found()) Found() = engine::FindObjectOfType<CameraManager>();
    return Found().Get();
}

// Falls back to the main camera both when there is no manager and when the manager has no view
// camera.
engine::Camera* CameraManager::ViewCameraOrMain() {
    if (CameraManager* manager = Instance())
        if (engine::Camera* cam = manager->ViewCamera.Get()) return cam;
    return engine::Camera::main();
}

void CameraManager::Awake() {
    if (!CameraTarget) {
        engine::Log::Warning("Empty CameraTarget! Creating dummy one...");
        CameraTarget = engine::GameObject::Create("DummyTarget");
    }
    RegisteredSingleton::Awake();
    if (!ViewCamera) ViewCamera = GetComponent<engine::Camera>();
    if (!ViewCamera) ViewCamera = engine::Camera::main();
    RegisterModes();
}

// Looks for modes on the manager's siblings and itself, or on itself alone when it has no parent.
// The first mode of a type wins.
void CameraManager::RegisterModes() {
    cameraModes.clear();
    engine::Transform* parent = transform().Parent();
    std::vector<engine::Transform*> children;
    if (parent) {
        children = parent->Children();
    } else {
        children.push_back(&transform());
    }
    for (engine::Transform* child : children) {
        CameraMode* mode = child->gameObject().GetComponent<CameraMode>();
        if (!mode) continue;
        auto [it, added] = cameraModes.emplace(mode->Type(), mode);
        if (!added && it->second.Get() != mode)
            engine::Log::Error("Camera mode '{}' is placed twice; '{}' is ignored", Modes::TypeName(mode->Type()),
                               child->gameObject().Name());
        // Modes wait switched off until SetMode activates them. The manager's own object is
        // spared, since deactivating it would stop the manager too.
        if (added && &child->gameObject() != &gameObject()) child->gameObject().SetActive(false);
    }
}

void CameraManager::Start() {
    // Cameras announce themselves when enabled, after every creation hook of the scene.
    if (!ViewCamera) ViewCamera = GetComponent<engine::Camera>();
    if (!ViewCamera) ViewCamera = engine::Camera::main();
    // The modes place the camera; a free-flying helper left on it would fight them.
    if (engine::Camera* cam = ViewCamera.Get())
        if (auto* free = cam->GetComponent<engine::FreeCamera>()) free->SetEnabled(false);
    // A switch made before the first frame wins over the start mode.
    if (!modeEverSet_) SetMode(ActivateModeOnStart.Get(), false);
}

CameraManager::CameraTransform CameraManager::CameraTransform::Of(const engine::Camera& camera) {
    CameraTransform t;
    t.pos = camera.transform().Position();
    t.rot = camera.transform().Rotation();
    t.fov = camera.fieldOfView;
    return t;
}

// On entry the camera holds the pose the mode wants; on exit it holds the blended one. The mode
// therefore has to place the camera again before each call. Returns true while the blend is still
// under way.
bool CameraManager::CameraTransform::Interpolate(engine::Camera& camera, float speed, float timeMax, float dt) {
    engine::Transform& ct = camera.transform();
    const float s = speedRatio * speed;
    pos = engine::math::SmoothDamp(pos, ct.Position(), posVel, s, dt);
    engine::Vec3 from = engine::math::EulerAngles(rot);
    engine::Vec3 to = ct.EulerAngles();
    engine::Vec3 e{engine::math::SmoothDampAngle(from.x, to.x, rotVel.x, s, dt),
                   engine::math::SmoothDampAngle(from.y, to.y, rotVel.y, s, dt),
                   engine::math::SmoothDampAngle(from.z, to.z, rotVel.z, s, dt)};
    // rot is the starting point of the next call, so a single NaN angle stored here would spoil
    // the frames that follow. The last good rotation is kept instead.
    if (!std::isnan(e.x) && !std::isnan(e.y) && !std::isnan(e.z)) rot = engine::math::Euler(e);
    Utils::Math::CorrectRotationUp(rot);
    fov = engine::math::SmoothDamp(fov, camera.fieldOfView, fovVel, 0.05f, dt);
    // Compared without roll on both sides: the blended pose never has any, so a mode pose with
    // roll would otherwise never count as reached.
    engine::Quat goal = ct.Rotation();
    Utils::Math::CorrectRotationUp(goal);
    // Must come before the camera is written below, while it still holds the goal. The squared
    // distance of 0.001 means about 0.03 units.
    const bool arrived = engine::math::SqrMagnitude(pos - ct.Position()) < 0.001f &&
                         engine::math::Angle(rot, goal) < 0.001f && std::abs(fov - camera.fieldOfView) < 0.001f;
    timeout += dt;
    // Falls from 1 to 0 over timeMax and takes effect in the next call: after 0.5 s of 2 s it is
    // 0.75. A timeMax of zero gives 0 at once.
    speedRatio = 1 - engine::math::Clamp01(timeMax > 0 ? timeout / timeMax : 1.f);
    ct.SetPositionAndRotation(pos, rot);
    camera.fieldOfView = fov;
    return !arrived;
}

// Setting the mode that is already current changes nothing, not even FastTranslation. A null mode
// switches the current one off and leaves none, after which the update methods return early or do
// nothing.
CameraMode* CameraManager::SetMode(CameraMode* mode, bool fast) {
    modeEverSet_ = true;
    CameraMode* current = currMode.Get();
    if (mode == current) return current;
    FastTranslation = fast;
    if (current) {
        current->OnDeactivate();
        current->gameObject().SetActive(false);
        if (engine::Camera* cam = ViewCamera.Get()) {
            // Taken from the camera as it stands, so a switch in the middle of a blend continues
            // from the blended pose. The first mode has nothing to blend from and takes over
            // directly.
            oldModeTransform = CameraTransform::Of(*cam);
            transition = true;
        }
    }
    if (current) ++modeSwitches_;
    currMode = mode;
    if (!mode) return nullptr;
    // The target is handed over before Init and the object is active before OnActivate, so each
    // hook can rely on the step before it.
    mode->SetCameraTarget(CameraTarget.Get());
    mode->Init();
    mode->gameObject().SetActive(true);
    mode->OnActivate();
    mode->Reset();
    return mode;
}

CameraMode* CameraManager::SetMode(Modes::Type type, bool fast) { return SetMode(GetCameraModeByType(type), fast); }

// Throws when the type was never registered or its mode has since been destroyed, and so do the
// callers that look up a mode by type.
CameraMode* CameraManager::GetCameraModeByType(Modes::Type type) const {
    auto it = cameraModes.find(type);
    if (it == cameraModes.end() || !it->second)
        throw MissingModeError(
            fmt::format("Camera Manager not contains moode for '{}' mode type.", Modes::TypeName(type)));
    return it->second.Get();
}

// Works with parts absent: with a manager but no mode it reads "camera: no mode on nothing, 0 mode
// switches" before any switch.
std::string CameraManager::SummaryLine() {
    CameraManager* manager = Instance();
    if (!manager) return "camera: no camera manager";
    CameraMode* mode = manager->GetCurrentCameraMode();
    engine::GameObject* target = mode ? mode->Target.Get() : nullptr;
    return fmt::format("camera: {} mode on {}, {} mode switches", mode ? Modes::TypeName(mode->Type()) : "no",
                       target ? target->Name() : "nothing", manager->modeSwitches_);
}

void CameraManager::ResetCameraMode() { SetMode(ActivateModeOnStart.Get(), false); }

// Stored as well as forwarded, because SetMode gives the stored target to the next mode.
void CameraManager::SetCameraTarget(engine::GameObject* target) {
    CameraTarget = target;
    if (CameraMode* mode = currMode.Get()) mode->SetCameraTarget(target);
}

void CameraManager::SetCameraStatus(bool visible) {
    if (engine::Camera* cam = ViewCamera.Get()) cam->gameObject().SetActive(visible);
}

void CameraManager::SetDefaultConfiguration(Modes::Type type, const std::string& name) {
    GetCameraModeByType(type)->DefaultConfiguration = name;
}

bool CameraManager::IsInCameraFrustrum(const engine::Vec3& point) const {
    engine::Camera* cam = ViewCamera.Get();
    if (!cam) return false;
    engine::Bounds box;
    box.center = point;
    // Extents reach from the centre, so a size of 0.1 becomes 0.05 each way. A point just outside
    // the view can still count as inside.
    box.extents = PointBounds * 0.5f;
    return cam->GetFrustum().Intersects(box);
}

int CameraManager::RegisterTransitionCallback(OnTransitionFinished listener) {
    // Handles count up and are not reused, so an old one cannot remove a newer listener.
    int handle = nextCallbackHandle_++;
    finishedCallbak.emplace_back(handle, std::move(listener));
    return handle;
}

void CameraManager::UnregisterTransitionCallback(int handle) {
    std::erase_if(finishedCallbak, [&](const auto& e) { return e.first == handle; });
}

engine::Routine CameraManager::ManualUpdate() {
    for (;;) {
        if (CameraMode* mode = currMode.Get()) mode->FixedStepUpdate();
        // A fifth of the fixed step: 0.02 s gives a wait of 0.004 s. The loop has no end of its
        // own, and its steps come on top of those from FixedUpdate.
        co_await engine::WaitRealSeconds(engine::Time::FixedDeltaTime() / 5);
    }
}

void CameraManager::Update() {
    CameraMode* mode = currMode.Get();
    if (!mode) return;
    // Runs before the mode's update so that the mode sees this frame's input.
    if (InputManager* input = InputManager::Instance()) input->GameUpdate();
    mode->GameUpdate();
}

void CameraManager::FixedUpdate() {
    if (CameraMode* mode = currMode.Get()) mode->FixedStepUpdate();
}

void CameraManager::LateUpdate() {
    CameraMode* mode = currMode.Get();
    if (!mode) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    // With no time passing, the mode and the blend stand still, but the effects below still run.
    if (dt > 0) mode->PostUpdate();
    if (transition && dt > 0) {
        if (engine::Camera* cam = ViewCamera.Get()) {
            transition = oldModeTransform.Interpolate(*cam, TransitionSpeed(), TransitionTimeMax(), dt);
            if (!transition) {
                // A copy, so a listener may register or unregister others during the loop. One
                // removed meanwhile is still called this time.
                auto listeners = finishedCallbak;
                for (auto& [handle, listener] : listeners)
                    if (listener) listener();
            }
        }
    }
    if (Effects::EffectManager* effects = Effects::EffectManager::Instance()) effects->PostUpdate();
}

}  // namespace Game::Character
