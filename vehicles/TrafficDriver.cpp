/*
 * Drives a traffic car from lane to lane over the road graph with forces on its body and torques
 * on its wheels. Init binds the driver to a car and a lane, and Update then runs Drive, which
 * keeps the speed, steers and handles waiting. OnTriggerStay reports what stands in the box ahead
 * by setting the blocked flag and its timer, which Drive counts down. Two cars that block each
 * other are parted by one backing off, and a car that is stuck or far away is handed to the
 * traffic manager once the camera does not see it.
 */
#include "vehicles/TrafficDriver.h"

#include "camera/CameraManager.h"
#include "core/SectorManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "hud/PointSoundManager.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/RoadPoint.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/TrafficManager.h"

#include <algorithm>
#include <cmath>

namespace Game::Traffic {

using engine::Vec3;
using engine::math::Sign;

// Takes k percent of the top speed, capped at SpeedLimit, in km/h: 30 percent of 100 is 30.
float TrafficDriver::CruiseFor(float maxSpeed, int k) { return std::min(maxSpeed * static_cast<float>(k) / 100.f, SpeedLimit); }

void TrafficDriver::Awake() {
    if (PseudoObstacleLayerNumber < 0) PseudoObstacleLayerNumber = engine::Layers::NameToLayer(PseudoObstaclesLayerName);
    trigger_ = GetComponent<engine::BoxCollider>();
}

float TrafficDriver::MaxSpeed() const {
    // The fallback also keeps the division by the top speed in Drive meaningful when the car is
    // gone.
    const Game::Vehicle::DrivableVehicle* v = drivableVehicle_.Get();
    return v ? v->MaxSpeed : 100.f;
}

bool TrafficDriver::OnGround() const {
    const Game::Vehicle::DrivableVehicle* v = drivableVehicle_.Get();
    // A car that no longer exists counts as off the ground, which sends Drive into its release
    // branch.
    return v && v->OnGround;
}

// Needs a valid fromPoint, while the body may be null. A driver can be bound again after DeInit,
// so the state left by the previous car is reset here.
void TrafficDriver::Init(engine::Rigidbody* rb, engine::GameObject* initialPoint, const RoadPoint* fromPoint,
                         const RoadPoint* toPoint, int line) {
    fromPoint_ = fromPoint;
    toPoint_ = toPoint;
    line_ = line;
    initPoint_ = fromPoint->Point;
    IsControlled = true;
    stayTimeout_ = 0.f;
    initTime_ = engine::Time::TimeSinceLevelLoad();
    RootBody = rb;
    InitialPoint = initialPoint;
    if (initialPoint)
        transform().SetPositionAndRotation(initialPoint->transform().Position(), initialPoint->transform().Rotation());
    if (!trigger_) trigger_ = GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* box = trigger_.Get()) {
        const Vec3 size = box->Size();
        // Puts the box just ahead of and above the driver's origin: half its size plus one
        // percent, so its near and lower faces clear the origin slightly.
        box->SetCenter({0.f, 0.51f * size.y, 0.51f * size.z});
    }
    // Has to precede StartSpeed, which takes the direction of travel from startLine_ and target_.
    TrafficManager::Instance()->CalcTargetPoint(fromPoint_, toPoint_, line_, startLine_, target_);
    wheels_.clear();
    steeringWheels_.clear();
    Game::Vehicle::DrivableVehicle* vehicle = rb ? rb->GetComponent<Game::Vehicle::DrivableVehicle>() : nullptr;
    drivableVehicle_ = vehicle;
    if (rb) {
        for (engine::WheelCollider* w : rb->gameObject().GetComponentsInChildren<engine::WheelCollider>())
            wheels_.emplace_back(w);
        if (auto* steering = rb->GetComponent<Game::Vehicle::SteeringWheels>()) steeringWheels_ = steering->Wheels;
    }
    if (vehicle) {
        vehicle->ConstraintsSetup(true);
        // The car's own driving values, where its interior gives them.
        if (const Game::Vehicle::VehicleSpecific* interior = vehicle->VehicleSpecificPrefab.Get()) {
            if (interior->PullForce > 0) pullForce = interior->PullForce;
            if (interior->EngineTorque > 0) engineTorque = interior->EngineTorque;
            if (interior->RotateForce > 0) rotateForce = interior->RotateForce;
            if (interior->BrakeTorque > 0.f) brakeTorque = interior->BrakeTorque;
            if (interior->SteerMaxAngle > 0) steerMaxAngle = interior->SteerMaxAngle;
        }
    }
    // Each car draws its own share of its top speed, so traffic does not move in lockstep: a top
    // speed of 150 gives 30 to 58.5 km/h before the cap.
    cruiseVel_ = CruiseFor(MaxSpeed(), engine::Random::RangeInclusive(20, 39));
    roadBlocked_ = false;
    calculateStartSpeed_ = true;
    startSpeedTimer_ = 0.f;
    lastVehicle_ = nullptr;
    pseudoObstacleObject_ = nullptr;
    accelerationImitation_ = 1.f;
    klaxonTimeout_ = KlaxonTimeoutMin;
    standingTime_ = heldTime_ = 0.f;
    lightClearTime_ = 2.f;
    stuckCounted_ = stopCounted_ = lightSeen_ = false;
    maxLaneError_ = 0.f;
    blockingCar_ = nullptr;
    // Far in the past, so that BlockedBy finds no recent contact on a fresh car.
    blockingCarTime_ = -1e9;
    deadlockTime_ = backOffTime_ = 0.f;
    backOffs_ = 0;
    backedOffOnLane_ = knockedOverOnLane_ = false;
    // This flag and the brake torques cleared below have to agree, because HoldBrakes does nothing
    // when the state it is asked for is already noted.
    braked_ = false;
    for (auto& w : wheels_) {
        w->SetMotorTorque(0.f);
        w->SetBrakeTorque(0.f);
    }
    if (engine::AudioSource* a = EngineAudioSource.Get()) a->Play();
    StartSpeed();
}

