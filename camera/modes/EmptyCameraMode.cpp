/*
 * Relies on the base Init to find the camera and look point before aiming, then binds its
 * EmptyConfig table.
 */
#include "camera/modes/EmptyCameraMode.h"

#include "camera/configs/EmptyConfig.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Game::Character::Modes {

void EmptyCameraMode::Init() {
    CameraMode::Init();
    if (engine::Camera* cam = ViewCamera.Get()) cam->transform().LookAt(cameraTarget);
    config = GetComponent<Configs::EmptyConfig>();
}

}  // namespace Game::Character::Modes
