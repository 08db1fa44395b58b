/*
 * Keeps a flying pose on the mode's own object and copies it onto the rendering camera in
 * PostUpdate.
 */
#include "camera/modes/FreeCameraMode.h"

#include "engine/render/Camera.h"
#include "engine/render/FreeCamera.h"
#include "engine/scene/GameObject.h"

namespace Game::Character::Modes {

void FreeCameraMode::Awake() {
    if (!GetComponent<engine::FreeCamera>()) gameObject().AddComponent<engine::FreeCamera>();
}

void FreeCameraMode::Init() {
    CameraMode::Init();
    engine::Camera* cam = ViewCamera.Get();
    // Later activations resume where the flight left off.
    if (cam && !placed_) {
        transform().SetPositionAndRotation(cam->transform().Position(), cam->transform().Rotation());
        // Set only when there was a camera to copy from, so an Init without one leaves the
        // starting pose to a later Init.
        placed_ = true;
    }
}

void FreeCameraMode::PostUpdate() {
    if (engine::Camera* cam = ViewCamera.Get())
        cam->transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
}

}  // namespace Game::Character::Modes