// Sets the body's speed once. A car in the trigger facing the same way passes on its own velocity,
// a pseudo obstacle means standing still, and otherwise the car gets its cruise speed along the
// lane after CalculateStartSpeedTime. Until one of these applies, Drive keeps calling, which gives
// OnTriggerStay time to report what is ahead.
void TrafficDriver::StartSpeed() {
    if (!calculateStartSpeed_) return;
    engine::Rigidbody* rb = RootBody.Get();
    if (!rb) {
        calculateStartSpeed_ = false;
        return;
    }
    if (Game::Vehicle::DrivableVehicle* other = lastVehicle_.Get()) {
        if (engine::math::Approximately(other->transform().Forward(), rb->transform().Forward())) {
            if (engine::Rigidbody* ob = other->MainRigidbody()) rb->SetVelocity(ob->Velocity());
            calculateStartSpeed_ = false;
            return;
        }
    }
    if (pseudoObstacleObject_) {
        rb->SetVelocity(Vec3(0.f));
        calculateStartSpeed_ = false;
        return;
    }
    if (startSpeedTimer_ >= CalculateStartSpeedTime) {
        // From km/h to m/s: 36 becomes 10.
        rb->SetVelocity(engine::math::Normalized(target_ - startLine_) * (cruiseVel_ / 3.6f));
        calculateStartSpeed_ = false;
    }
}

// The wanted speed in m/s, 0 while blocked. The limit of the point ahead counts only within
// SpeedLimitDistance of it: cruising at 50 toward a limit of 30 gives 30 / 3.6 = 8.3. A point
// without a limit holds FLT_MAX and leaves the minimum unchanged.
float TrafficDriver::CalcCurrentCruiseVel() const {
    if (roadBlocked_) return 0.f;
    float v = cruiseVel_;
    const engine::Rigidbody* rb = RootBody.Get();
    if (rb && toPoint_ && glm::length(rb->transform().Position() - toPoint_->Point) < SpeedLimitDistance)
        v = std::min(v, toPoint_->SpeedLimit);
    return v / 3.6f;
}

