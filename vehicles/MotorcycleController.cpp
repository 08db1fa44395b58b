/*
 * Turns throttle, steering and lean axes into wheel torque, brake torque and body forces for a
 * ridden two-wheeler. Each physics step measures the speed, reads the inputs, drives, shifts gears
 * and brakes, in that order, because the later stages use the speed, motorInput_ and reversing_
 * set by the earlier ones. Roll is kept out of the physics and written in LateUpdate from the
 * smoothed steering. A hard impact or a knock in the air ends the ride through DropFrom, while
 * DeInit puts the body back and leaves the brakes on.
 */
#include "vehicles/MotorcycleController.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/Controls.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "player/StatsManager.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/MotorcycleSpecific.h"
#include "vehicles/SteeringWheels.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Game::Vehicle {

namespace {
using Game::GlobalComponent::Controls;

}  // namespace

void MotorcycleController::Init(DrivableVehicle* vehicle) {
    CarController::Init(vehicle);
    if (!vehicle) return;
    // The cast gives null when the interior is of another kind; the lean limit and helm angle then
    // fall back to 35 and 40.
    motorcycleSpecific_ = dynamic_cast<MotorcycleSpecific*>(vehicleSpecific.Get());
    MotorcycleSpecific* interior = motorcycleSpecific_.Get();
    leanAngle_ = interior ? interior->MaxLeanAngle : 35.f;
    helm_ = interior ? interior->Helm : engine::Weak<engine::GameObject>();
    // Helm degrees per degree of wheel steer: 40 / 40 = 1 with the defaults. SteerAngle must not
    // be zero here.
    helmAngleMultiplier_ = (interior ? interior->HelmAngle : 40.f) / SteerAngle;
    if (engine::GameObject* h = helm_.Get()) helmStartRotation_ = engine::math::EulerAngles(h->transform().LocalRotation());
    if (engine::Rigidbody* body = MainRigidbody.Get()) {
        // Physics may not roll the bike while it is ridden; LateUpdate sets the roll itself, and
        // DropFrom lifts the lock.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
        body->SetMass(BikeMass);
        body->SetMaxAngularVelocity(2.f);
    }
    front_ = rear_ = nullptr;
    // The first steering wheel becomes the front one and the first other wheel the rear one.
    // Either may stay null, so later uses check for it.
    engine::WheelCollider* first = steerWheels.empty() ? nullptr : steerWheels.front();
    for (engine::WheelCollider* w : wheels) {
        if (w == first)
            front_ = w;
        else if (!rear_)
            rear_ = w;
    }
    maxSpeed = vehicle->MaxSpeed * PlayerStat(Game::Character::Stats::StatsList::DrivingMaxSpeed);
    motorInput_ = steerInput_ = leanInput_ = 0.f;
    reversing_ = crashed_ = dropped_ = false;
}

bool MotorcycleController::AnyWheelGrounded() const {
    return (front_ && front_->IsGrounded()) || (rear_ && rear_->IsGrounded());
}

void MotorcycleController::Update() {
    // The steering is the physics step's; only the knock timer runs per frame.
    if (hitTimer > -1.f) hitTimer -= 2.f * float(engine::Time::DeltaTime());
}

void MotorcycleController::Inputs(float dt) {
    DrivableVehicle* vehicle = Vehicle.Get();
    // Deep water cuts the throttle and the engine sound before any axis is read.
    if (vehicle && vehicle->DeepInWater && vehicle->InWater()) {
        motorInput_ = 0.f;
        if (engine::AudioSource* s = EngineAudioSource.Get()) s->Stop();
        return;
    }
    // Read ahead of the crash and engine check, so leaning by hand still works with the engine
    // off.
    leanInput_ = Controls::GetAxis(LeanAxeName);
    if (crashed_ || !engineEnabled) {
        motorInput_ = steerInput_ = 0.f;
        reversing_ = false;
        return;
    }
    motorInput_ = Controls::GetAxis(ThrottleAxeName);
    const float h = Controls::GetAxis(SteerAxeName);
    // Steering follows the axis more slowly at speed: with dt 0.02 and 90 of 180 km/h the rate is
    // 4 * 0.02 * (1 - 0.25 * 0.5) = 0.07. A released axis makes it 0.35, so the bars centre five
    // times faster.
    float rate = LeanRate * dt * (1.f - SteerSpeedRate * std::fabs(speed) / std::max(maxSpeed, 1.f));
    if (h == 0.f) rate *= 5.f;
    steerInput_ = engine::math::Lerp(steerInput_, h, rate);
    engine::Rigidbody* body = MainRigidbody.Get();
    const float forward = body ? glm::dot(body->Velocity(), body->transform().Forward()) : 0.f;
    // A negative throttle means reverse once the bike has almost stopped or rolls backwards; while
    // it still moves forward, Braking treats the same input as the brake.
    reversing_ = motorInput_ < 0.f && forward < 0.1f;
}

