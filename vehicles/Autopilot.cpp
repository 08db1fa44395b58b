/*
 * Drives a vehicle's body with forces, either chasing the player or touring waypoints. An init
 * call binds the body, its wheels and the sensors. Each fixed step then measures the forward
 * speed, works out throttle and steering for the tactic, lets sensor flags and the stuck state
 * change them, and applies them to body and wheels. The navigation agent supplies directions while
 * the forces do the moving. isWorking_ turns the stepping on and off, and DeInit lets go of the
 * vehicle so that another can be bound.
 */
#include "vehicles/Autopilot.h"

#include "combat/BaseStatusNPC.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/SteeringWheels.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/TrafficManager.h"

#include <algorithm>
#include <cmath>

namespace Game::Vehicle {

using engine::Vec3;
using engine::math::Sign;

namespace {

Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    return v;
}

size_t Index(CollisionTrigger::Sensor s) { return static_cast<size_t>(s); }

}  // namespace

void Autopilot::Awake() {
    const int water = engine::NavMesh::GetAreaFromName(WaterAreaName);
    // An unknown area name leaves the mask at 0, which switches off the water test in CanDrop.
    // Area 3 would give 1 << 3 = 8.
    waterMask_ = water >= 0 ? (1 << water) : 0;
    engineAudioSource_ = GetComponent<engine::AudioSource>();
    // The sensor type is the index into sensors_, so of two triggers with the same type the later
    // one is kept.
    if (engine::GameObject* t = Triggers.Get())
        for (CollisionTrigger* c : t->GetComponentsInChildren<CollisionTrigger>(true))
            sensors_[Index(c->SensorType)] = c->GetComponent<engine::BoxCollider>();
}

engine::BoxCollider* Autopilot::SensorBox(Sensor s) const { return sensors_[Index(s)].Get(); }

// Common start of both tactics. It replaces the references and clears the timers and flags of an
// earlier vehicle, so callers set their speed and destination after it.
void Autopilot::Init(Tactic tactic, engine::Rigidbody* vehicleBody) {
    rootBody_ = vehicleBody;
    tactic_ = tactic;
    drivableVehicle_ = vehicleBody ? vehicleBody->GetComponent<DrivableVehicle>() : nullptr;
    wheels_.clear();
    steeringWheels_.clear();
    if (vehicleBody) {
        for (engine::WheelCollider* w : vehicleBody->gameObject().GetComponentsInChildren<engine::WheelCollider>()) {
            wheels_.emplace_back(w);
            w->SetBrakeTorque(0.f);
        }
        // The flag has to match the brake torque just cleared, because HoldBrakes does nothing
        // when the flag already has the requested value.
        braked_ = false;
        if (auto* steering = vehicleBody->GetComponent<SteeringWheels>()) steeringWheels_ = steering->Wheels;
    }
    if (engine::AudioSource* a = engineAudioSource_.Get()) a->Play();
    InitSensors();
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) {
        agent->gameObject().SetActive(true);
        // The agent only plans the way. If it also wrote its position and rotation, it would drift
        // away from the vehicle that the forces are moving.
        agent->updatePosition = false;
        agent->updateRotation = false;
        agent->SetIsStopped(false);
    }
    KeepNavigatorPlace();
    speed_ = stackTimer_ = exitBlockTime_ = 0.f;
    isStacked_ = false;
    stackSteerSign_ = 0;
    DriverExit = DriverWasKilled = false;
    // A time far in the past lets the first SetDestination through, whatever its time-out.
    lastTimeSetDestination_ = -1e9;
    isWorking_ = true;
}

void Autopilot::InitChase(engine::Rigidbody* vehicleBody) {
    Init(Tactic::Chase, vehicleBody);
    cruiseVel_ = drivableVehicle_ ? drivableVehicle_->MaxSpeed : 100.f;
    // The chase starts already moving. Speeds are kept in km/h and the body takes units per
    // second, so a cruise speed of 72 becomes 72 / 3.6 = 20.
    if (vehicleBody) vehicleBody->SetVelocity(vehicleBody->transform().Forward() * (std::min(cruiseVel_, SpeedLimit) / 3.6f));
    // Listeners run last, so they find the body and vehicle already bound.
    for (auto& f : m_OnInit)
        if (f) f();
}