// The distance to the lane's line, without a side. The cross product is the lane length times that
// distance, so dividing by the length leaves the distance: 2 m beside a lane of 10 m gives 20 / 10
// = 2. A lane without length gives 0.
float TrafficDriver::LaneError() const {
    const engine::Rigidbody* rb = RootBody.Get();
    if (!rb) return 0.f;
    // Measured across the road: the lanes float half a metre above it, the body's origin need not.
    Vec3 line = target_ - startLine_, toTarget = target_ - rb->transform().Position();
    line.y = toTarget.y = 0.f;
    const float len = glm::length(line);
    if (len < 1e-4f) return 0.f;
    return glm::length(glm::cross(toTarget, line)) / len;
}

// Without a next route the car keeps its present lane. The two flags excuse a single lane from the
// lane error statistics, so they end with it.
void TrafficDriver::NextSegment() {
    TrafficManager* m = TrafficManager::Instance();
    if (!TrafficManager::GetNextRoute(fromPoint_, toPoint_, line_)) return;
    backedOffOnLane_ = knockedOverOnLane_ = false;
    m->CalcTargetPoint(fromPoint_, toPoint_, line_, startLine_, target_);
}

void TrafficDriver::Update() { Drive(static_cast<float>(engine::Time::DeltaTime())); }