void MotorcycleController::Drive() {
    engine::Rigidbody* body = MainRigidbody.Get();
    DrivableVehicle* vehicle = Vehicle.Get();
    if (!body || !vehicle) return;
    const float limit = std::max(maxSpeed, 1.f);
    // Full steer shrinks with speed: 40 degrees at rest, 35 at half the limit, 30 at the limit.
    // The floor of 1 on the limit prevents a division by zero.
    const float steer = SteerAngle * steerInput_ * (1.f - SteerSpeedRate * std::fabs(speed) / limit);
    if (front_) front_->SetSteerAngle(steer);
    if (engine::GameObject* h = helm_.Get())
        h->transform().SetLocalRotation(engine::math::Euler(helmStartRotation_.x, helmStartRotation_.y,
                                                            helmStartRotation_.z + steer * helmAngleMultiplier_));
    if (!rear_) return;
    // Above the limit the early return drops both the wheel torque and the extra push, so the bike
    // coasts back under it.
    if (std::fabs(speed) > limit) {
        rear_->SetMotorTorque(0.f);
        return;
    }
    if (!reversing_) {
        const float v = Controls::GetAxis(ThrottleAxeName);
        // An extra force on the body, on top of the wheel torque; it needs forward throttle, a
        // wheel on the ground and a running engine.
        const float push = v > 0.f && AnyWheelGrounded() && engineEnabled
                               ? vehicle->Acceleration * PlayerStat(Game::Character::Stats::StatsList::CarAcceleration) * v
                               : 0.f;
        // The gear factor is clamped, so full throttle gives between 150 and 3000 with the default
        // torque of 1500.
        rear_->SetMotorTorque(EngineTorque * std::clamp(motorInput_, 0.f, 1.f) * std::clamp(gearEffect, 0.1f, 2.f));
        body->AddForce(body->transform().Forward() * 100.f * push);
    } else {
        // Reversing is held to walking pace whichever way the body rolls.
        rear_->SetMotorTorque(std::fabs(speed) < 10.f ? motorInput_ * EngineTorque * 0.25f : 0.f);
    }
}

void MotorcycleController::Braking() {
    engine::Rigidbody* body = MainRigidbody.Get();
    isBraking = false;
    float frontBrake = 0.f, rearBrake = 0.f;
    // With the throttle released both wheels drag lightly, 2500 / 25 = 100, which slows the bike
    // without counting as braking.
    if (std::fabs(motorInput_) <= 0.05f) {
        frontBrake = rearBrake = Brake / 25.f;
    } else if (motorInput_ > 0.05f || reversing_) {
        frontBrake = rearBrake = 0.f;
    } else {
        // Reached with a negative throttle while not reversing. At -1 the front brake gets 500 and
        // the rear 2500, and the negative input turns the body force into a backward push of 250.
        isBraking = true;
        frontBrake = std::fabs(motorInput_) / 5.f * Brake;
        rearBrake = Brake * std::fabs(motorInput_);
        if (body && AnyWheelGrounded()) body->AddForce(body->transform().Forward() * motorInput_ * Brake / 10.f);
    }
    if (front_) front_->SetBrakeTorque(frontBrake);
    if (rear_) rear_->SetBrakeTorque(rearBrake);
}