void Autopilot::InitWaypointTour(const std::vector<engine::Weak<engine::GameObject>>& points,
                                 engine::Rigidbody* vehicleBody) {
    Init(Tactic::WaypointTour, vehicleBody);
    waypoints = points;
    if (waypoints.size() >= 2 && vehicleBody) {
        // The tour begins at the waypoint nearest to the vehicle instead of the first in the list.
        float best = 0.f;
        for (size_t i = 0; i < waypoints.size(); ++i) {
            if (!waypoints[i]) continue;
            const float d = glm::length(waypoints[i]->transform().Position() - vehicleBody->transform().Position());
            if (i == 0 || d < best) {
                best = d;
                waypointIndex_ = static_cast<int>(i);
            }
        }
        if (waypoints[waypointIndex_]) SetDestination(waypoints[waypointIndex_]->transform().Position(), 0.f);
    }
    // Tour speed is a random 20 to 69 percent of the vehicle's maximum, capped by SpeedLimit. With
    // a maximum of 150 and a draw of 60 it is 90.
    cruiseVel_ = std::min((drivableVehicle_ ? drivableVehicle_->MaxSpeed : 100.f) * static_cast<float>(engine::Random::RangeInclusive(20, 69)) / 100.f, SpeedLimit);
}

void Autopilot::DeInit() {
    isWorking_ = false;
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) agent->gameObject().SetActive(false);
    speed_ = stackTimer_ = exitBlockTime_ = 0.f;
    stackSteerSign_ = 0;
    isStacked_ = false;
    KeepNavigatorPlace();
    if (engine::AudioSource* a = engineAudioSource_.Get()) a->Stop();
    // Torque, brakes and steering are cleared while the wheel list still exists, so the vehicle
    // does not keep the last commands after it is let go.
    for (auto& w : wheels_)
        if (engine::WheelCollider* wc = w.Get()) {
            wc->SetBrakeTorque(0.f);
            wc->SetMotorTorque(0.f);
            wc->SetSteerAngle(0.f);
        }
    braked_ = false;
    // This needs instanceDriver_ to remove its handler, so it must run before that reference is
    // cleared below.
    ChangeDropedCopKillEvent();
    drivableVehicle_ = nullptr;
    rootBody_ = nullptr;
    wheels_.clear();
    steeringWheels_.clear();
    waypoints.clear();
    instanceDriver_ = nullptr;
    DriverExit = DriverWasKilled = false;
    // Listeners run after the vehicle references are gone, so they cannot reach the old vehicle
    // through this object.
    for (auto& f : m_DeInit)
        if (f) f();
}

// Lays the boxes side by side across the front. With w = 2, the front box covers -0.5 to 0.5, the
// right one is 0.5 wide around 0.75, and a blocking box 0.5 wide is centred at 1.25, just outside
// the vehicle's width. The left side mirrors this.
void Autopilot::InitSensors() {
    constexpr float w = 2.f, h = 1.5f;
    auto set = [&](Sensor s, float width, float x) {
        if (engine::BoxCollider* b = SensorBox(s)) {
            Vec3 size = b->Size();
            // A width of 0 keeps the box's own width, as for the two blocking sensors.
            if (width > 0.f) size.x = width;
            size.y = h;
            b->SetSize(size);
            b->SetCenter(Vec3(0.f, h * 0.5f, b->Center().z));
            b->transform().SetLocalPosition(Vec3(x, 0.f, 0.f));
        }
    };
    const float blockWidth = SensorBox(Sensor::LeftBlocking) ? SensorBox(Sensor::LeftBlocking)->Size().x : 0.5f;
    set(Sensor::Front, w / 2.f, 0.f);
    set(Sensor::Right, w / 4.f, (w / 2.f + w / 4.f) / 2.f);
    set(Sensor::Left, w / 4.f, -(w / 2.f + w / 4.f) / 2.f);
    set(Sensor::RightBlocking, 0.f, (w + blockWidth) / 2.f);
    set(Sensor::LeftBlocking, 0.f, -(w + blockWidth) / 2.f);
    UpdateSensors();
}