void TrafficDriver::Drive(float dt) {
    if (calculateStartSpeed_) {
        startSpeedTimer_ += dt;
        StartSpeed();
    }
    if (!IsControlled) return;
    if (!OnGround()) {
        // Too little of the car's up axis points upward, so it lies on its side or roof.
        if (const engine::Rigidbody* rb = RootBody.Get(); rb && rb->transform().Up().y < TippedUp)
            knockedOverOnLane_ = true;
        // Being off the ground counts as being held, so an overturned car is given up after
        // HeldTimeout as well.
        ReleaseIfHeld(dt, true);
        return;
    }
    // Horn while blocked: first after 3 s, then every 3 to 15 s.
    if (roadBlocked_) {
        klaxonTimeout_ -= dt;
        if (klaxonTimeout_ < 0.f) {
            if (auto* s = Game::GlobalComponent::PointSoundManager::Instance())
                s->PlaySoundAtPoint(transform().Position(), Game::GlobalComponent::TypeOfSound::Klaxon);
            klaxonTimeout_ = engine::Random::Range(KlaxonTimeoutMin, KlaxonTimeoutMax);
        }
    } else {
        klaxonTimeout_ = KlaxonTimeoutMin;
    }
    // OnTriggerStay sets the timer anew at each contact. After the last one it runs down below
    // zero, and the next call then reopens the road; exactly 0 means that no countdown is running.
    if (stayTimeout_ < 0.f) {
        stayTimeout_ = 0.f;
        roadBlocked_ = false;
    } else if (stayTimeout_ > 0.f) {
        stayTimeout_ -= dt;
    }
    // Backing off replaces the normal driving of this frame, but the slow update still has to run.
    if (backOffTime_ > 0.f) {
        BackOff(dt);
        slowUpdateProc_.ProceedOnFixedUpdate();
        return;
    }
    if (engine::Rigidbody* rb = RootBody.Get()) {
        const engine::Transform& bt = rb->transform();
        Vec3 pos = bt.Position();
        // Done before the lane's direction is taken, so that the rest of the frame already steers
        // for the new lane.
        if (glm::length(pos - target_) < 3.f) NextSegment();
        const Vec3 d = engine::math::Normalized(target_ - startLine_);
        const Vec3 n = glm::cross(d, Vec3(0.f, 1.f, 0.f));
        // Aimed at the lane a little ahead of the car rather than at its far end, so a car coming
        // out of a turn wide of its lane gets back onto it within a car's length or two.
        const float along = glm::dot(pos - startLine_, d);
        const float laneLength = glm::length(target_ - startLine_);
        // A car still behind the start of its lane is treated as being at the start. With 10 m
        // covered it aims LookAheadDistance beyond those 10 m, and near the end at the target
        // itself.
        const float ahead = std::max(along, 0.f) + LookAheadDistance;
        const Vec3 aim = ahead < laneLength ? startLine_ + d * ahead : target_;
        Vec3 toT = engine::math::Normalized(aim - pos);
        const Vec3 f = bt.Forward();
        const float off = LaneError();
        float align = glm::dot(toT, f);
        if (off > TrafficManager::Instance()->RoadLineSize * LineFollowAccuracy) {
            // Strengthens the sideways part of the direction, so the car turns back to the lane
            // more sharply; the halved alignment lowers the wanted speed meanwhile.
            toT = engine::math::Normalized(toT + n * glm::dot(n, toT) * ReturnToLineSpeed);
            align *= 0.5f;
        }
        // Sideways lane error on the straight part of a lane, past the turn out of the point it
        // starts at (the turns at the points are by design).
        if (bt.Up().y < TippedUp) knockedOverOnLane_ = true;
        if (along > 15.f && along < laneLength - 5.f && !backedOffOnLane_ && !knockedOverOnLane_ &&
            engine::Time::TimeSinceLevelLoad() - initTime_ > 3.0)
            maxLaneError_ = std::max(maxLaneError_, std::abs(glm::dot(pos - startLine_, n)));

        speed_ = bt.InverseTransformDirection(rb->Velocity()).z;
        // The less the car points at its aim the slower it should go, but never below the
        // MinSpeedValue share of its cruise speed, as a car standing still could not turn toward
        // the lane.
        const float desired = CalcCurrentCruiseVel() * std::max(std::abs(align), MinSpeedValue);
        // The brakes are held only when no speed is wanted and the car has nearly stopped; before
        // that it is slowed by the force below.
        HoldBrakes(desired <= 0.f && std::abs(speed_) < StandingSpeed);
        // Standing on its brakes, no engine, braking or steering force pushes the car about.
        const float throttle = braked_ || std::abs(desired - speed_) <= SpeedAccuracy ? 0.f : Sign(desired - speed_);
        const bool braking = Sign(throttle) * Sign(speed_) < 0.f;
        if (cruiseVel_ <= 0.f || roadBlocked_) {
            accelerationImitation_ = 0.f;
        } else {
            // Climbs from 0 to 1 after a stop, so the car pulls away gently; being blocked puts it
            // back to 0.
            accelerationImitation_ = engine::math::Lerp(accelerationImitation_, 1.f, dt * AccelerationImitationRate);
        }
        onBrakeForceMultiplier_ = braking ? engine::math::Lerp(onBrakeForceMultiplier_, OnBrakeForceMultiplier,
                                                               dt * OnBrakeForceRate)
                                          : 0.f;
        if (engine::AudioSource* a = EngineAudioSource.Get())
            a->pitch = engine::math::Lerp(a->pitch, std::clamp(accelerationImitation_ + MinPitch, MinPitch, MaxPitch), dt);
        rb->AddRelativeForce(Vec3(0.f, 0.f, throttle * static_cast<float>(pullForce) * dt *
                                                 (braking ? onBrakeForceMultiplier_ : accelerationImitation_)));
        if (!wheels_.empty()) {
            // The torque is shared out, so cars with more wheels do not get more of it.
            const float torque = accelerationImitation_ * dt * throttle * static_cast<float>(engineTorque) /
                                 static_cast<float>(wheels_.size());
            for (auto& w : wheels_)
                if (engine::WheelCollider* wc = w.Get()) wc->SetMotorTorque(torque);
        }
        const Vec3 local = engine::math::Normalized(bt.InverseTransformDirection(toT));
        // The sideways part of the direction in the car's own space: 0 straight ahead, positive to
        // the right.
        steer_ = local.x;
        // Rolling backwards turns the torque round, as it would with real wheels.
        if (!braked_) rb->AddRelativeTorque(Vec3(0.f, Sign(speed_) * steer_ * static_cast<float>(rotateForce) * dt, 0.f));
        if (!steeringWheels_.empty()) {
            // The steering angle shrinks with speed: at half the top speed k is 1 - 0.5 / 1.2 =
            // 0.58, at top speed 0.17. The factor 1.2 keeps some steering at full speed.
            const float k = 1.f - std::abs(speed_) / (MaxSpeed() / 3.6f * 1.2f);
            if (Game::Vehicle::DrivableVehicle* v = drivableVehicle_.Get())
                v->SteerStabilization(steer_ * static_cast<float>(steerMaxAngle) * k);
            for (auto& w : steeringWheels_)
                if (engine::WheelCollider* wc = w.Get()) wc->SetSteerAngle(k * steer_ * static_cast<float>(steerMaxAngle));
        }
        if (Game::Vehicle::DrivableVehicle* v = drivableVehicle_.Get()) v->ApplyStabilization(dt * StabilizationForce);

        // Statistics for the run summary.
        const bool standing = std::abs(speed_) < StandingSpeed;
        // A stop at a light is counted once. It takes more than a second without seeing a light
        // before another can count, so short gaps between trigger calls do not start a new stop.
        if (lightSeen_) {
            lightClearTime_ = 0.f;
            if (standing && !stopCounted_) {
                stopCounted_ = true;
                ++TrafficManager::Stats().redLightStops;
            }
        } else if ((lightClearTime_ += dt) > 1.f) {
            stopCounted_ = false;
        }
        // Cleared in each frame; OnTriggerStay has to set it again while the light is still in the
        // box.
        lightSeen_ = false;
        standingTime_ = standing ? standingTime_ + dt : 0.f;
        CheckDeadlock(dt);
        // Standing this long is more than any light's red: something holds the car for good.
        if (!ReleaseIfHeld(dt, standing)) return;
        if (standingTime_ > StuckReportTime && !stuckCounted_) {
            stuckCounted_ = true;
            ++TrafficManager::Stats().stuckOver30s;
        }
    }
    slowUpdateProc_.ProceedOnFixedUpdate();
}

