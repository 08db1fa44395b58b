/*
 * Runs a helicopter from entry to exit in fixed physics steps. Entry opens the cabin and starts a
 * delayed routine that hands over camera and control. After that each step reads the input, spins
 * up the blades, probes the ground and applies climb, tilt and heading forces, the latter two only
 * off the ground. Water overrides this and forces a descent without control. Exit takes control
 * away at once but may delay the base class's cleanup until the get-out animation is over, with
 * the stored exit callback marking an exit under way.
 */
#include "vehicles/HelicopterController.h"

#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "camera/CameraManager.h"
#include "hud/Controls.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterSpecific.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Game::Vehicle {

namespace {
using Game::GlobalComponent::Controls;
float StepTime() { return float(engine::Time::FixedDeltaTime()); }
// Zero counts as positive.
float Sign(float v) { return v < 0.f ? -1.f : 1.f; }
}  // namespace

void HelicopterController::Init(DrivableVehicle* vehicle) {
    VehicleController::Init(vehicle);
    // Control stays off until the delayed routine grants it, so the steps in between move nothing.
    IsInitialized = false;
    currentHelicopter = dynamic_cast<DrivableHelicopter*>(vehicle);
    isGrounded = true;
    avaibleToFly = false;
    verticalForce = xTiltAngle = zTiltAngle = zForce = xForce = 0.f;
    deInitAction = nullptr;
    OpenCabine(true);
    StartRoutine(GiveControlAfter(EnterInAnimationLength));
}

void HelicopterController::SetCameraFollowTarget(DrivableVehicle*) {
    // The camera comes with the control, once the cabin has closed.
}

engine::Routine HelicopterController::GiveControlAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    DrivableVehicle* vehicle = Vehicle.Get();
    // An exit begun during the wait leaves its callback set, and control is then not handed over.
    if (!vehicle || deInitAction) co_return;
    VehicleController::SetCameraFollowTarget(vehicle);
    IsInitialized = true;
    if (engine::Rigidbody* body = MainRigidbody.Get()) body->SetAngularDrag(RigidbodyAngularDrag);
}

void HelicopterController::OpenCabine(bool getIn) {
    auto* interior = dynamic_cast<HelicopterSpecific*>(vehicleSpecific.Get());
    DrivableVehicle* vehicle = Vehicle.Get();
    if (!interior || !interior->CabinAnimator || !vehicle || !vehicle->AnimateGetInOut) return;
    interior->CabinAnimator->SetBool(HelicopterSpecific::EnterAnimatorBool, getIn);
    interior->CabinAnimator->SetTrigger(HelicopterSpecific::OpenCabineTrigger);
}

void HelicopterController::FixedUpdate() {
    DrivableHelicopter* heli = currentHelicopter.Get();
    // Comes before the control check because drowning itself clears that flag, yet the descent has
    // to go on in every later step.
    if (heli && heli->InWater()) Drowning();
    if (!IsInitialized || !heli) return;
    VehicleController::FixedUpdate();
    // Asked again in case the base step took control away.
    if (!IsInitialized) return;
    const float dt = StepTime();
    xAccelerationInput = Controls::GetAxis(XAccelerationAxisName);
    // Negated so that a positive axis value lowers the z tilt and, through the second minus in the
    // tilt step, raises the sideways force: input 1 gives -1 degree and +0.5 force per step.
    zAccelerationInput = -Controls::GetAxis(ZAccelerationAxisName);
    verticalMovementInput = Controls::GetAxis(VerticalMovementAxisName);
    // Desktop keys stand in for the panel's climb slider.
    if (verticalMovementInput == 0.f)
        verticalMovementInput = (Controls::GetButton("Jump") ? 1.f : 0.f) - (Controls::GetButton("Crouch") ? 1.f : 0.f);
    // One unit per second, so blades at rest need ten seconds to reach the default lift speed of
    // 10.
    heli->SetBladesRotateSpeed(std::clamp(heli->CurrentBladesRotateSpeed() + dt, 0.f, MaxBladesRotateSpeed));
    avaibleToFly = heli->CurrentBladesRotateSpeed() >= AvaibleToFlyBladesRotateSpeed;
    const engine::Transform& t = heli->transform();
    engine::Rigidbody* body = MainRigidbody.Get();
    // The skids are the helicopter's own: only what lies below them counts.
    engine::RaycastHit hits[4];
    // Starts 0.2 above the origin and runs 1 unit, so it reaches 0.8 below it. Several hits are
    // gathered because the helicopter's own collider may be among them.
    const int n = engine::Physics::RaycastNonAlloc(engine::Ray{t.Position() + t.Up() * 0.2f, -t.Up()}, hits, 4,
                                                   GroundCheckRayDistance, GroundLayerMask,
                                                   engine::QueryTriggerInteraction::Ignore);
    isGrounded = false;
    // Static ground has no rigidbody, so its null differs from the helicopter's body and counts as
    // ground.
    for (int k = 0; k < n; ++k) isGrounded = isGrounded || hits[k].rigidbody != body;
    if (!body) return;
    // With gravity off, the helicopter hovers when the climb force is zero; below lift speed it
    // has its weight back.
    body->SetUseGravity(!avaibleToFly);
    if (!avaibleToFly) return;
    VerticalControl(verticalMovementInput);
    if (isGrounded) {
        // Keeps stick input on the ground from piling up into a sudden lurch at lift-off.
        xTiltAngle = zTiltAngle = zForce = xForce = 0.f;
    } else {
        TiltControl();
        HorizontralRotateControl();
    }
}