// The boxes reach further as speed rises, up to MaxSensorVelocity. The absolute speed is used, so
// reversing lengthens them too.
void Autopilot::UpdateSensors() {
    const float v = std::min(std::abs(speed_), MaxSensorVelocity);
    for (size_t i = 0; i < sensors_.size(); ++i) {
        engine::BoxCollider* b = sensors_[i].Get();
        if (!b) continue;
        Vec3 size = b->Size();
        // The floor of 0.01 keeps the length positive when the speed term and the shift add up to
        // nothing or less.
        size.z = std::max(v * SensorSizeVelocityFactor * SensorsExpanders[i] + SensorsShift[i], 0.01f);
        b->SetSize(size);
        Vec3 c = b->Center();
        // Centring at half the length fixes the rear face at 0, so a box 4 long spans 0 to 4 and
        // grows forward only.
        c.z = size.z * 0.5f;
        b->SetCenter(c);
    }
}

void Autopilot::OnSensorStay(engine::Collider& other, Sensor sensor) {
    engine::Rigidbody* own = rootBody_.Get();
    if (!isWorking_ || !own) return;
    // The vehicle's own parts are no obstacle, those on bodies of their own too (a tank's turret
    // sits in its sensors: taken for something ahead, it held the tank at a standstill).
    if (other.transform().IsChildOf(own->transform())) return;
    if (engine::Rigidbody* body = other.AttachedRigidbody()) {
        if (body == own) return;
        // This is positive when the other body pulls away. It is ignored if that rate exceeds 5
        // minus the distance: 3 units off, pulling away at 3 is ignored and at 1 is not. Beyond 5
        // units the limit turns negative, so at 15 units even a body being approached at less than
        // 10 is ignored.
        const float closing = glm::dot(body->Velocity() - own->Velocity(), own->transform().Forward());
        const float d = glm::length(own->transform().Position() - body->transform().Position());
        if (closing > 5.f - d) return;
    }
    // Colliders without a body skip the speed test and are flagged on contact.
    flags_[Index(sensor)] = true;
}

void Autopilot::DropSensorsStatus() { flags_.fill(false); }

// A local position of zero puts the agent back at its parent's origin, undoing any movement of its
// own.
void Autopilot::KeepNavigatorPlace() {
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) agent->transform().SetLocalPosition(Vec3(0.f));
}

void Autopilot::Update() {
    if (isWorking_) KeepNavigatorPlace();
}

void Autopilot::FixedUpdate() {
    if (isWorking_) Step(static_cast<float>(engine::Time::FixedDeltaTime()));
}

// A request within timeOut seconds of the last accepted one is dropped, so a chase that asks on
// each step does not start a new path search each time.
void Autopilot::SetDestination(const Vec3& point, float timeOut) {
    const double now = engine::Time::TimeSinceLevelLoad();
    if (now - lastTimeSetDestination_ < timeOut) return;
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get(); agent && agent->IsActiveAndEnabled()) agent->SetDestination(point);
    lastTimeSetDestination_ = now;
}

// A driving player is chased through his vehicle's body. The search by tag is used when there is
// no interactions manager, and null means there is nobody to chase.
engine::Rigidbody* Autopilot::ChaseTarget() const {
    using Game::Character::PlayerInteractionsManager;
    engine::GameObject* player = nullptr;
    if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) {
        if (DrivableVehicle* v = pim->CurrentVehicle()) return v->MainRigidbody();
        player = pim->PlayerObject();
    } else {
        player = engine::GameObject::FindWithTag("Player");
    }
    return player ? player->GetComponentInParent<engine::Rigidbody>() : nullptr;
}

