/*
 * Answers a collision query in two stages: the look point is first pulled toward the head, then
 * one distance test runs back from the pulled point. Awake finds or adds the config and builds the
 * tests on it, so it must come before a query or a getter. Start reads the standard near clip
 * plane, which each query then swaps with the low one by the distance it found.
 */
#include "camera/collision/CameraCollision.h"

#include "camera/CameraManager.h"
#include "camera/configs/CollisionConfig.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Game::Character {

void CameraCollision::Awake() {
    RegisteredSingleton::Awake();
    Enabled = true;
    config = GetComponent<Configs::CollisionConfig>();
    if (!config) config = gameObject().AddComponent<Configs::CollisionConfig>();
    targetCollision = std::make_unique<TargetCollision>(config);
    simpleCollision = std::make_unique<SimpleCollision>(config);
    volumetricCollision = std::make_unique<VolumetricCollision>(config);
    sphericalCollision = std::make_unique<SphericalCollision>(config);
}

void CameraCollision::Start() {
    viewCamera = CameraManager::ViewCameraOrMain();
    standartNeapClipPlane = config->GetFloat("NearClipPlane");
    cameraNearClipPlanes = standartNeapClipPlane;
    if (engine::Camera* cam = viewCamera.Get()) cam->nearClipPlane = standartNeapClipPlane;
}

CameraCollision::Result CameraCollision::ProcessCollision(const engine::Vec3& basePoint, const engine::Vec3& head,
                                                          const engine::Vec3& dir, float distance) {
    Result result{1, distance};
    if (Enabled) {
        result.fraction = targetCollision->CalculateTarget(head, basePoint);
        ViewCollision* test = simpleCollision.get();
        // The algorithm is read at each query; a missing or unknown name leaves the simple ray in
        // place.
        const std::string algorithm = config->GetSelection("CollisionAlgorithm").value_or("Simple");
        if (algorithm == "Spherical") test = sphericalCollision.get();
        if (algorithm == "Volumetric") test = volumetricCollision.get();
        // Fraction 1 keeps the base point and 0 gives the head: with the head at height 2, the
        // base at 1 and fraction 0.5, the cast starts at 1.5.
        const engine::Vec3 origin = head + (basePoint - head) * result.fraction;
        result.distance = test->Process(origin, dir, distance);
    }
    // Runs with the collision disabled too, on the full wanted distance, so a plane lowered
    // earlier can still go back to the standard one.
    ControllCameraNearClipPlanes(result.distance);
    return result;
}

void CameraCollision::ControllCameraNearClipPlanes(float distance) {
    const float near = distance < DistanceToSwitchNearClipPlanes ? LowDistanceNearClipPlanes : standartNeapClipPlane;
    // The last plane is remembered, so the camera is looked up and written only when the choice
    // flips. The comparison is strict: distance 1.9 takes the low plane, exactly 2 the standard
    // one.
    if (near == cameraNearClipPlanes) return;
    if (!viewCamera) viewCamera = CameraManager::ViewCameraOrMain();
    if (engine::Camera* cam = viewCamera.Get()) cam->nearClipPlane = near;
    cameraNearClipPlanes = near;
}

float CameraCollision::GetClipSpeed() const { return config->GetFloat("ClipSpeed"); }
float CameraCollision::GetReturnSpeed() const { return config->GetFloat("ReturnSpeed"); }
float CameraCollision::GetTargetClipSpeed() const { return config->GetFloat("TargetClipSpeed"); }
float CameraCollision::GetReturnTargetSpeed() const { return config->GetFloat("ReturnTargetSpeed"); }
float CameraCollision::GetRaycastTolerance() const { return config->GetFloat("RaycastTolerance"); }
float CameraCollision::GetHeadOffset() const { return config->GetFloat("HeadOffset"); }

ViewCollision::CollisionClass CameraCollision::GetCollisionClass(const engine::Collider& collider) const {
    return ViewCollision::GetCollisionClass(collider, config->GetString("IgnoreCollisionTag").value_or(""),
                                            config->GetString("TransparentCollisionTag").value_or(""));
}

void CameraCollision::SetCollisionConfig(const std::string& mode) { config->SetCameraMode(mode); }

}  // namespace Game::Character