void HelicopterController::VerticalControl(float i) {
    const float dt = StepTime();
    float& f = verticalForce;
    // Input along the current force adds 0.2 per step, so full input reaches the limit of 20 from
    // zero in 100 steps. Opposite input first brakes towards zero, and once the force is below
    // about 0.05 it counts as zero and the new direction can build up. At a 0.02 s step, braking
    // takes 10 to 8.8, while no input takes it only to 9.8.
    if (i != 0.f && (Sign(i) == Sign(f) || std::round(f * 10.f) == 0.f))
        f += VerticalMovementVelocity * i;
    else if (i != 0.f)
        f = engine::math::Lerp(f, 0.f, float(VerticalMovementBrakeForce) * dt);
    else
        f = engine::math::Lerp(f, 0.f, dt);
    f = std::clamp(f, -MaxVerticalVelocity, MaxVerticalVelocity);
    DrivableVehicle* v = Vehicle.Get();
    // At the ceiling the full downward force replaces whatever the input asked for.
    if (v && v->transform().Position().y >= MaximumHelicopterY) f = -MaxVerticalVelocity;
    // Pushes along the body's own up axis, so a tilted helicopter is also carried sideways by its
    // climb force.
    if (engine::Rigidbody* body = MainRigidbody.Get())
        body->AddForce(body->transform().Up() * f, engine::ForceMode::Acceleration);
}

void HelicopterController::TiltControl() {
    const float dt = StepTime();
    // Tilt and side force grow per step, not per second: at full input the defaults reach 30
    // degrees after 30 steps and force 25 after 50.
    xTiltAngle = std::clamp(xTiltAngle + xAccelerationInput * TiltAngleSpeed, -MaxTiltAngle, MaxTiltAngle);
    zTiltAngle = std::clamp(zTiltAngle + zAccelerationInput * TiltAngleSpeed, -MaxTiltAngle, MaxTiltAngle);
    zForce = std::clamp(zForce + SideMovementForce * xAccelerationInput, -MaximumSideForce, MaximumSideForce);
    xForce = std::clamp(xForce - SideMovementForce * zAccelerationInput, -MaximumSideForce, MaximumSideForce);
    // Each axis settles by itself once its input is released, so one can level out while the other
    // is still held.
    if (xAccelerationInput == 0.f) {
        xTiltAngle = engine::math::LerpAngle(xTiltAngle, 0.f, dt);
        zForce = engine::math::Lerp(zForce, 0.f, dt);
    }
    if (zAccelerationInput == 0.f) {
        zTiltAngle = engine::math::LerpAngle(zTiltAngle, 0.f, dt);
        xForce = engine::math::Lerp(xForce, 0.f, dt);
    }
    DrivableVehicle* v = Vehicle.Get();
    engine::Rigidbody* body = MainRigidbody.Get();
    if (!v || !body) return;
    const engine::Vec3 e = engine::math::EulerAngles(v->transform().LocalRotation());
    // Only the two tilts are overwritten. The yaw is read back from the current rotation, since it
    // belongs to the heading torque.
    v->transform().SetLocalRotation(engine::math::Euler(xTiltAngle, e.y, zTiltAngle));
    body->AddRelativeForce(engine::Vec3(xForce, 0.f, zForce), engine::ForceMode::Acceleration);
}