void Autopilot::Step(float dt) {
    engine::Rigidbody* rb = rootBody_.Get();
    if (!rb) return;
    if (DrivableVehicle* v = drivableVehicle_.Get(); v && v->DeepInWater) {
        Drowning();
        return;
    }
    slowUpdateProc_.ProceedOnFixedUpdate();
    // The speed is measured along the vehicle's own forward axis, so it is negative in reverse;
    // Throttle and Steering depend on that sign.
    speed_ = rb->transform().InverseTransformDirection(rb->Velocity()).z;
    // The timer counts up here while the vehicle is slow. Once it passes StackTimeToAction, the
    // same timer becomes the countdown in ProceedStack, so it must not grow while isStacked_ is
    // set.
    if (glm::length(rb->Velocity()) * 3.6f < StackVelocity && !isStacked_) {
        stackTimer_ += dt;
        if (stackTimer_ > StackTimeToAction) isStacked_ = true;
    }
    if (tactic_ == Tactic::Chase) {
        ChaseStep(dt);
    } else {
        TourStep(dt);
    }
    if (DrivableVehicle* v = drivableVehicle_.Get()) v->ApplyStabilization(dt * StabilizationForce);
    // Flags are cleared after the step has used them. Contacts set them again before the next one,
    // and without this a passed obstacle would go on affecting the steering.
    DropSensorsStatus();
}

// A tank's crew stays in, and nobody gets out in deep water. The path checks apply when the agent
// has a path; without one the drop is allowed.
bool Autopilot::CanDrop() {
    DrivableVehicle* v = drivableVehicle_.Get();
    if (!v || v->DeepInWater || dynamic_cast<DrivableTank*>(v)) return false;
    engine::NavMeshAgent* agent = NavMeshAgent.Get();
    if (agent && agent->HasPath()) {
        engine::NavHit hit;
        if (agent->SamplePathPosition(engine::NavArea::AllAreas, 50.f, hit)) return false;
        if (waterMask_ && (1 << hit.area) == waterMask_) return false;
    }
    return true;
}

void Autopilot::ChaseStep(float dt) {
    engine::Rigidbody* rb = rootBody_.Get();
    engine::Rigidbody* target = ChaseTarget();
    float throttle = 0.f, steer = 0.f;
    if (target) {
        const engine::Transform& vt = rb->transform();
        const Vec3 agentPos = NavMeshAgent ? NavMeshAgent->transform().Position() : vt.Position();
        const Vec3 tp = target->transform().Position();
        // Height is left out, so a target on a level above or below can still count as near.
        const float dH = glm::length(Flat(agentPos) - Flat(tp));
        if (dH < MaxDistanceToDrop && glm::length(target->Velocity()) < MaxTargetVelocityToDrop / 3.6f) {
            // Close to a slow target the vehicle turns to line up with the target's heading
            // instead of steering at it.
            steer = engine::math::Normalized(vt.InverseTransformDirection(target->transform().Forward())).x;
            // A wanted speed of 0 makes the throttle push against the present motion until the
            // vehicle is slow enough for the brakes to hold it.
            ProceedSensors(0.f, throttle, steer);
            HoldBrakes(std::abs(speed_) < HoldSpeed);
            if (speed_ < 5.f && exitBlockTime_ <= 0.f) {
                // The timer spaces out the calls to CanDrop while the vehicle waits; it runs down
                // at the end of this method.
                exitBlockTime_ = ExitBlockedCheckFreq;
                if (CanDrop()) {
                    isWorking_ = false;
                    DropPassangers();
                    // Returning here skips Throttle and Steering, which would otherwise push a
                    // vehicle that has just been halted.
                    return;
                }
            }
        } else {
            HoldBrakes(false);
            // The aim is a point ahead of the target, in the direction the target faces.
            const Vec3 dest = tp + target->transform().Forward() * TargetForwardShift;
            Vec3 dir = dest - vt.Position();
            // Farther off, the agent's path gives the direction. Nearer, or while there is no
            // path, the vehicle heads straight for the point.
            if (dH > NavigatorToUseDistance) {
                SetDestination(dest, OneWayTime);
                if (engine::NavMeshAgent* agent = NavMeshAgent.Get(); agent && agent->HasPath()) dir = agent->DesiredVelocity();
            }
            const Vec3 n = engine::math::Normalized(dir);
            steer = engine::math::Normalized(vt.InverseTransformDirection(n)).x;
            float cruise = cruiseVel_;
            // With the goal behind it, the vehicle turns at full lock and a tenth of its cruise
            // speed, so 100 becomes 10.
            if (glm::dot(n, vt.Forward()) < 0.f) {
                steer = Sign(steer);
                cruise *= 0.1f;
            }
            if (glm::length(Flat(agentPos) - Flat(dest)) < CheckChaseDistance) cruise = 0.f;
            ProceedSensors(cruise, throttle, steer);
            ProceedStack(throttle, steer);
        }
    }
    Throttle(throttle, dt);
    Steering(steer, dt);
    if (exitBlockTime_ > 0.f) exitBlockTime_ -= dt;
}

