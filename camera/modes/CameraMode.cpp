/*
 * Holds what the camera modes share: finding the camera, hub, target and collision, switching the
 * projection, and measuring head position and zoom. Init resolves these into weak references, so
 * later methods test them again before use. Derived modes supply config themselves; while it is
 * null, the settings are skipped.
 */
#include "camera/modes/CameraMode.h"

#include "camera/CameraManager.h"
#include "camera/collision/CameraCollision.h"
#include "camera/configs/Config.h"
#include "camera/input/InputManager.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace Game::Character::Modes {

void CameraMode::Init() {
    CameraManager* manager = CameraManager::Instance();
    ViewCamera = manager ? manager->ViewCamera.Get() : engine::Camera::main();
    InputManager = Game::Character::InputManager::Instance();
    // A target set before Init wins; the manager's target just fills the gap.
    if (!Target && manager) Target = manager->CameraTarget.Get();
    if (engine::GameObject* target = Target.Get()) {
        // Derived Inits aim the camera at this point, so they call the base first. Without a
        // target the earlier point and distance stay.
        cameraTarget = target->transform().Position();
        if (engine::Camera* cam = ViewCamera.Get())
            targetDistance = engine::math::Distance(cam->transform().Position(), cameraTarget);
    }
    collision = CameraCollision::Instance();
}

void CameraMode::SetCameraTarget(engine::GameObject* target) { Target = target; }

void CameraMode::SetCameraConfigMode(const std::string& name) {
    if (config) config->SetCameraMode(name);
}

void CameraMode::GameUpdate() {
#ifdef HEROCITY_DEV_BUILD
    // A development aid only: on a keyboard O is an ordinary key.
    if (engine::Input::GetKeyDown(engine::KeyCode::O)) EnableOrthoCamera(!IsOrthoCamera());
#endif
    if (!config) return;
    config->UpdateBlend();
    // When the table has this flag it is applied every frame and overrides a manual switch;
    // otherwise the projection is left alone.
    if (config->IsBool("Orthographic")) EnableOrthoCamera(config->GetBool("Orthographic"));
}

void CameraMode::EnableCollision(bool enable) {
    if (CameraCollision* c = collision.Get()) c->Enable(enable);
}

void CameraMode::EnableOrthoCamera(bool ortho) {
    engine::Camera* cam = ViewCamera.Get();
    // Leaving early when nothing changes also keeps the orthographic size from being derived again
    // each frame.
    if (!cam || cam->orthographic == ortho) return;
    cam->orthographic = ortho;
    // Half the distance to the look point: a camera 8 units away gets size 4.
    if (ortho) cam->orthographicSize = engine::math::Distance(cam->transform().Position(), cameraTarget) / 2;
}

bool CameraMode::IsOrthoCamera() const {
    engine::Camera* cam = ViewCamera.Get();
    return cam && cam->orthographic;
}

engine::Vec3 CameraMode::GetTargetHeadPos() const {
    float offset = 0;
    if (CameraCollision* c = collision.Get()) offset = c->GetHeadOffset();
    if (auto* input = InputManager.Get()) {
        const auto& crouch = input->GetInput(InputType::Crouch);
        // Crouching replaces the collision component's head offset and isn't added to it.
        if (crouch.Valid && crouch.Get<bool>(false)) offset = 1.2f;
    }
    engine::GameObject* target = Target.Get();
    return (target ? target->transform().Position() : cameraTarget) + engine::vec3::Up * offset;
}

float CameraMode::GetZoomFactor() const {
    engine::Camera* cam = ViewCamera.Get();
    float d = 0;
    if (cam) d = cam->orthographic ? cam->orthographicSize : engine::math::Distance(cam->transform().Position(), cameraTarget);
    // Both forms give 1 at d = 1, so there is no jump; a distance of 10 becomes 10 / 3.30, about
    // 3.03.
    return d > 1 ? d / (std::log(d) + 1) : d;
}

}  // namespace Game::Character::Modes
