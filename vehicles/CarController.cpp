/*
 * Turns the input axes into car motion in the physics step: measure forward speed, decide on
 * braking, update gear and engine pitch, then apply pull force, wheel torques, yaw torque and
 * stabilization. Init collects the wheels and clips and derives the gear step that the gear, pitch
 * and brake sound code share, so it has to run first for these to fit the vehicle. DeInit brakes
 * and releases the wheels, then finishes at once or, with an exit animation, after its length.
 */
#include "vehicles/CarController.h"

#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/Controls.h"
#include "hud/PointSoundManager.h"
#include "player/StatsManager.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleStatus.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Game::Vehicle {

namespace {
using Game::GlobalComponent::Controls;

float Sign(float v) { return v < 0.f ? -1.f : 1.f; }
float StepTime() { return float(engine::Time::FixedDeltaTime()); }
}  // namespace

float CarController::PlayerStat(Game::Character::Stats::StatsList stat) {
    auto* stats = Game::Character::Stats::StatsManager::Instance();
    const float v = stats ? stats->GetPlayerStat(stat) : 0.f;
    // Callers multiply by this value, so a stat of zero or below also counts as 1 instead of
    // wiping out all speed or pull.
    return v > 0.f ? v : 1.f;
}

bool CarController::IsBraking(float throttle, float speedKmh) {
    // With throttle -1, 0.9 km/h truncates to 0 and is no braking, so the car can pass into
    // reverse, while 5.7 km/h gives -5 and brakes.
    return throttle * float(int(speedKmh)) < 0.f;
}

float CarController::CalcMaxSpeed(bool isReverse) const {
    DrivableVehicle* v = Vehicle.Get();
    float m = v ? v->MaxSpeed : 100.f;
    if (isReverse) m *= 0.5f;
    return m * PlayerStat(Game::Character::Stats::StatsList::DrivingMaxSpeed);
}

float CarController::CalcSpeedKmh() const {
    engine::Rigidbody* body = MainRigidbody.Get();
    // The projection on the forward axis leaves out sideways sliding and is negative in reverse;
    // 3.6 turns m/s into km/h, so 10 m/s reads as 36.
    return body ? glm::dot(body->Velocity(), body->transform().Forward()) * 3.6f : 0.f;
}

bool CarController::OnGround() const {
    // Without this, a car with no wheels would pass the loop and count as grounded.
    if (wheels.empty()) return false;
    for (engine::WheelCollider* w : wheels)
        if (!w->IsGrounded()) return false;
    return true;
}

void CarController::Init(DrivableVehicle* vehicle) {
    VehicleController::Init(vehicle);
    if (!vehicle) return;
    engine::Rigidbody* body = MainRigidbody.Get();
    engine::GameObject& root = body ? body->gameObject() : vehicle->gameObject();
    wheels = root.GetComponentsInChildren<engine::WheelCollider>(false);
    steerWheels.clear();
    if (auto* steering = root.GetComponentInChildren<SteeringWheels>(true))
        for (auto& w : steering->Wheels)
            if (w) steerWheels.push_back(w.Get());
    // StopVehicle and Drowning leave brake torque on the wheels, which would hold the car on its
    // next use.
    for (engine::WheelCollider* w : wheels) w->SetBrakeTorque(0.f);
    carSpecific = dynamic_cast<CarSpecific*>(vehicleSpecific.Get());
    vehicleStatus = vehicle->GetVehicleStatus();
    gearShiftClip.reset();
    engineClips.clear();
    if (VehicleSound* sounds = vehicle->SoundsPrefab.Get()) {
        gearShiftClip = sounds->GearShiftSound;
        engineClips = sounds->EngineSounds;
    }
    // Clips set on the interior win over those of the sounds prefab, each kind separately, so a
    // car may replace only one of them.
    if (CarSpecific* car = carSpecific.Get()) {
        if (!car->EngineSounds.empty()) engineClips = car->EngineSounds;
        if (car->GearShiftSound) gearShiftClip = car->GearShiftSound;
        if (car->BrakeSound)
            if (engine::AudioSource* brake = BrakeAudioSource.Get()) {
                brake->SetClip(car->BrakeSound);
                brake->loop = true;
            }
    }
    if (engine::AudioSource* engineSource = EngineAudioSource.Get()) engineSource->pitch = StartPitch;
    const float m = CalcMaxSpeed(false);
    // A top speed of 100 gives (100 - 30) / 5 = 14 km/h per gear and a pause of 100 / (14 * 6),
    // about 1.19 s. The top speed cancels out of the pause, so faster cars shift no slower.
    speedToNextGear = (m - m * lastGearOverallPercentage) / 5.f;
    shiftGearTimeOut = m / (speedToNextGear * float(GearsCount));
    currGear = 0;
    gearEffect = 1.f;
    shiftGearTimer = 0.f;
    averageSpeed = 0.f;
    deInitAction = nullptr;
    inited = true;
}

