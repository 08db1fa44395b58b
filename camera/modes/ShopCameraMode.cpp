/*
 * Eases the rendering camera toward a marker object placed beside the target. Init and each new
 * target run PlaceFinder, and GameUpdate moves the camera a share of the way to the marker, doing
 * nothing until both exist.
 */
#include "camera/modes/ShopCameraMode.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Game::Character::Modes {

void ShopCameraMode::Init() {
    CameraMode::Init();
    PlaceFinder();
}

void ShopCameraMode::SetCameraTarget(engine::GameObject* target) {
    CameraMode::SetCameraTarget(target);
    PlaceFinder();
}

void ShopCameraMode::PlaceFinder() {
    engine::GameObject* target = Target.Get();
    if (!target) return;
    // One marker is reused for later targets, and made again if the old one was destroyed.
    if (!positionFinder) positionFinder = engine::GameObject::Create("Position Finder");
    engine::Transform& finder = positionFinder->transform();
    engine::Transform& tt = target->transform();
    finder.SetParent(tt.Parent());
    finder.SetLocalRotation(tt.LocalRotation());
    finder.SetLocalPosition({-2, tt.LocalPosition().y, tt.LocalPosition().z});
    finder.LookAt(tt);
}

void ShopCameraMode::GameUpdate() {
    engine::Camera* cam = ViewCamera.Get();
    engine::GameObject* finder = positionFinder.Get();
    if (!cam || !finder) return;
    engine::Transform& ct = cam->transform();
    // At the default speed of 0.01 about 37 percent of the gap is left after 100 frames.
    ct.SetPosition(engine::math::Lerp(ct.Position(), finder->transform().Position(), engine::math::Clamp01(CameraSpeed)));
    ct.SetRotation(engine::math::Slerp(ct.Rotation(), finder->transform().Rotation(), CameraSpeed));
}

}  // namespace Game::Character::Modes
