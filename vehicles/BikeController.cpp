/*
 * Turns the player's control axes into wheel torque, steering, brakes and animator values for a
 * ridden bicycle. Init prepares the body, finds the two wheels and starts the sit-in routine,
 * which clears crashed_ when it ends. Each physics step then reads the input into shared fields,
 * lets stamina veto the pedalling, and only after that drives and brakes from what is left. A
 * throw-off sets crashed_ and dropped_, which shut out input until the next Init, and DeInit
 * undoes the body constraints and leaves the wheels braked.
 */
#include "vehicles/BikeController.h"

#include "engine/anim/Animator.h"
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
#include "vehicles/CarController.h"
#include "vehicles/DrivableBike.h"
#include "vehicles/SteeringWheels.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Game::Vehicle {

namespace {
using Game::GlobalComponent::Controls;

Game::Character::Player* Rider() {
    auto* access = Game::Character::PlayerInteractionsManager::Instance();
    return access ? access->PlayerBody() : nullptr;
}
}  // namespace

void BikeController::Init(DrivableVehicle* vehicle) {
    VehicleController::Init(vehicle);
    if (!vehicle) return;
    engine::Rigidbody* body = MainRigidbody.Get();
    if (body) {
        // Locks the roll so that two wheels can stand; DropFrom and DeInit lift the lock so the
        // riderless bicycle can fall over.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationZ);
        body->SetMass(BikeMass);
        body->SetMaxAngularVelocity(2.f);
    }
    engine::GameObject& root = body ? body->gameObject() : vehicle->gameObject();
    front_ = rear_ = nullptr;
    engine::WheelCollider* first = nullptr;
    // Without a steering wheel listed, first stays null, so the first wheel found becomes rear_
    // and front_ stays null. Later uses of either pointer therefore check it.
    if (auto* steering = root.GetComponentInChildren<SteeringWheels>(true); steering && !steering->Wheels.empty())
        first = steering->Wheels.front().Get();
    for (engine::WheelCollider* w : root.GetComponentsInChildren<engine::WheelCollider>(false)) {
        // Releases the brakes that DeInit leaves on.
        w->SetBrakeTorque(0.f);
        if (w == first)
            front_ = w;
        else if (!rear_)
            rear_ = w;
    }
    maxSpeed = vehicle->MaxSpeed * CarController::PlayerStat(Game::Character::Stats::StatsList::DrivingMaxSpeed);
    motorInput_ = steerInput_ = leanInput_ = 0.f;
    reversing_ = brakingNow_ = dropped_ = false;
    jumpHeld_ = true;  // the press that got on is not a jump
    // No pedalling until seated.
    crashed_ = true;
    if (auto* bike = dynamic_cast<DrivableBike*>(vehicle))
        if (engine::Animator* a = bike->animator()) a->SetEnabled(true);
    StartRoutine(Sitting());
}

// The vehicle is looked up again after each wait, because it may be gone by the time the routine
// resumes.
engine::Routine BikeController::Sitting() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    co_await engine::WaitSeconds(0.3);
    if (auto* bike = dynamic_cast<DrivableBike*>(Vehicle.Get()))
        if (engine::Animator* a = bike->animator()) a->SetBool("Enter", true);
    co_await engine::WaitSeconds(TimeToSit);
    if (auto* bike = dynamic_cast<DrivableBike*>(Vehicle.Get()))
        if (engine::Animator* a = bike->animator()) a->SetBool("Sit", true);
    // A rider thrown off during the sit-in must not get the pedals back when the routine finishes.
    if (!dropped_) crashed_ = false;
}

float BikeController::Stamina() const {
    Game::Character::Player* rider = Rider();
    return rider ? rider->stats.stamina.Current : 100.f;
}