void CarController::Animate(DrivableVehicle* vehicle) {
    CarSpecific* car = carSpecific.Get();
    if (!car || !car->CarAnimator || !vehicle || !vehicle->AnimateGetInOut) return;
    if (engine::Animator* door = car->DoorAnim.Get()) door->SetTrigger("CloseDoor");
    car->CarAnimator->SetBool(CarSpecific::EnterInCarAnimatorBool, true);
    car->CarAnimator->SetTrigger(CarSpecific::LeftDoorOpenTrigger);
}

void CarController::Update() {
    if (!IsInitialized) return;
    const float h = Controls::GetAxis(SteerAxeName);
    for (engine::WheelCollider* w : steerWheels) w->SetSteerAngle(h * SteerMaxAngle);
    if (hitTimer > -1.f) hitTimer -= 2.f * float(engine::Time::DeltaTime());
}

void CarController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!IsInitialized) return;
    const float dt = StepTime();
    speed = CalcSpeedKmh();
    const float v = Controls::GetAxis(ThrottleAxeName);
    const float h = Controls::GetAxis(SteerAxeName);
    isBraking = IsBraking(v, speed);
    BrakeEffect();
    // Braking was judged from the raw axis above, so a disabled engine takes away the pull but
    // leaves the brake lights and, below the speed limit, the brake torque.
    const float throttle = engineEnabled ? v : 0.f;
    ShiftGears(throttle);
    ProceedEnginePitchSound(throttle);
    engine::Rigidbody* body = MainRigidbody.Get();
    DrivableVehicle* vehicle = Vehicle.Get();
    if (!body || !vehicle) return;
    // Over the top speed only a throttle against the motion acts (the limit in reverse is
    // compared by size, so reversing is held to half speed too).
    const bool overLimit = std::fabs(speed) >= CalcMaxSpeed(speed < 0.f);
    const bool opposes = throttle * speed < 0.f;
    if (!overLimit || opposes) {
        // The pull needs every wheel on the ground, while the wheel torques below are set in the
        // air as well.
        if (OnGround())
            body->AddRelativeForce(engine::Vec3(0.f, 0.f, 1.f) * throttle * PullForce * dt * gearEffect *
                                   vehicle->Acceleration *
                                   PlayerStat(Game::Character::Stats::StatsList::CarAcceleration));
        // The torque is shared out: full throttle, a 0.02 s step and four wheels give 30000 * 0.02
        // / 4 = 150 each.
        const float perWheel = wheels.empty() ? 0.f : dt * throttle * EngineTorque / float(wheels.size());
        for (engine::WheelCollider* w : wheels) {
            w->SetMotorTorque(isBraking ? 0.f : perWheel);
            w->SetBrakeTorque(isBraking ? BrakingTorque : 0.f);
        }
    } else {
        // Clearing both torques lets the car coast back under the limit; values from the previous
        // step would otherwise stay on the wheels.
        for (engine::WheelCollider* w : wheels) {
            w->SetMotorTorque(0.f);
            w->SetBrakeTorque(0.f);
        }
    }
    // The sign of the speed flips the yaw in reverse, as a car backing up with the same wheel
    // angle turns the other way.
    body->AddRelativeTorque(engine::Vec3(0.f, 1.f, 0.f) * Sign(speed) * h * RotateForce * dt);
    vehicle->ApplyStabilization(dt * StabilizationForce);
}