// Returns false when the car has been handed over, and the caller must then leave it alone. A
// single frame in which the car is not held restarts the count. A car in view stays, but the time
// keeps growing, so it goes as soon as the camera turns away.
bool TrafficDriver::ReleaseIfHeld(float dt, bool held) {
    heldTime_ = held ? heldTime_ + dt : 0.f;
    if (heldTime_ < HeldTimeout) return true;
    engine::Rigidbody* rb = RootBody.Get();
    if (auto* cam = Game::Character::CameraManager::TryInstance(); cam && rb && cam->IsInCameraFrustrum(rb->transform().Position()))
        return true;
    DestroyVehicle();
    return false;
}

void TrafficDriver::OnTriggerStay(engine::Collider& other) {
    if (!IsControlled) return;
    engine::Rigidbody* rb = RootBody.Get();
    // The box can touch the car it belongs to, which would otherwise block itself for good.
    if (rb && other.AttachedRigidbody() == rb) return;  // the own car
    stayTimeout_ = StayTimeout;
    roadBlocked_ = true;
    const bool light = other.gameObject().Layer() == PseudoObstacleLayerNumber;
    if (light) lightSeen_ = true;
    if (other.AttachedRigidbody())
        if (auto* car = other.GetComponentInParent<Game::Vehicle::DrivableVehicle>()) {
            blockingCar_ = car;
            blockingCarTime_ = engine::Time::TimeSinceLevelLoad();
        }
    if (calculateStartSpeed_) {
        // Evidence for StartSpeed. Both fields are overwritten at each contact, so the latest one
        // decides.
        lastVehicle_ = other.GetComponentInParent<Game::Vehicle::DrivableVehicle>();
        pseudoObstacleObject_ = light ? &other.gameObject() : nullptr;
    }
}

// blockingCar_ is not cleared when that car drives off, so a contact older than StayTimeout no
// longer counts.
bool TrafficDriver::BlockedBy(const Game::Vehicle::DrivableVehicle* vehicle) const {
    return vehicle && roadBlocked_ && blockingCar_.Get() == vehicle &&
           engine::Time::TimeSinceLevelLoad() - blockingCarTime_ <= StayTimeout;
}