void Autopilot::TourStep(float dt) {
    if (waypoints.empty()) return;
    engine::Rigidbody* rb = rootBody_.Get();
    // DeInit does not reset the index, so it is wrapped in case the new tour has fewer points than
    // the last one.
    engine::GameObject* wp = waypoints[static_cast<size_t>(waypointIndex_) % waypoints.size()].Get();
    if (wp && glm::length(rb->transform().Position() - wp->transform().Position()) < CheckDistance) {
        // The tour is a loop: with three points, index 2 is followed by 0.
        waypointIndex_ = (waypointIndex_ + 1) % static_cast<int>(waypoints.size());
        if (engine::GameObject* next = waypoints[static_cast<size_t>(waypointIndex_)].Get())
            SetDestination(next->transform().Position(), 1.f);
    }
    Vec3 desired = NavMeshAgent ? NavMeshAgent->DesiredVelocity() : Vec3(0.f);
    float steer = engine::math::Normalized(rb->transform().InverseTransformDirection(desired)).x;
    if (glm::dot(desired, rb->transform().Forward()) < 0.f) steer = Sign(steer);
    float throttle = 0.f;
    ProceedSensors(cruiseVel_, throttle, steer);
    ProceedStack(throttle, steer);
    Throttle(throttle, dt);
    Steering(steer, dt);
}

// Negative steering is left. A blocked side forbids steering toward it, and an obstacle on the
// left or right adds half a lock away from it unless the far side is blocked.
void Autopilot::ProceedSensors(float shouldBeSpeed, float& throttle, float& steer) {
    throttle = 0.f;
    // A stuck vehicle leaves with zero throttle, and ProceedStack then chooses throttle and
    // steering where it is called.
    if (isStacked_) return;
    // The wanted speed is set to 95 percent of the present one, which brakes in proportion: at 20
    // units a second, or 72 km/h, it asks for 68.4.
    if (SensorFlag(Sensor::Front)) shouldBeSpeed = speed_ * 3.6f * 0.95f;
    if (SensorFlag(Sensor::RightBlocking)) steer = std::clamp(steer, -1.f, 0.f);
    if (SensorFlag(Sensor::LeftBlocking)) steer = std::clamp(steer, 0.f, 1.f);
    if (SensorFlag(Sensor::Left) && !SensorFlag(Sensor::RightBlocking)) {
        steer += 0.5f;
    } else if (SensorFlag(Sensor::Right) && !SensorFlag(Sensor::LeftBlocking)) {
        steer -= 0.5f;
    }
    // Throttle is proportional to the missing speed and reaches full at SpeedAccuracy km/h of
    // difference. A SpeedAccuracy of 10 with 5 km/h missing would give 0.5.
    throttle = std::clamp((shouldBeSpeed - speed_ * 3.6f) / SpeedAccuracy, -1.f, 1.f);
    steer = std::clamp(steer, -1.f, 1.f);
}