void BikeController::Inputs() {
    leanInput_ = Controls::GetAxis(LeanAxeName);
    const bool jump = Controls::GetButton(JumpButtonName);
    // Fires on the press only. jumpHeld_ is updated even while crashed_, so a button held through
    // the sit-in does not jump at its end.
    if (jump && !jumpHeld_) Jump();
    jumpHeld_ = jump;
    if (crashed_) {
        motorInput_ = steerInput_ = 0.f;
        return;
    }
    motorInput_ = Controls::GetAxis(ThrottleAxeName);
    steerInput_ = Controls::GetAxis(SteerAxeName);
    engine::Rigidbody* body = MainRigidbody.Get();
    const float forward = body ? glm::dot(body->Velocity(), body->transform().Forward()) : 0.f;
    // Back input counts as reversing only once the bicycle already rolls backwards; until then
    // Braking treats it as the brake.
    reversing_ = motorInput_ < 0.f && forward < 0.f;
}

// Must run between Inputs and Drive, since it vetoes pedalling by zeroing motorInput_. Inputs
// reads the axis afresh each step, so a held pedal goes on spending below the minimum, and stamina
// regenerates only on steps without forward input.
void BikeController::ProceedStamina(float dt) {
    Game::Character::Player* rider = Rider();
    if (!rider) return;
    Game::Character::CharacterStat& stamina = rider->stats.stamina;
    if (motorInput_ <= 0.f) {
        stamina.DoFixedUpdate();
        return;
    }
    stamina.SetAmount(-StaminaPerSecond * dt);
    if (stamina.Current <= MinStaminaToPedal) motorInput_ = 0.f;
}

void BikeController::Jump() {
    engine::Rigidbody* body = MainRigidbody.Get();
    Game::Character::Player* rider = Rider();
    // The rear wheel must touch the ground, so a second jump in the air is refused before any
    // stamina is spent.
    if (!body || !rear_ || !rear_->IsGrounded() || crashed_) return;
    if (rider) rider->stats.stamina.SetAmount(-StaminaPerJump);
    body->AddForce(engine::Vec3(0.f, 1.f, 0.f) * jumpForce);
}

void BikeController::Drive() {
    engine::Rigidbody* body = MainRigidbody.Get();
    // Signed speed along the nose in km/h: 10 m/s forward gives 36, rolling backwards gives a
    // negative value.
    speed_ = body ? glm::dot(body->Velocity(), body->transform().Forward()) * 3.6f : 0.f;
    if (front_) front_->SetSteerAngle(steerInput_ * SteerAngle);
    if (!rear_) return;
    if (std::fabs(speed_) > maxSpeed)
        rear_->SetMotorTorque(0.f);
    else if (reversing_)
        rear_->SetMotorTorque(std::fabs(speed_) < 10.f ? motorInput_ * EngineTorque / 5.f : 0.f);
    else
        rear_->SetMotorTorque(EngineTorque * std::clamp(motorInput_, 0.f, 1.f));
}

void BikeController::Braking() {
    brakingNow_ = false;
    float frontBrake = 0.f, rearBrake = 0.f;
    // Coasting, which includes pedalling vetoed by stamina, drags lightly on both wheels: 2500 /
    // 25 = 100.
    if (std::fabs(motorInput_) <= 0.05f) {
        frontBrake = rearBrake = Brake / 25.f;
    } else if (motorInput_ < 0.f && !reversing_) {
        brakingNow_ = true;
        // The front wheel brakes at a fifth of the rear: full back input gives 500 in front and
        // 2500 behind.
        frontBrake = std::fabs(motorInput_) / 5.f * Brake;
        rearBrake = Brake * std::fabs(motorInput_);
    }
    if (front_) front_->SetBrakeTorque(frontBrake);
    if (rear_) rear_->SetBrakeTorque(rearBrake);
}

void BikeController::Update() {}

