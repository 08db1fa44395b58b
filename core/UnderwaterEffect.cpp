/*
 * Switches the global fog and the view camera between a normal and a water look by comparing the
 * reported surface height with the camera height in LateUpdate. EnableEffect saves the render
 * settings before changing them, DisableEffect puts the fog back, and effectEnabled_ pairs the
 * two. Awake has to come first, since it records the normal fog colour.
 */
#include "core/UnderwaterEffect.h"

#include "app/QualityManager.h"
#include "camera/CameraManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {
engine::Weak<UnderwaterEffect>& Slot() {
    static engine::Weak<UnderwaterEffect> slot;
    return slot;
}
}  // namespace

UnderwaterEffect* UnderwaterEffect::Instance() {
    // A destroyed effect reads as null through the weak slot, which leads to a new scene search.
    if (UnderwaterEffect* e = Slot().Get()) return e;
    Slot() = engine::FindObjectOfType<UnderwaterEffect>();
    return Slot().Get();
}

// After the camera is placed for the frame.
UnderwaterEffect::UnderwaterEffect() { SetExecutionOrder(1000); }

void UnderwaterEffect::Awake() {
    Slot() = this;
    normalFogColor_ = engine::RenderSettings::Get().fogColor;
}

void UnderwaterEffect::Start() {
    if (!gameCamera_) SetCamera(Game::Character::CameraManager::ViewCameraOrMain());
}

void UnderwaterEffect::OnDestroy() {
    if (effectEnabled_) DisableEffect();
}

void UnderwaterEffect::SetCamera(engine::Camera* camera) { gameCamera_ = camera; }

void UnderwaterEffect::LateUpdate() {
    if (!gameCamera_) SetCamera(Game::Character::CameraManager::ViewCameraOrMain());
    engine::Camera* cam = gameCamera_.Get();
    float cameraY = cam ? cam->transform().Position().y : 0.f;
    // The camera must be at least 0.1 below the surface: with the surface at 2.0, a camera at 1.5
    // turns the effect on and one at 1.95 does not.
    if (cam && depth_ >= cameraY + 0.1f) {
        EnableEffect();
    } else {
        DisableEffect();
        // A height reported in an earlier frame must not keep the effect on.
        depth_ = -1000.f;
    }
}

void UnderwaterEffect::EnableEffect() {
    // A second call would overwrite saved_ with the water look and lose the normal one.
    if (effectEnabled_) return;
    if (!gameCamera_) SetCamera(Game::Character::CameraManager::ViewCameraOrMain());
    auto& rs = engine::RenderSettings::Get();
    saved_ = rs;
    effectEnabled_ = true;
    rs.fog = true;
    // With the default of 25, the fog starts at 6.25 and ends at 25.
    rs.fogEndDistance = FogStartDistance;
    rs.fogStartDistance = FogStartDistance / 4.f;
    rs.fogColor = FogColor;
    if (engine::Camera* cam = gameCamera_.Get()) {
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = FogColor;
    }
}

void UnderwaterEffect::DisableEffect() {
    if (!effectEnabled_) return;
    effectEnabled_ = false;
    auto& rs = engine::RenderSettings::Get();
    // The distances and the fog switch come back too, not only the colour.
    rs.fog = saved_.fog;
    rs.fogStartDistance = saved_.fogStartDistance;
    rs.fogEndDistance = saved_.fogEndDistance;
    rs.fogColor = normalFogColor_;
    Game::GlobalComponent::Quality::QualityManager::ChangeFog(false);
    if (engine::Camera* cam = gameCamera_.Get()) cam->clearFlags = engine::CameraClearFlags::Skybox;
}
