/*
 * Tilts a walking mech's body to the ground beneath it and turns its rotating part with the
 * camera. The physics step casts a ray and stores the result in targetRotation; the frame update
 * eases the body towards that value and then aims the part, using the body's fresh up axis. Both
 * wait for IsInitialized, and Init picks the camera object that the aiming reads.
 */
#include "vehicles/MechSpiderController.h"

#include "camera/CameraManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "vehicles/DrivableMech.h"

namespace TorvaleGames::Mech {

void MechSpiderController::Init(Game::Vehicle::DrivableVehicle* vehicle) {
    MechController::Init(vehicle);
    targetRotation = engine::Quat(1.f, 0.f, 0.f, 0.f);
    cameraTransform.Reset();
    if (engine::Camera* cam = Game::Character::CameraManager::ViewCameraOrMain()) cameraTransform = &cam->gameObject();
}

void MechSpiderController::UpdateTargetRotation() {
    Game::Mech::DrivableMech* mech = drivableMech();
    if (!mech) return;
    const engine::Transform& body = mech->transform();
    engine::RaycastHit hit;
    // The ray runs along the body's own down axis, so on a slope it still meets the surface the
    // mech stands on; triggers are ignored.
    if (engine::Physics::Raycast(body.Position(), -body.Up(), &hit, RayDistance, GroundMask,
                                 engine::QueryTriggerInteraction::Ignore))
        targetRotation = engine::math::FromToRotation(body.Up(), hit.normal) * body.Rotation();
    else
        targetRotation = engine::Quat(1.f, 0.f, 0.f, 0.f);
}

void MechSpiderController::FixedUpdate() {
    MechController::FixedUpdate();
    if (IsInitialized) UpdateTargetRotation();
}

void MechSpiderController::Update() {
    Game::Mech::DrivableMech* mech = drivableMech();
    if (!IsInitialized || !mech) return;
    engine::Transform& body = mech->transform();
    const float dt = float(engine::Time::DeltaTime());
    // The step is a share of the remaining turn: at dt 0.02 it is 5 * 0.02 = 0.1, a tenth per
    // frame.
    body.SetRotation(engine::math::Lerp(body.Rotation(), targetRotation, 5.f * dt));
    engine::GameObject* part = mech->rotatedPart.Get();
    engine::GameObject* camObject = cameraTransform.Get();
    if (!part || !camObject) return;
    const engine::Transform* cam = &camObject->transform();
    // Its forward axis points away from the aim: the model faces its negative forward axis.
    const engine::Vec3 away = cam->Position() + cam->Forward() * CameraOffset;
    const engine::Vec3 to = away - part->transform().Position();
    // Skipped when the two points nearly coincide, since a zero vector has no direction to
    // normalise.
    if (glm::length(to) > 1e-4f) part->transform().SetRotation(engine::math::LookRotation(glm::normalize(to), body.Up()));
}

}  // namespace TorvaleGames::Mech