bool TrafficDriver::RoomBehind() const {
    const engine::Rigidbody* rb = RootBody.Get();
    const Game::Vehicle::DrivableVehicle* v = drivableVehicle_.Get();
    if (!rb || !v) return false;
    const Game::Vehicle::VehicleSpecific* interior = v->VehicleSpecificPrefab.Get();
    const float halfLength = (interior ? interior->MaxLength : 4.5f) * 0.5f;
    const engine::Transform& t = rb->transform();
    // The box begins at the rear bumper and reaches BackOffRoom back. It is 1.8 m wide and spans
    // 0.4 to 1.4 m above the car's origin, which keeps it off the road surface. For a length of
    // 4.5 m its centre lies 2.25 m plus half of BackOffRoom behind the origin.
    const Vec3 centre = t.Position() - t.Forward() * (halfLength + BackOffRoom * 0.5f) + t.Up() * 0.9f;
    namespace L = engine::PhysicsLayer;
    const uint32_t mask = engine::Layers::Bit(L::BigDynamic) | engine::Layers::Bit(L::SmallDynamic) |
                          engine::Layers::Bit(L::Character) | engine::Layers::Bit(L::SimpleStaticObject) |
                          engine::Layers::Bit(L::ComplexStaticObject);
    for (engine::Collider* c : engine::Physics::OverlapBox(centre, Vec3(0.9f, 0.5f, BackOffRoom * 0.5f), t.Rotation(),
                                                           mask, engine::QueryTriggerInteraction::Ignore))
        if (c->AttachedRigidbody() != rb) return false;
    return true;
}

// Looks for two cars that each name the other as what blocks them. The pair has to last for
// DeadlockTimeout without a break; a frame in which either side lets go restarts the count.
void TrafficDriver::CheckDeadlock(float dt) {
    Game::Vehicle::DrivableVehicle* other = std::abs(speed_) < StandingSpeed ? blockingCar_.Get() : nullptr;
    TrafficDriver* otherDriver = BlockedBy(other) ? other->GetComponentInChildren<TrafficDriver>() : nullptr;
    if (!otherDriver || !otherDriver->IsControlled || !otherDriver->BlockedBy(drivableVehicle_.Get())) {
        deadlockTime_ = 0.f;
        return;
    }
    if ((deadlockTime_ += dt) < DeadlockTimeout) return;
    deadlockTime_ = 0.f;
    // One of the two gives way: the older one, unless only the other has room behind.
    if (otherDriver->BackingOff() || !RoomBehind()) return;
    // Both drivers compare the same two ids and so reach opposite answers. With ids 12 and 40, 40
    // waits while 12 has room behind, and backs off itself when 12 has none.
    if (gameObject().InstanceId() > otherDriver->gameObject().InstanceId() && otherDriver->RoomBehind()) return;
    backOffTime_ = BackOffTime;
    backedOffOnLane_ = true;
    ++backOffs_;
    // Waiting in the deadlock must not count toward being stuck or released once the car moves
    // again.
    standingTime_ = heldTime_ = 0.f;
}

