#pragma once
// The pooled lane-following driver of a citizen car. Parented under the car by the traffic
// manager, it drives the car's body along the lanes of the road graph with forces and wheel
// torques, keeps to its cruise speed and the speed limits, stops for anything in its look-ahead
// volume (cars, people, the stop boxes of red lights), honks while it waits, and hands the car
// back once it is out of the active sectors and out of sight.
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
class AudioSource;
class BoxCollider;
class Rigidbody;
class WheelCollider;
}  // namespace engine
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Traffic {

struct RoadPoint;

class TrafficDriver : public engine::Behaviour {
public:
    static constexpr float StabilizationForce = 1000000.f;
    static constexpr float ReturnToLineSpeed = 3.f;
    static constexpr float LineFollowAccuracy = 0.1f;
    static constexpr float SpeedAccuracy = 0.1f;
    static constexpr float MinSpeedValue = 0.2f;
    static constexpr float StayTimeout = 0.3f;
    static constexpr float CollideTriggerSpeedCoef = 1.2f;
    static constexpr float MinTriggerSize = 2.f;
    static constexpr float KlaxonTimeoutMin = 3.f;
    static constexpr float KlaxonTimeoutMax = 15.f;
    static constexpr float SpeedLimitDistance = 30.f;
    static constexpr float SpeedLimit = 100.f;
    static constexpr float OnBrakeForceMultiplier = 3.f;
    static constexpr float OnBrakeForceRate = 3.f;
    static constexpr float AccelerationImitationRate = 0.4f;
    static constexpr float MinPitch = 0.35f;
    static constexpr float MaxPitch = 1.1f;
    static constexpr float CalculateStartSpeedTime = 1.f;
    static constexpr const char* PseudoObstaclesLayerName = "TrafficPseudoObstacles";
    // Slower than this counts as standing (the stuck statistic).
    static constexpr float StandingSpeed = 0.5f;
    static constexpr float StuckReportTime = 30.f;
    // A car standing this long (longer than any red light; held up for good, or off its wheels)
    // goes back to the pool once out of view, so it does not keep its traffic slot for good.
    static constexpr float HeldTimeout = 25.f;
    // Two cars each holding the other up (nose to nose, or across a crossing) for this long:
    // one backs off for BackOffTime, no faster than BackOffSpeed, so the other can pass.
    static constexpr float DeadlockTimeout = 4.f;
    static constexpr float BackOffTime = 2.5f;
    static constexpr float BackOffSpeed = 2.f;  // m/s
    // How much room behind the car a back-off needs.
    static constexpr float BackOffRoom = 5.f;
    // m: how far ahead along its lane the driver aims.
    static constexpr float LookAheadDistance = 12.f;
    // Up axis tilted this far (about 45 degrees, more than a motorcycle leans in traffic) counts
    // as tipped over.
    static constexpr float TippedUp = 0.7f;

    engine::Weak<engine::Rigidbody> RootBody;
    engine::Weak<engine::GameObject> InitialPoint;
    engine::Weak<engine::AudioSource> EngineAudioSource;
    bool IsControlled = true;
    int pullForce = 300000;
    int engineTorque = 10000;
    int rotateForce = 10000;
    float brakeTorque = 50.f;
    int steerMaxAngle = 60;

    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;

    void Init(engine::Rigidbody* rb, engine::GameObject* initialPoint, const RoadPoint* fromPoint,
              const RoadPoint* toPoint, int line);
    void DeInit();
    void DisableControll();
    void DestroyVehicle();
    // m/s: 0 while blocked, the cruise speed lowered to the speed limit near the next point.
    float CalcCurrentCruiseVel() const;

    // Cruise speed for a car of `maxSpeed` km/h with k in 20..39: min(maxSpeed * k / 100, 100).
    static float CruiseFor(float maxSpeed, int k);

    const RoadPoint* FromPoint() const { return fromPoint_; }
    const RoadPoint* ToPoint() const { return toPoint_; }
    int Line() const { return line_; }
    const engine::Vec3& Target() const { return target_; }
    const engine::Vec3& StartLine() const { return startLine_; }
    float CruiseVel() const { return cruiseVel_; }
    bool RoadBlocked() const { return roadBlocked_; }
    float Speed() const { return speed_; }
    // Distance of the body from the current lane line.
    float LaneError() const;
    // Longest lane error seen while driving on a straight lane (not after backing off on it or
    // being tipped over on it), and seconds standing now.
    float MaxLaneError() const { return maxLaneError_; }
    float StandingTime() const { return standingTime_; }
    engine::BoxCollider* LookAhead() const { return trigger_.Get(); }
    // The frame's driving, with the frame time given (tests drive it directly).
    void Drive(float dt);
    // Whether `vehicle` is what holds this car up now.
    bool BlockedBy(const Game::Vehicle::DrivableVehicle* vehicle) const;
    // Whether nothing stands within a back-off's reach behind the car.
    bool RoomBehind() const;
    bool BackingOff() const { return backOffTime_ > 0.f; }
    bool Braked() const { return braked_; }
    int BackOffs() const { return backOffs_; }

private:
    void StartSpeed();
    void SlowUpdate();
    void NextSegment();
    bool OnGround() const;
    // Counts the time held up; false when the car went back to the pool.
    bool ReleaseIfHeld(float dt, bool held);
    // Counts the time held up nose to nose with another traffic car and starts a back-off.
    void CheckDeadlock(float dt);
    void BackOff(float dt);
    float MaxSpeed() const;
    // Standing for something ahead the car stands on its brakes, so it never rolls down a slope;
    // they come off the moment it drives on.
    void HoldBrakes(bool hold);

    const RoadPoint* fromPoint_ = nullptr;
    const RoadPoint* toPoint_ = nullptr;
    engine::Vec3 target_{0.f}, startLine_{0.f};
    int line_ = 1;
    float cruiseVel_ = 20.f;
    engine::Weak<Game::Vehicle::DrivableVehicle> drivableVehicle_;
    std::vector<engine::Weak<engine::WheelCollider>> wheels_, steeringWheels_;
    float speed_ = 0.f;
    float stayTimeout_ = 0.f;
    bool roadBlocked_ = false;
    SlowUpdateProc slowUpdateProc_{[this] { SlowUpdate(); }, 0.5f};
    engine::Weak<engine::BoxCollider> trigger_;
    float klaxonTimeout_ = KlaxonTimeoutMin;
    double initTime_ = 0.0;
    engine::Vec3 initPoint_{0.f};
    float accelerationImitation_ = 1.f;
    float steer_ = 0.f;
    float onBrakeForceMultiplier_ = OnBrakeForceMultiplier;
    engine::Weak<Game::Vehicle::DrivableVehicle> lastVehicle_;
    engine::Weak<engine::GameObject> pseudoObstacleObject_;
    bool calculateStartSpeed_ = false;
    float startSpeedTimer_ = 0.f;
    // Statistics: a light's stop box seen this frame, a stop already counted, standing time.
    bool lightSeen_ = false;
    float lightClearTime_ = 0.f;
    bool stopCounted_ = false;
    float standingTime_ = 0.f;
    bool stuckCounted_ = false;
    float maxLaneError_ = 0.f;
    float heldTime_ = 0.f;
    // The car in the look-ahead volume and when it was last there; the deadlock clock.
    engine::Weak<Game::Vehicle::DrivableVehicle> blockingCar_;
    double blockingCarTime_ = -1e9;
    float deadlockTime_ = 0.f;
    float backOffTime_ = 0.f;
    int backOffs_ = 0;
    // A back-off puts the car beside its lane: the lane error leaves out the rest of that lane.
    bool backedOffOnLane_ = false;
    // Likewise a collision that tips the car over throws it off its lane.
    bool knockedOverOnLane_ = false;
    bool braked_ = false;

    static inline int PseudoObstacleLayerNumber = -1;
};

}  // namespace Game::Traffic
