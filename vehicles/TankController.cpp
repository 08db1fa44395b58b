/*
 * Drives a tank from two input axes by setting motor and brake torques on two rows of wheels and
 * adding a turning torque to the hull. Init collects the wheels and DeInit drops them again; the
 * controller holds plain pointers to them in between. In each physics step Engine and Braking use
 * the stored inputs, speed figure and reverse flag, and Inputs then refreshes these for the next
 * step. The engine sound is set last, from the fresh values.
 */
#include "vehicles/TankController.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/Controls.h"
#include "vehicles/CarController.h"
#include "vehicles/DrivableTank.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Game::Vehicle {

namespace {
using Game::GlobalComponent::Controls;

// Keeps the order of the list, which matters: the first wheel of a row supplies its rpm and the
// third decides whether the hull may pivot.
std::vector<engine::WheelCollider*> Live(const std::vector<engine::Weak<engine::WheelCollider>>& wheels) {
    std::vector<engine::WheelCollider*> out;
    for (const auto& w : wheels)
        if (w) out.push_back(w.Get());
    return out;
}
}  // namespace

void TankController::Init(DrivableVehicle* vehicle) {
    EnableEngine();
    VehicleController::Init(vehicle);
    auto* tank = dynamic_cast<DrivableTank*>(vehicle);
    // A vehicle that is no tank leaves both rows empty; the methods below then take the wheel rpm
    // as 0.
    left_ = tank ? Live(tank->WheelCollidersLeft) : std::vector<engine::WheelCollider*>{};
    right_ = tank ? Live(tank->WheelCollidersRight) : std::vector<engine::WheelCollider*>{};
    for (engine::WheelCollider* w : left_) w->SetBrakeTorque(0.f);
    for (engine::WheelCollider* w : right_) w->SetBrakeTorque(0.f);
    // Worked out from the vehicle's own value at each Init, so the player's factor does not pile
    // up over several rides.
    if (vehicle) MaxSpeed = vehicle->MaxSpeed * CarController::PlayerStat(Game::Character::Stats::StatsList::DrivingMaxSpeed);
    if (engine::Rigidbody* body = MainRigidbody.Get()) body->SetMaxAngularVelocity(MaxAngularVelocity);
    motorInput_ = steerInput_ = 0.f;
    lastVelocity_ = 0.f;
    reversing_ = false;
}

void TankController::Inputs() {
    motorInput_ = Controls::GetAxis(ThrottleAxeName);
    steerInput_ = Controls::GetAxis(SteerAxeName);
    engine::Rigidbody* body = MainRigidbody.Get();
    if (!body) return;
    const float firstLeft = left_.empty() ? 0.f : left_.front()->Rpm();
    const float firstRight = right_.empty() ? 0.f : right_.front()->Rpm();
    // Throttle back means reversing only once the first left wheel is below SpeedToReversing;
    // above it the same input makes Braking slow the tank down.
    reversing_ = motorInput_ < 0.f && firstLeft < SpeedToReversing;
    // Rolling backwards without reversing on purpose: the steering turns the other way.
    if (firstLeft < MoveDownRpm && firstRight < MoveDownRpm && !reversing_) steerInput_ = -steerInput_;
    const float dt = float(engine::Time::FixedDeltaTime());
    speed_ = glm::length(body->Velocity()) * ToShowSpeedMultipler;
    const float forward = glm::dot(body->Velocity(), body->transform().Forward());
    const float acceleration = (forward - lastVelocity_) / dt;
    lastVelocity_ = forward;
    // Drag grows with forward acceleration and is 0 when slowing down. Gaining 0.1 of speed in a
    // step of 0.02 s is an acceleration of 5, which gives a drag of 0.5.
    body->SetDrag(std::clamp(acceleration / AccelerationReducer, 0.f, 1.f));
    // With the default values, both first wheels at 100 rpm give 1000 + 200 * 5 = 2000. Wheels
    // turning against each other cancel out. The result feeds the engine sound alone.
    engineRpm_ = std::clamp(MinEngineRPM + std::fabs(firstLeft + firstRight) * EngineRpmMultipler, MinEngineRPM,
                            MaxEngineRPM);
}

// In reverse both sides pull alike up to ReverseSpeed, and turning is left to the torque in
// Engine. Forwards, steer is added on the left and taken off on the right: throttle 1 with steer
// 0.5 gives 1 (clamped) and 0.5, while throttle 0 with steer 1 gives 1 and -1, a turn on the spot.
float TankController::MotorTorqueFor(const engine::WheelCollider& wheel, float side) const {
    if (reversing_) return speed_ < ReverseSpeed ? motorInput_ * EngineTorque : 0.f;
    if (!wheel.IsGrounded() || wheel.Rpm() >= MaxWheelRpm) return 0.f;
    const float pull = std::clamp(std::clamp(motorInput_, 0.f, 1.f) + std::clamp(steerInput_ * side, -1.f, 1.f), -1.f, 1.f);
    return EngineTorque * pull * EngineTorqueCurve(speed_);
}