// Reverses for BackOffTime. The brakes come off first, or the push would work against them, and
// the push stops while the car already rolls back at BackOffSpeed.
void TrafficDriver::BackOff(float dt) {
    HoldBrakes(false);
    backOffTime_ -= dt;
    engine::Rigidbody* rb = RootBody.Get();
    if (!rb) return;
    const engine::Transform& bt = rb->transform();
    speed_ = bt.InverseTransformDirection(rb->Velocity()).z;
    const float throttle = speed_ > -BackOffSpeed ? -1.f : 0.f;
    rb->AddRelativeForce(Vec3(0.f, 0.f, throttle * static_cast<float>(pullForce) * dt));
    if (!wheels_.empty()) {
        const float torque = dt * throttle * static_cast<float>(engineTorque) / static_cast<float>(wheels_.size());
        for (auto& w : wheels_)
            if (engine::WheelCollider* wc = w.Get()) wc->SetMotorTorque(torque);
    }
    // Turning the nose away from the car that held it up (reversing, the steer works the other way).
    float away = 1.f;
    if (const Game::Vehicle::DrivableVehicle* other = blockingCar_.Get())
        away = Sign(bt.InverseTransformPoint(other->transform().Position()).x);
    // With the other car on the right steer_ is 0.5, and as the speed is negative the torque below
    // swings the nose to the left.
    steer_ = 0.5f * away;
    rb->AddRelativeTorque(Vec3(0.f, Sign(speed_) * steer_ * static_cast<float>(rotateForce) * dt, 0.f));
    for (auto& w : steeringWheels_)
        if (engine::WheelCollider* wc = w.Get()) wc->SetSteerAngle(steer_ * static_cast<float>(steerMaxAngle));
    if (Game::Vehicle::DrivableVehicle* v = drivableVehicle_.Get()) v->ApplyStabilization(dt * StabilizationForce);
    // Lets the car try again at once instead of waiting for the contact timer.
    if (backOffTime_ <= 0.f) roadBlocked_ = false;
}

// Fits the trigger to the speed and gives up cars that have left the active sectors. The box grows
// forward only, since its centre moves by half its length, so a faster car notices obstacles
// earlier.
void TrafficDriver::SlowUpdate() {
    if (engine::BoxCollider* box = trigger_.Get()) {
        Vec3 size = box->Size();
        size.z = std::max(std::abs(speed_) * CollideTriggerSpeedCoef, MinTriggerSize);
        box->SetSize(size);
        Vec3 c = box->Center();
        c.z = size.z * 0.5f;
        box->SetCenter(c);
    }
    engine::Rigidbody* rb = RootBody.Get();
    SectorManager* sm = SectorManager::TryInstance();
    if (!rb || !sm) return;
    const Vec3 pos = rb->transform().Position();
    if (sm->IsInActiveSector(pos)) return;
    // A new car that started inside an active sector is spared for its first 2 seconds; one that
    // started outside gets no such delay.
    if (!(engine::Time::TimeSinceLevelLoad() - initTime_ > 2.0 || !sm->IsInActiveSector(initPoint_))) return;
    if (auto* cam = Game::Character::CameraManager::TryInstance())
        if (cam->IsInCameraFrustrum(pos)) return;
    DestroyVehicle();
}

void TrafficDriver::DestroyVehicle() {
    if (Game::Vehicle::DrivableVehicle* v = drivableVehicle_.Get())
        TrafficManager::Instance()->TrafficVehicleOutOfRange(v, this);
}

void TrafficDriver::DeInit() {
    if (engine::AudioSource* a = EngineAudioSource.Get()) a->Stop();
    IsControlled = false;
    RootBody = nullptr;
    InitialPoint = nullptr;
    drivableVehicle_ = nullptr;
    wheels_.clear();
    steeringWheels_.clear();
    // Drive looks at this flag before IsControlled, so leaving it set would keep the start speed
    // logic running without a car.
    calculateStartSpeed_ = false;
}

// Acts on a change only, so Drive can call it in each frame.
void TrafficDriver::HoldBrakes(bool hold) {
    if (hold == braked_) return;
    braked_ = hold;
    Game::Vehicle::DrivableVehicle::HoldOnBrakes(wheels_, RootBody.Get(), hold);
}

// Lets go of the driving but keeps the car. The motor torque is cleared because a wheel keeps its
// last value, and the brakes are set directly rather than through HoldBrakes, which would skip the
// car's own brakeTorque if they were already held.
void TrafficDriver::DisableControll() {
    IsControlled = false;
    for (auto& w : wheels_)
        if (engine::WheelCollider* wc = w.Get()) wc->SetMotorTorque(0.f);
    // Held where it stopped, as it is while waiting in its lane.
    Game::Vehicle::DrivableVehicle::HoldOnBrakes(wheels_, RootBody.Get(), true, brakeTorque);
    braked_ = true;
}

}  // namespace Game::Traffic