void BikeController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!IsInitialized) return;
    const float dt = float(engine::Time::FixedDeltaTime());
    Inputs();
    ProceedStamina(dt);
    // Leaning pitches the bicycle about its local x axis, only while pedalling: a lean of 0.5
    // gives a torque of 2500.
    if (engine::Rigidbody* body = MainRigidbody.Get(); body && std::fabs(leanInput_) > 0.3f && motorInput_ > 0.f)
        body->AddRelativeTorque(engine::Vec3(leanInput_ * 5000.f, 0.f, 0.f));
    Drive();
    Braking();
    if (auto* bike = dynamic_cast<DrivableBike*>(Vehicle.Get()))
        if (engine::Animator* a = bike->animator()) {
            // Maps steering from -1..1 to 0..1, so straight ahead is 0.5.
            a->SetFloat("Steer", (steerInput_ + 1.f) * 0.5f);
            // The cast truncates towards zero, so partial input such as 0.9 gives 0.
            a->SetInteger("Direction", int(motorInput_));
            // Scaled so that top speed reads 4; the floor of 1 prevents division by zero.
            a->SetFloat("Speed", speed_ * 4.f / std::max(maxSpeed, 1.f));
            a->SetBool("Revers", reversing_);
        }
}

void BikeController::LateUpdate() {
    if (!IsInitialized) return;
    DrivableVehicle* vehicle = Vehicle.Get();
    const bool grounded = (front_ && front_->IsGrounded()) || (rear_ && rear_->IsGrounded());
    if (!vehicle || !grounded) return;
    // Keeps pitch and yaw and zeroes the roll, only while a wheel touches the ground.
    const engine::Vec3 e = engine::math::EulerAngles(transform().Rotation());
    vehicle->transform().SetRotation(engine::math::Euler(e.x, e.y, 0.f));
}

void BikeController::DropFromSpeed(float relativeSpeed) {
    // A missing wheel counts as off the ground.
    const bool airborne = (!front_ || !front_->IsGrounded()) && (!rear_ || !rear_->IsGrounded());
    if (std::fabs(relativeSpeed) >= DropSpeed || airborne) DropFrom();
}

void BikeController::DropFrom() {
    using Game::Character::PlayerInteractionsManager;
    auto* access = PlayerInteractionsManager::Instance();
    if (dropped_ || !IsInitialized || !access || !access->IsPossibleGetOut()) return;
    Game::Character::Player* rider = access->PlayerBody();
    engine::Rigidbody* body = MainRigidbody.Get();
    DrivableVehicle* vehicle = Vehicle.Get();
    if (!rider || !body || !vehicle) return;
    // Set only after every check has passed, so a refused throw can be tried again; from here on
    // repeated knocks are ignored.
    dropped_ = true;
    crashed_ = true;
    // Above the saddle, higher still when the bicycle lies over.
    const float lift = vehicle->transform().Up().y < 0.4f ? 4.f : 2.f;
    // Upright, this is 2 units above the origin. Lying flat, it is 2 along the bicycle's sideways
    // up axis plus 2 straight up.
    const engine::Vec3 at = vehicle->transform().Position() + vehicle->transform().Up() * 2.f +
                            engine::Vec3(0.f, lift - 2.f, 0.f);
    // Read before the rider gets out, so the ragdoll is given the speed the bicycle had at the
    // knock.
    const engine::Vec3 carried = body->Velocity();
    access->GetOutFromVehicle(true);
    rider->transform().SetPosition(at);
    rider->ResetRotation();
    body->SetConstraints(engine::RigidbodyConstraints::None);
    rider->ReplaceOnRagdoll(true, carried, false);
}

void BikeController::DeInit(std::function<void()> finished) {
    if (engine::Rigidbody* body = MainRigidbody.Get()) {
        body->SetConstraints(engine::RigidbodyConstraints::None);
        body->SetCenterOfMass(primordialCenterOfMass);
        body->ResetInertiaTensor();
    }
    motorInput_ = 0.f;
    if (rear_) rear_->SetMotorTorque(0.f);
    // Full brakes keep the parked bicycle from rolling; they must be set before the wheel pointers
    // are cleared below.
    if (front_) front_->SetBrakeTorque(Brake);
    if (rear_) rear_->SetBrakeTorque(Brake);
    front_ = rear_ = nullptr;
    if (auto* bike = dynamic_cast<DrivableBike*>(Vehicle.Get()))
        if (engine::Animator* a = bike->animator()) {
            a->SetBool("Sit", false);
            a->SetBool("Enter", false);
            a->SetEnabled(false);
        }
    VehicleController::DeInit(std::move(finished));
}

}  // namespace Game::Vehicle