void TankController::Engine() {
    const bool over = speed_ > MaxSpeed;
    for (engine::WheelCollider* w : left_) w->SetMotorTorque(over ? 0.f : MotorTorqueFor(*w, 1.f));
    for (engine::WheelCollider* w : right_) w->SetMotorTorque(over ? 0.f : MotorTorqueFor(*w, -1.f));
    engine::Rigidbody* body = MainRigidbody.Get();
    if (!body) return;
    // The hull is turned only with a third wheel on the ground and while it yaws slower than 1
    // rad/s, which caps the turning rate. Acceleration mode makes the effect independent of the
    // mass.
    const bool third = (left_.size() > 2 && left_[2]->IsGrounded()) || (right_.size() > 2 && right_[2]->IsGrounded());
    if (third && std::fabs(body->AngularVelocity().y) < 1.f)
        body->AddRelativeTorque(engine::Vec3(0.f, reversing_ ? -1.f : 1.f, 0.f) * steerInput_ * SteerTorque,
                                engine::ForceMode::Acceleration);
}

// Without throttle the tank rolls freely above SmoothBrakeSpeed and is braked gently below it, by
// 250 / 5 = 50 with the defaults, unless it is steering, so that a turn on the spot is not held
// back. A zero is written too, as that releases the brakes of the step before.
void TankController::Braking() {
    const float firstRpm = left_.empty() ? 0.f : left_.front()->Rpm();
    float brake = 0.f;
    if (motorInput_ == 0.f)
        brake = speed_ < SmoothBrakeSpeed && std::fabs(steerInput_) < 0.1f ? BrakeTorque / SmoothBrakeTorqueReducer : 0.f;
    else if (motorInput_ < -0.1f)
        brake = firstRpm > SpeedToReversing ? BrakeTorque * std::fabs(motorInput_) : 0.f;
    for (engine::WheelCollider* w : left_) w->SetBrakeTorque(brake);
    for (engine::WheelCollider* w : right_) w->SetBrakeTorque(brake);
}

void TankController::AudioSetup() {
    engine::AudioSource* source = EngineAudioSource.Get();
    if (!source) return;
    const float dt = float(engine::Time::FixedDeltaTime());
    const float a = std::clamp(std::clamp(motorInput_, 0.f, 1.f) + std::clamp(std::fabs(steerInput_), 0.f, 0.5f), 0.35f, 0.85f);
    // Idling with the defaults, r is (1000 - 667) / 6000 = 0.06 and a is 0.35, so the pitch drifts
    // toward about 0.64.
    const float r = (engineRpm_ - MinEngineRPM / 1.5f) / (MinEngineRPM + MaxEngineRPM);
    source->pitch = engine::math::Lerp(source->pitch, engine::math::Lerp(0.4f, 1.f, r + a), 2.f * dt);
    if (!source->isPlaying() && source->clip()) source->Play();
}

void TankController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!IsInitialized || !engineEnabled) return;
    // The engine and brakes act on the inputs of the step before, as they are read last.
    Engine();
    Braking();
    Inputs();
    AudioSetup();
}

void TankController::DisableEngine() {
    VehicleController::DisableEngine();
    if (engine::AudioSource* s = EngineAudioSource.Get()) s->Stop();
}

void TankController::Drowning() {
    VehicleController::Drowning();
    for (engine::WheelCollider* w : left_) w->SetBrakeTorque(BrakeTorque);
    for (engine::WheelCollider* w : right_) w->SetBrakeTorque(BrakeTorque);
}

void TankController::DeInit(std::function<void()> finished) {
    for (engine::WheelCollider* w : left_) {
        w->SetMotorTorque(0.f);
        w->SetBrakeTorque(BrakeTorque * DeInitBrakeMultipler);
    }
    for (engine::WheelCollider* w : right_) {
        w->SetMotorTorque(0.f);
        w->SetBrakeTorque(BrakeTorque * DeInitBrakeMultipler);
    }
    // Cleared before the base class runs, so that nothing it calls can reach the old wheels
    // through this controller.
    left_.clear();
    right_.clear();
    VehicleController::DeInit(std::move(finished));
}

}  // namespace Game::Vehicle