void Autopilot::ProceedStack(float& throttle, float& steer) {
    if (!isStacked_) return;
    if (stackTimer_ > 0.f) {
        stackTimer_ -= static_cast<float>(engine::Time::FixedDeltaTime());
    } else {
        stackSteerSign_ = 0;
        isStacked_ = false;
    }
    const float t = stackTimer_;
    throttle = -1.f;
    steer = Sign(steer);
    // The side is chosen once, opposite to the wanted steering, and kept until the manoeuvre ends,
    // so changing steering requests do not make the vehicle swing to and fro.
    if (stackSteerSign_ == 0) stackSteerSign_ = static_cast<int>(-steer);
    steer = static_cast<float>(stackSteerSign_);
    if (t - std::trunc(t / 2.f) <= 1.f) {
        throttle = 1.f;
        steer = static_cast<float>(-stackSteerSign_);
    }
}

void Autopilot::Throttle(float throttle, float dt) {
    engine::Rigidbody* rb = rootBody_.Get();
    if (!rb) return;
    // The pull is sized for a car; a heavier body (a tank) gets as much per tonne, or it could
    // neither catch up nor brake out of the speed it was sent off at.
    float force = throttle * PullForce * dt * std::max(1.f, rb->Mass() / PullReferenceMass);
    // Throttle against the direction of travel is braking and gets the stronger force.
    if (Sign(throttle) * Sign(speed_) < 0.f) force *= OnBrakeForceMultiplier;
    rb->AddRelativeForce(Vec3(0.f, 0.f, force));
    // The push on the body works without wheels; leaving here avoids dividing the engine torque by
    // zero.
    if (wheels_.empty()) return;
    const float torque = dt * throttle * EngineTorque / static_cast<float>(wheels_.size());
    for (auto& w : wheels_)
        if (engine::WheelCollider* wc = w.Get()) wc->SetMotorTorque(torque);
}

void Autopilot::Steering(float steer, float dt) {
    engine::Rigidbody* rb = rootBody_.Get();
    if (!rb) return;
    // The sign of the speed reverses the turn when the vehicle backs up, as steered wheels would.
    float torque = Sign(speed_) * steer * RotateForce * dt;
    if (dynamic_cast<DrivableTank*>(drivableVehicle_.Get())) torque *= 2000.f;
    rb->AddRelativeTorque(Vec3(0.f, torque, 0.f));
    const float maxSpeed = drivableVehicle_ ? drivableVehicle_->MaxSpeed : 100.f;
    // The wheel angle shrinks with speed. A maximum of 100 km/h gives a scale of 100 / 3.6 * 1.2 =
    // 33.3 units a second, so at 16.7 half the angle is left.
    const float k = 1.f - std::abs(speed_) / (maxSpeed / 3.6f * 1.2f);
    for (auto& w : steeringWheels_)
        if (engine::WheelCollider* wc = w.Get()) wc->SetSteerAngle(steer * SteerMaxAngle * k);
}

void Autopilot::HoldVehicle() {
    if (engine::Rigidbody* rb = rootBody_.Get()) rb->SetVelocity(Vec3(0.f));
    for (auto& w : wheels_)
        if (engine::WheelCollider* wc = w.Get()) wc->SetMotorTorque(0.f);
    // Clearing the flag forces HoldBrakes to apply the brakes again, even if they were already
    // marked as held.
    braked_ = false;
    HoldBrakes(true);
}

void Autopilot::HoldBrakes(bool hold) {
    // Acting only on a change lets the chase call this on each step without repeating the work.
    if (hold == braked_) return;
    braked_ = hold;
    // The light brake the chase keeps would let a standing vehicle roll away down a slope.
    DrivableVehicle::HoldOnBrakes(wheels_, rootBody_.Get(), hold, BrakeTorque);
}

void Autopilot::StopAgent() {
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get(); agent && agent->IsActiveAndEnabled()) agent->Stop();
}