// Allows one gear change per pause. An upshift halves gearEffect, which stays near 0.5 while the
// pause lasts, because of the early return, and then eases back to 1 as long as there is throttle
// and motion.
void CarController::ShiftGears(float throttle) {
    const float dt = StepTime();
    shiftGearTimer -= dt;
    if (shiftGearTimer > 0.f) return;
    if (std::fabs(throttle) < 0.2f || std::fabs(speed) < 0.1f) return;
    const float g = float(currGear), s = speedToNextGear;
    // Despite its name this is only the rate of the easing at the end. With a 14 km/h step, gear 2
    // at 28 km/h gives 1 - 0.5 * (2/6 + 1), about 0.33, so the pull recovers more slowly towards
    // the top of a gear.
    float target = 1.f - 0.5f * (g / float(GearsCount) + (speed - s * (g - 1.f)) / s);
    if (speed <= 0.f && currGear != 0) {
        currGear = 0;
        shiftGearTimer = shiftGearTimeOut;
        target = 1.f;
    }
    // With a step of 14, gears 1 and 2 both need more than 14 km/h, gear 3 more than 28 and gear 6
    // more than 70. Gear 3 is left only below 21, and this half step of slack keeps the box from
    // switching back and forth at a threshold.
    if (speed > s && currGear <= GearsCount - 1 && speed > s * float(currGear)) {
        ++currGear;
        gearEffect = 0.5f;
        shiftGearTimer = shiftGearTimeOut;
    } else if (currGear >= 2 && speed + s * 0.5f < s * float(currGear - 1)) {
        --currGear;
        shiftGearTimer = shiftGearTimeOut;
    }
    gearEffect = engine::math::Lerp(gearEffect, 1.f, std::fabs(target) * dt);
}

// Picks a pitch range by gear and moves the source towards an aim taken from the smoothed speed.
// reducePitch remembers that the throttle was released or the brakes used: the pitch sinks to the
// low end, and on the next throttle it climbs gradually until it is within 0.01 of the aim, after
// which it follows the aim directly.
void CarController::ProceedEnginePitchSound(float throttle) {
    engine::AudioSource* source = EngineAudioSource.Get();
    if (!MainRigidbody || !source) return;
    const float dt = StepTime();
    averageSpeed = engine::math::Lerp(averageSpeed, speed, dt);
    const float p = carSpecific ? carSpecific->PitchOffset : 0.f;
    float low, high, aim;
    if (currGear <= 1) {
        low = p + 0.4f;
        high = p + 1.5f;
        aim = low + (std::fabs(averageSpeed) / speedToNextGear + p) * low;
    } else {
        low = p + 0.45f;
        high = p + 2.f;
        // Dividing by the gear makes the note drop on an upshift: with no offset and a step of 14,
        // 42 km/h aims at 1.0 in gear 3 and 0.75 in gear 4.
        aim = p + averageSpeed / (speedToNextGear * float(currGear));
    }
    bool r = false;
    if (std::fabs(throttle) < 0.1f) {
        reducePitch = true;
    } else {
        // The old flag is kept in r so that the branches below can tell throttle coming back from
        // throttle still released.
        r = reducePitch;
        ProceedEngineSound(currGear);
    }
    if (isBraking || (reducePitch && !r)) {
        reducePitch = true;
        source->pitch = engine::math::Lerp(source->pitch, low, 5.f * dt);
    } else if (r) {
        source->pitch = std::clamp(engine::math::Lerp(source->pitch, aim, 5.f * dt), low, high);
        if (std::fabs(source->pitch - aim) <= 0.01f) reducePitch = false;
    } else if (OnGround()) {
        source->pitch = std::clamp(aim, low, high);
    } else {
        // In the air the pitch drifts to half the upper bound, whatever the speed.
        source->pitch = engine::math::Lerp(source->pitch, high * 0.5f, high * dt);
    }
    // A negative PitchOffset can pull the range down to zero or below, so the pitch gets a floor.
    source->pitch = std::max(source->pitch, 0.05f);
}

void CarController::ProceedEngineSound(int id) {
    engine::AudioSource* source = EngineAudioSource.Get();
    if (!source || engineClips.empty()) return;
    // The gear is clamped to the clips at hand: with three clips, gears 2 to 6 all use the last
    // one. The shift sound goes with a change of clip, so those gears pass without it.
    const auto& clip = engineClips[size_t(std::clamp(id, 0, int(engineClips.size()) - 1))];
    if (clip && clip != source->clip()) {
        if (gearShiftClip)
            if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance())
                sounds->PlaySoundAtPoint(transform().Position(), gearShiftClip, 1.f);
        source->SetClip(clip);
        source->loop = true;
    }
    if (!source->isPlaying()) source->Play();
}

void CarController::BrakeEffect() {
    CarSpecific* car = carSpecific.Get();
    if (!car || car->Taillights.empty()) return;
    if (engine::AudioSource* brake = BrakeAudioSource.Get()) {
        if (brake->isPlaying() != isBraking) {
            // The sound starts only above one gear step of speed, but once started it lasts until
            // braking ends or a wheel leaves the ground.
            if (std::fabs(speed) > speedToNextGear && isBraking)
                brake->Play();
            else
                brake->Stop();
        }
        if (!OnGround()) brake->Stop();
    }
    // The first light stands for all of them, so the list is walked only when the braking state
    // changes.
    engine::GameObject* first = car->Taillights.front().Get();
    if (first && first->ActiveSelf() != isBraking)
        for (auto& light : car->Taillights)
            if (engine::GameObject* l = light.Get()) l->SetActive(isBraking);
}

