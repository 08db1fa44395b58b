#pragma once
// The pooled chasing driver of police cars (and, through its subclass, transformer cars). Every
// physics step it drives the vehicle's body towards the player: along a path on the navigation
// mesh while far, straight when near; five box sensors make it ease off and swerve; when stuck it
// backs out; once the player stands still close by, it stops and lets its crew out.
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "vehicles/CollisionTrigger.h"

#include <array>
#include <functional>
#include <vector>

namespace engine {
class AudioSource;
class BoxCollider;
class NavMeshAgent;
class Rigidbody;
class WheelCollider;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}

namespace Game::Vehicle {

class DrivableVehicle;

class Autopilot : public engine::Behaviour {
public:
    enum class Tactic : int { Chase = 0, WaypointTour = 1 };
    using Sensor = CollisionTrigger::Sensor;

    static constexpr const char* WaterAreaName = "Water";
    static constexpr float SteerMaxAngle = 60.f;
    static constexpr float RotateForce = 10000.f;
    static constexpr float PullForce = 300000.f;
    static constexpr float EngineTorque = 10000.f;
    static constexpr float BrakeTorque = 10.f;
    static constexpr float OnBrakeForceMultiplier = 3.f;
    static constexpr float StabilizationForce = 1000000.f;
    static constexpr float CheckDistance = 10.f;
    static constexpr float SpeedLimit = 100.f;
    static constexpr float SpeedAccuracy = 5.f;
    static constexpr float CheckChaseDistance = 2.f;
    static constexpr float NavigatorToUseDistance = 30.f;
    static constexpr float TargetForwardShift = 5.f;
    static constexpr float SensorSizeVelocityFactor = 0.6f;
    static constexpr float MaxSensorVelocity = 50.f;
    static constexpr float MinSensorSize = 0.f;
    static constexpr float StackVelocity = 3.f;
    static constexpr float StackTimeToAction = 3.f;
    static constexpr float OneWayTime = 1.f;
    static constexpr float MaxTargetVelocityToDrop = 5.f;
    static constexpr float ExitBlockedCheckFreq = 2.f;
    // The body mass (kg) the pull force is sized for.
    static constexpr float PullReferenceMass = 1500.f;
    // Slower than this (m/s), a vehicle stopping by the player stands on its brakes.
    static constexpr float HoldSpeed = 0.5f;
    // Length factor and added length of each sensor, by sensor kind.
    static constexpr std::array<float, 5> SensorsExpanders{2.f, 1.f, 1.f, 1.f, 1.f};
    static constexpr std::array<float, 5> SensorsShift{0.f, 0.f, 0.f, 3.f, 3.f};

    engine::Weak<engine::GameObject> Triggers;
    engine::Weak<engine::NavMeshAgent> NavMeshAgent;
    uint32_t DropPassengersBlockingLayer = 0;
    bool DriverExit = false;
    bool DriverWasKilled = false;
    float MaxDistanceToDrop = 20.f;
    std::vector<engine::Weak<engine::GameObject>> waypoints;
    // Raised at the end of InitChase and of DeInit (the police tank's gun binds to them).
    std::vector<std::function<void()>> m_OnInit, m_DeInit;

    DrivableVehicle* Vehicle() const { return drivableVehicle_.Get(); }
    engine::Rigidbody* Root() const { return rootBody_.Get(); }
    bool IsWorking() const { return isWorking_; }
    bool IsStacked() const { return isStacked_; }
    bool Braked() const { return braked_; }
    float StackTimer() const { return stackTimer_; }
    Game::Character::HitEntity* InstanceDriver() const { return instanceDriver_.Get(); }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void InitChase(engine::Rigidbody* vehicleBody);
    void Init(Tactic tactic, engine::Rigidbody* vehicleBody);
    void InitWaypointTour(const std::vector<engine::Weak<engine::GameObject>>& points, engine::Rigidbody* vehicleBody);
    void DeInit();
    void OnSensorStay(engine::Collider& otherCollider, Sensor sensor);

    virtual void DropPassangers();
    // The vehicle drowned with its crew: the slot it holds with the traffic goes back at once,
    // so the next one can be sent while the wreck still lies in the water.
    virtual void FreeSlotOnDrowning();
    virtual void DropedCopKillEvent() { DriverWasKilled = true; }
    virtual void ChangeDropedCopKillEvent();

    // The steps, public so tests can drive them.
    void InitSensors();
    void UpdateSensors();
    void ProceedSensors(float shouldBeSpeed, float& resultThrottle, float& resultSteer);
    void ProceedStack(float& resultThrottle, float& resultSteer);
    void Step(float dt);
    void DropSensorsStatus();
    bool SensorFlag(Sensor s) const { return flags_[static_cast<size_t>(s)]; }
    engine::BoxCollider* SensorBox(Sensor s) const;
    void SetSpeedForTest(float speed) { speed_ = speed; }
    void SetStackForTest(bool stacked, float timer) {
        isStacked_ = stacked;
        stackTimer_ = timer;
    }

    // What the chase aims at: the player's vehicle while driving, else the player.
    engine::Rigidbody* ChaseTarget() const;

protected:
    void Throttle(float throttle, float dt);
    void Steering(float steer, float dt);
    void Drowning();
    void StopAgent();
    // Brakes every wheel hard enough to stand on a slope and zeroes the body's velocity.
    void HoldVehicle();
    // The brakes that hold the vehicle where it stands, on or off.
    void HoldBrakes(bool hold);

    engine::Weak<DrivableVehicle> drivableVehicle_;
    engine::Weak<engine::Rigidbody> rootBody_;
    std::vector<engine::Weak<engine::WheelCollider>> wheels_, steeringWheels_;
    bool isWorking_ = false;
    bool braked_ = false;

private:
    void ChaseStep(float dt);
    void TourStep(float dt);
    void SetDestination(const engine::Vec3& point, float timeOut);
    void KeepNavigatorPlace();
    bool CanDrop();

    double lastTimeSetDestination_ = -1e9;
    Tactic tactic_ = Tactic::Chase;
    int waterMask_ = 0;
    engine::Weak<engine::AudioSource> engineAudioSource_;
    engine::Weak<Game::Character::HitEntity> instanceDriver_;
    float speed_ = 0.f;
    SlowUpdateProc slowUpdateProc_{[this] { UpdateSensors(); }, 0.5f};
    float cruiseVel_ = 20.f;
    std::array<bool, 5> flags_{};
    float stackTimer_ = 0.f;
    bool isStacked_ = false;
    float exitBlockTime_ = 0.f;
    int stackSteerSign_ = 0;
    int waypointIndex_ = 0;
    std::array<engine::Weak<engine::BoxCollider>, 5> sensors_;
    uint64_t killHandle_ = 0;
};

}  // namespace Game::Vehicle