void Autopilot::Drowning() {
    isWorking_ = false;
    HoldVehicle();
    StopAgent();
    // A crew that has left or died is not handled again. DriverWasKilled is set before the slot is
    // freed, so a second call cannot free it twice.
    if (DriverExit || DriverWasKilled) return;
    DriverWasKilled = true;
    FreeSlotOnDrowning();
}

void Autopilot::FreeSlotOnDrowning() {
    if (auto* traffic = Game::Traffic::TrafficManager::TryInstance()) traffic->FreeCopVehicleSlot();
}

void Autopilot::DropPassangers() {
    DriverExit = true;
    isWorking_ = false;
    if (engine::Rigidbody* rb = rootBody_.Get()) rb->SetVelocity(Vec3(0.f));
    engine::Rigidbody* rb = rootBody_.Get();
    DummyDriver* dummy = rb ? rb->gameObject().GetComponentInChildren<DummyDriver>() : nullptr;
    auto* traffic = Game::Traffic::TrafficManager::TryInstance();
    // A crew drowned with the vehicle has given its slot back already.
    const bool slotFreed = DriverWasKilled;
    if (dummy) {
        // A driver found dead counts as killed and his slot is freed now, unless drowning already
        // did so.
        DriverWasKilled = dummy->DriverDead || slotFreed;
        if (DriverWasKilled && !slotFreed && traffic) traffic->FreeCopVehicleSlot();
        engine::GameObject* player = engine::GameObject::FindWithTag("Player");
        dummy->InitOutOfVehicle(false, player ? player->GetComponent<Game::Character::HitEntity>() : nullptr, false);
        if (DrivableVehicle* v = drivableVehicle_.Get()) v->OpenVehicleDoor(VehicleDoor::LeftDoor, false);
        instanceDriver_ = dummy->InitedStatusNPC();
        if (Game::Character::HitEntity* npc = instanceDriver_.Get()) {
            // The handlers can outlive this object and the bodies they refer to, so they hold weak
            // references and test them before use.
            engine::Weak<Autopilot> self(this);
            killHandle_ = npc->DiedEvent.Add([self] {
                if (Autopilot* a = self.Get()) a->DropedCopKillEvent();
            });
            // A living cop keeps the slot for now; it is freed when his object goes back to the
            // pool.
            if (!DriverWasKilled)
                Game::Traffic::TrafficManager::BeforeReturn(&npc->gameObject(), this, "cop slot", [] {
                    if (auto* t = Game::Traffic::TrafficManager::TryInstance()) t->FreeCopVehicleSlot();
                });
            engine::Weak<Game::Character::HitEntity> npcRef(npc);
            engine::Weak<engine::Rigidbody> bodyRef(rb);
            // If the cop is still attached when the car is returned, he goes back to the pool as
            // well instead of staying under a pooled car.
            Game::Traffic::TrafficManager::BeforeReturn(&rb->gameObject(), this, "crew with car", [npcRef, bodyRef] {
                Game::Character::HitEntity* n = npcRef.Get();
                engine::Rigidbody* b = bodyRef.Get();
                if (n && b && n->transform().IsChildOf(b->transform())) PoolManager::Instance()->ReturnToPool(&n->gameObject());
            });
        } else if (!DriverWasKilled && traffic) {
            // No one got out: the slot goes with the driver.
            traffic->FreeCopVehicleSlot();
            // The flag now also records that the slot has been given back, so it is not freed a
            // second time.
            DriverWasKilled = true;
        }
    }
    HoldVehicle();
    StopAgent();
}

// Removes the death handler from the crew member who got out. A handle of 0 means there is none,
// so repeated calls do nothing.
void Autopilot::ChangeDropedCopKillEvent() {
    if (Game::Character::HitEntity* npc = instanceDriver_.Get(); npc && killHandle_) npc->DiedEvent.Remove(killHandle_);
    killHandle_ = 0;
}

}  // namespace Game::Vehicle