void HelicopterController::HorizontralRotateControl() {
    engine::Camera* cam = Game::Character::CameraManager::ViewCameraOrMain();
    DrivableVehicle* v = Vehicle.Get();
    engine::Rigidbody* body = MainRigidbody.Get();
    if (!cam || !v || !body) return;
    const engine::Transform& c = cam->transform();
    // A point 100 units along the camera's view, seen from the helicopter. Its sideways share of
    // the distance sets the turn: a share of 0.5 gives a torque of 100000, -0.5 gives -100000, and
    // a point straight ahead or straight behind gives none.
    const engine::Vec3 p = v->transform().InverseTransformPoint(c.Position() + c.Forward() * 100.f);
    const float len = glm::length(p);
    if (len < 1e-4f) return;
    const float s = p.x / len;
    body->AddRelativeTorque(engine::Vec3(0.f, std::fabs(s) * (s > 0.f ? TorqueForce : -TorqueForce), 0.f));
}

void HelicopterController::StopVehicle(bool) {
    IsInitialized = false;
    // Caps the blades at lift speed; slower blades are left as they are.
    if (DrivableHelicopter* heli = currentHelicopter.Get())
        heli->SetBladesRotateSpeed(std::min(heli->CurrentBladesRotateSpeed(), AvaibleToFlyBladesRotateSpeed));
}

void HelicopterController::Drowning() {
    VehicleController::Drowning();
    IsInitialized = false;
    DrivableHelicopter* heli = currentHelicopter.Get();
    if (!heli) return;
    // Runs every step in water, so after the cap the blades lose one unit per second and stop
    // within ten seconds at the defaults.
    float blades = std::min(heli->CurrentBladesRotateSpeed(), AvaibleToFlyBladesRotateSpeed);
    if (blades > 0.f) blades = std::max(0.f, blades - StepTime());
    heli->SetBladesRotateSpeed(blades);
    // With no stick input the tilt step eases the body level and lets the side forces fade.
    xAccelerationInput = zAccelerationInput = 0.f;
    TiltControl();
    // Full descent input: an upward force left from flight is braked first, then the downward one
    // builds up.
    verticalMovementInput = -1.f;
    VerticalControl(verticalMovementInput);
}

void HelicopterController::DeInit(std::function<void()> finished) {
    DrivableHelicopter* heli = currentHelicopter.Get();
    engine::Rigidbody* body = MainRigidbody.Get();
    if (isGrounded || !heli) {
        if (body) {
            body->SetUseGravity(true);
            body->SetAngularDrag(0.05f);
        }
        if (heli) heli->SetBladesRotateSpeed(std::min(heli->CurrentBladesRotateSpeed(), AvaibleToFlyBladesRotateSpeed));
    } else {
        // In the air the tip-over waits for the jump-out animation, and gravity and drag are
        // restored only then.
        StartRoutine(EvacuationTiltAfter(JumpOutFromHelicopterAnimationLenght));
    }
    IsInitialized = false;
    xTiltAngle = zTiltAngle = zForce = xForce = 0.f;
    OpenCabine(false);
    // Even without a callback a non-empty function is stored, because the pending control routine
    // tests it to see that an exit has begun.
    deInitAction = finished ? std::move(finished) : [] {};
    auto* interior = dynamic_cast<HelicopterSpecific*>(vehicleSpecific.Get());
    if (interior) {
        // The base cleanup and the callback wait for the get-out animation; without an interior
        // they follow at once.
        StartRoutine(DeferredDeInitAfter(interior->GetOutAnimationTime));
        return;
    }
    auto action = std::move(deInitAction);
    VehicleController::DeInit(std::move(action));
}

engine::Routine HelicopterController::EvacuationTiltAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (engine::Rigidbody* body = MainRigidbody.Get()) {
        body->SetUseGravity(true);
        body->SetAngularDrag(0.05f);
        // A velocity change ignores mass, so the body gains 2 units per second sideways at once,
        // while the torque starts it rolling about its forward axis.
        body->AddForce(body->transform().Right() * EvacuationForce, engine::ForceMode::VelocityChange);
        body->AddTorque(-body->transform().Forward() * EvacuationForce, engine::ForceMode::Acceleration);
    }
}

engine::Routine HelicopterController::DeferredDeInitAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    auto action = std::move(deInitAction);
    // A moved-from function has no guaranteed state, so it is emptied explicitly to end the exit
    // mark before the base cleanup runs.
    deInitAction = nullptr;
    VehicleController::DeInit(std::move(action));
}

}  // namespace Game::Vehicle