void MotorcycleController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!IsInitialized) return;
    const float dt = float(engine::Time::FixedDeltaTime());
    // Measured first, since the steering rate, the steer angle and the torque cut-off below depend
    // on it.
    speed = CalcSpeedKmh();
    Inputs(dt);
    if (auto* access = Game::Character::PlayerInteractionsManager::Instance())
        if (Game::Character::Player* rider = access->PlayerBody()) rider->stats.stamina.DoFixedUpdate();
    Drive();
    ShiftGears(motorInput_);
    ProceedEnginePitchSound(motorInput_);
    Braking();
    BrakeEffect();
    // Leaning forward or back by hand.
    if (engine::Rigidbody* body = MainRigidbody.Get(); body && std::fabs(leanInput_) > 0.5f)
        body->AddRelativeTorque(engine::Vec3((AnyWheelGrounded() ? 2000.f : 5000.f) * leanInput_, 0.f, 0.f));
}

void MotorcycleController::LateUpdate() {
    if (!IsInitialized) return;
    engine::Rigidbody* body = MainRigidbody.Get();
    DrivableVehicle* vehicle = Vehicle.Get();
    // No lean is imposed in the air or when the bike lies past its side; its rotation is then left
    // to the physics.
    if (!body || !vehicle || !AnyWheelGrounded() || vehicle->transform().Up().y <= 0.f) return;
    // The sign is opposite to the steering: full steer of 1 asks for a roll of -35 degrees.
    float lean = -leanAngle_ * steerInput_;
    // In the low speed range the lean grows with speed, so a nearly still bike stays upright: 30
    // of 180 km/h gives a sixth of the angle, about 5.8 degrees.
    if (speed <= speedToNextGear) lean *= std::clamp(speed / std::max(maxSpeed, 1.f), 0.f, 1.f);
    const engine::Vec3 e = engine::math::EulerAngles(transform().Rotation());
    const float roll = engine::math::LerpAngle(e.z, lean, LeanRate * float(engine::Time::DeltaTime()));
    vehicle->transform().SetRotation(engine::math::Euler(e.x, e.y, roll));
}

void MotorcycleController::DropFromSpeed(float relativeSpeed) {
    // A missing wheel counts as off the ground. In the air the rider is thrown whatever the impact
    // speed.
    const bool airborne = (!front_ || !front_->IsGrounded()) && (!rear_ || !rear_->IsGrounded());
    if (std::fabs(relativeSpeed) >= DropSpeed || airborne) DropFrom();
}

void MotorcycleController::DropFrom() {
    using Game::Character::PlayerInteractionsManager;
    auto* access = PlayerInteractionsManager::Instance();
    // dropped_ limits this to one throw per ride; Init clears it for the next.
    if (dropped_ || !IsInitialized || !access || !access->IsPossibleGetOut() || !IsActiveAndEnabled()) return;
    Game::Character::Player* rider = access->PlayerBody();
    engine::Rigidbody* body = MainRigidbody.Get();
    if (!rider || !body) return;
    // Set before the exit call, so a second DropFrom arriving during it returns at once.
    dropped_ = true;
    crashed_ = true;
    // Taken before the exit, so the ragdoll inherits the speed of the ride whatever the exit does
    // to the body.
    const engine::Vec3 carried = body->Velocity();
    body->SetConstraints(engine::RigidbodyConstraints::None);
    access->GetOutFromVehicle(true);
    // Off the saddle and tumbling on with the bike's speed.
    rider->transform().SetPosition(rider->transform().Position() + engine::Vec3(0.f, 1.f, 0.f));
    rider->ReplaceOnRagdoll(true, carried, false);
    // Cleared again after the exit, so the bike ends free to topple even if the constraints were
    // changed in between.
    body->SetConstraints(engine::RigidbodyConstraints::None);
}

void MotorcycleController::DeInit(std::function<void()> finished) {
    if (engine::GameObject* h = helm_.Get()) h->transform().SetLocalRotation(engine::math::Euler(helmStartRotation_));
    if (engine::Rigidbody* body = MainRigidbody.Get()) {
        body->SetCenterOfMass(primordialCenterOfMass);
        body->ResetInertiaTensor();
    }
    motorInput_ = 0.f;
    if (rear_) rear_->SetMotorTorque(0.f);
    // The brakes go on while the wheel pointers still exist; they are cleared just below, before
    // the base class takes over the callback.
    if (front_) front_->SetBrakeTorque(Brake);
    if (rear_) rear_->SetBrakeTorque(Brake);
    front_ = rear_ = nullptr;
    CarController::DeInit(std::move(finished));
}

}  // namespace Game::Vehicle
