/*
 * Orbits the look point by reading the camera's yaw back each frame, advancing it and placing the
 * camera again. Init must find the DeadConfig table first, since PostUpdate does nothing without
 * it. The distance carries over between frames and changes just when the Collision setting is on
 * and a collision component exists; otherwise the activation distance stays.
 */
#include "camera/modes/DeadCameraMode.h"

#include "camera/collision/CameraCollision.h"
#include "camera/configs/DeadConfig.h"
#include "camera/utils/Math.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Game::Character::Modes {

using Utils::Math;

void DeadCameraMode::Init() {
    CameraMode::Init();
    if (engine::Camera* cam = ViewCamera.Get()) cam->transform().LookAt(cameraTarget);
    config = GetComponent<Configs::DeadConfig>();
}

void DeadCameraMode::OnActivate() {
    if (engine::Camera* cam = ViewCamera.Get())
        targetDistance = engine::math::Distance(cam->transform().Position(), cameraTarget);
}

void DeadCameraMode::PostUpdate() {
    engine::Camera* cam = ViewCamera.Get();
    if (!cam || !config) return;
    engine::Transform& ct = cam->transform();
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    cam->fieldOfView = config->GetFloat("FOV");

    Math::ToSpherical(ct.Forward(), rotX, rotY);
    // RotationSpeed is in radians per second, unlike Angle, which is in degrees: 0.5 takes about
    // 12.6 seconds for a full circle.
    angle = config->GetFloat("RotationSpeed") * dt;
    rotX += angle;
    rotY = -config->GetFloat("Angle") * engine::math::Deg2Rad;

    CameraCollision* col = collision.Get();
    if (config->GetBool("Collision") && col) {
        // Tests with the look point and direction left by the previous frame, as both are renewed
        // further down.
        auto result = col->ProcessCollision(cameraTarget, GetTargetHeadPos(), ct.Forward(), config->GetFloat("Distance"));
        // Moving in and moving back out have separate rates. From distance 4 toward 2, a rate of
        // 0.5 gives 3 this frame.
        float k = result.distance < targetDistance ? col->GetClipSpeed() : col->GetReturnSpeed();
        targetDistance += (result.distance - targetDistance) * k;
    }

    engine::Vec3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    ct.SetRotation(engine::math::LookRotation(forward));
    // Read after the new rotation is set, so the offset turns with the orbit; flattening keeps its
    // sideways and forward parts level despite the pitch.
    engine::Vec3 side = Math::VectorXZ(ct.Right());
    engine::Vec3 flat = Math::VectorXZ(ct.Forward());
    engine::Vec3 offset = config->GetVector3("TargetOffset");
    engine::Vec3 base = Target ? Target->transform().Position() : cameraTarget;
    cameraTarget = base + side * offset.x + engine::vec3::Up * offset.y + flat * offset.z;
    ct.SetPosition(cameraTarget - forward * targetDistance);
}

}  // namespace Game::Character::Modes