void CarController::Particles(const engine::Collision& collision) {
    if (collision.contacts.empty() || !ScratchParticles) return;
    const engine::Vec3 n = collision.contacts.front().normal;
    const engine::Vec3 v = collision.relativeVelocity;
    // For a unit normal this is the velocity without its part along the normal: n = (0, 1, 0) and
    // v = (6, -4, 0) give (6, 0, 0). A head-on hit leaves almost nothing, and normalizing that
    // would divide by zero.
    const engine::Vec3 slide = glm::cross(glm::cross(n, v), n);
    if (glm::length(slide) < 1e-5f || glm::length(v) < 1e-5f) return;
    const engine::Vec3 d = glm::normalize(slide);
    // Sparks need a slide faster than 3 and a direction within about 45 degrees of the surface.
    // The velocity (6, -4, 0) passes with 6 and 0.83, while (4, -6, 0) fails with 0.55.
    if (std::fabs(glm::dot(d, v)) <= minScratchVelocity || glm::dot(d, glm::normalize(v)) <= normalizedImpactAngle)
        return;
    PoolManager* pool = PoolManager::FindInstance();
    if (!pool) return;
    if (engine::GameObject* fx = pool->GetFromPool(ScratchParticles.Get(), collision.contacts.front().point,
                                                   engine::math::LookRotation(d + v)))
        pool->ReturnToPoolWithDelay(fx, 1.f);
}

// One wheel on the ground is enough, unlike in OnGround; a car on its roof or without wheels
// refuses the exit.
bool CarController::EnabledToExit() {
    for (engine::WheelCollider* w : wheels)
        if (w->IsGrounded()) return true;
    return false;
}

void CarController::StopVehicle(bool inMoment) {
    engine::Rigidbody* body = MainRigidbody.Get();
    if (inMoment && body) body->SetVelocity(engine::Vec3(0.f));
    for (engine::WheelCollider* w : wheels) {
        w->SetMotorTorque(0.f);
        w->SetBrakeTorque(BrakeTorque);
    }
    if (VehicleStatus* status = vehicleStatus.Get())
        if (engine::Collider* main = status->MainCollider.Get()) main->SetMaterial(standartFrictionMaterial);
}

void CarController::Drowning() {
    if (!inited) return;
    VehicleController::Drowning();
    if (engine::AudioSource* s = EngineAudioSource.Get()) s->Stop();
    for (engine::WheelCollider* w : wheels) w->SetBrakeTorque(BrakeTorque);
}

void CarController::DeInit(std::function<void()> finished) {
    // Has to come before the wheel lists are cleared, or no wheel would get the brake torque.
    StopVehicle(false);
    if (engine::AudioSource* s = EngineAudioSource.Get()) s->Stop();
    if (engine::AudioSource* s = BrakeAudioSource.Get()) s->Stop();
    IsInitialized = false;
    wheels.clear();
    steerWheels.clear();
    engineEnabled = true;
    inited = false;
    CarSpecific* car = carSpecific.Get();
    DrivableVehicle* vehicle = Vehicle.Get();
    if (car && car->CarAnimator && vehicle && vehicle->AnimateGetInOut) {
        if (engine::Animator* door = car->DoorAnim.Get()) door->SetTrigger("outvehicle");
        car->CarAnimator->SetBool(CarSpecific::EnterInCarAnimatorBool, false);
        car->CarAnimator->SetTrigger(CarSpecific::LeftDoorOpenTrigger);
        // The callback waits in the member while the routine runs; the base DeInit, which receives
        // it, is put off until then.
        deInitAction = std::move(finished);
        StartRoutine(DeferredDeInitAfter(car->GetOutAnimationTime));
        return;
    }
    VehicleController::DeInit(std::move(finished));
}

engine::Routine CarController::DeferredDeInitAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    DeferredDeInit();
}

void CarController::DeferredDeInit() {
    // The member is emptied before the base call, so the callback is handed on once and a new
    // DeInit started from it can store its own.
    auto action = std::move(deInitAction);
    deInitAction = nullptr;
    VehicleController::DeInit(std::move(action));
}

}  // namespace Game::Vehicle
