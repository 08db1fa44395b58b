/*
 * Gives a vehicle its wheels, roll stabilization, boosters and a door animation played on a pooled
 * interior. While that interior is out it replaces SimpleModel; OpenVehicleDoor fetches it,
 * DoorRoutine times it, and a before-return event on the pool restores the car's state. Drive and
 * DeInit send it back before the base class does its own work.
 */
#include "vehicles/DrivableCar.h"

#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleController.h"

#include <glm/geometric.hpp>

namespace Game::Vehicle {

void DrivableCar::Awake() {
    DrivableVehicle::Awake();
    steeringWheels_ = gameObject().GetComponent<SteeringWheels>();
    if (!steeringWheels_) steeringWheels_ = gameObject().GetComponentInChildren<SteeringWheels>(true);
    if (!steeringWheels_) engine::Log::Warning("Drivable car without steeringWheels");
    wheels_ = gameObject().GetComponentsInChildren<engine::WheelCollider>(true);
    if (wheels_.empty()) engine::Log::Error("Drivable car without wheels");
}

// One touching wheel is enough here, while CarController::OnGround asks for all of them.
void DrivableCar::CheckLocationOnGround() {
    OnGround = false;
    for (engine::WheelCollider* w : wheels_)
        if (w->IsGrounded()) {
            OnGround = true;
            return;
        }
}

// Sums over the wheels how far each hangs, as a share of its suspension travel, times its sideways
// distance from the centre of mass. Equal hang on both sides cancels out; wheels 0.8 to either
// side, hanging 0.75 on the left and 0.25 on the right, give 0.6 - 0.2 = 0.4, which scales the
// torque about the forward axis.
void DrivableCar::ApplyStabilization(float force) {
    engine::Rigidbody* body = MainRigidbody();
    // A body asleep stands at rest on all its wheels (the wheels put it to sleep only so): the
    // torque would only wake it, and a car waiting on its brakes would never sleep.
    if (!OnGround || !body || body->IsSleeping()) return;
    engine::GameObject* com = VehiclePoints.CenterOfMass.Get();
    const engine::Vec3 c = com ? com->transform().Position() : body->transform().Position();
    const engine::Vec3 r = body->transform().Right();
    float sum = 0.f;
    for (engine::WheelCollider* w : wheels_) {
        // A wheel without suspension travel has no share to measure and would divide by zero
        // below.
        if (w->SuspensionDistance() <= 0.f) continue;
        // How far the wheel's centre hangs below the wheel's object (its rotation is not needed).
        const engine::Transform& t = w->transform();
        const engine::Vec3 mount = t.Position();
        const float hang = glm::length(w->MountPosition() - t.Up() * w->SuspensionLength() - mount);
        sum += hang / w->SuspensionDistance() * glm::dot(c - mount, r);
    }
    body->AddRelativeTorque(engine::Vec3(0.f, 0.f, 1.f) * sum * force);
}

void DrivableCar::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Booster")) return;
    // The whole velocity is replaced, so sideways and vertical motion is lost along with the old
    // speed.
    if (engine::Rigidbody* body = MainRigidbody()) body->SetVelocity(transform().Forward() * BoosterSpeed);
}

bool DrivableCar::IsAbleToEnter() {
    return !whileDoorOpenLock && DrivableVehicle::IsAbleToEnter() && !DeepInWater;
}

void DrivableCar::ReturnDoorInterior() {
    if (VehicleSpecific* interior = vehicleSpecific.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&interior->gameObject());
}

void DrivableCar::Drive(Game::Character::HitEntity* driver) {
    // The interior used for the door goes back first, so the base call does not start with it
    // still in place.
    ReturnDoorInterior();
    DrivableVehicle::Drive(driver);
}

void DrivableCar::DeInit() {
    ReturnDoorInterior();
    DrivableVehicle::DeInit();
}

void DrivableCar::OpenVehicleDoor(VehicleDoor door, bool isGettingIn) {
    PoolManager* pool = PoolManager::FindInstance();
    // Only one interior may be out at a time, and none is fetched while a controller holds the
    // car.
    if (controller() || vehicleSpecific || !VehicleSpecificPrefab || !pool) return;
    auto* interior = pool->GetFromPool<VehicleSpecific>(VehicleSpecificPrefab.Get());
    if (!interior) return;
    vehicleSpecific = interior;
    whileDoorOpenLock = true;
    // The event may fire after the car is gone, so it holds a weak reference and checks it.
    engine::Weak<DrivableCar> self = this;
    pool->AddBeforeReturnEvent(&interior->gameObject(), {this, "DoorClosed", [self](engine::GameObject*) {
                                                             DrivableCar* car = self.Get();
                                                             if (!car) return;
                                                             car->whileDoorOpenLock = false;
                                                             car->vehicleSpecific.Reset();
                                                             // With a controller the car is in use, and the
                                                             // simple model is left as it is.
                                                             if (!car->controller())
                                                                 if (engine::GameObject* m = car->SimpleModel.Get())
                                                                     m->SetActive(true);
                                                         }});
    if (engine::GameObject* m = SimpleModel.Get()) m->SetActive(false);
    engine::Transform* parent = MainRigidbody() ? &MainRigidbody()->transform() : &transform();
    interior->transform().SetParent(parent, false);
    // A pooled object can still carry the pose of its last use, so it is lined up with the body
    // again.
    interior->transform().SetLocalPosition(engine::Vec3(0.f));
    interior->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    // An interior that is not a CarSpecific has no animation length of its own and stays for one
    // second.
    float t = 1.f;
    if (auto* car = dynamic_cast<CarSpecific*>(interior)) {
        ChangeBodyColor(car->BodyRenderers);
        t = car->GetOutAnimationTime;
        if (engine::Animator* animator = car->CarAnimator.Get()) {
            animator->SetBool(CarSpecific::EnterInCarAnimatorBool, isGettingIn);
            animator->SetTrigger(door == VehicleDoor::RightDoor ? CarSpecific::RightDoorOpenTrigger
                                                                : CarSpecific::LeftDoorOpenTrigger);
        }
    }
    StartRoutine(DoorRoutine(t));
}

// Splits the animation in two: with t = 3 the car can be entered again after 1.5 s, and the
// interior goes back after 3 s.
engine::Routine DrivableCar::DoorRoutine(float t) {
    engine::Weak<VehicleSpecific> interior = vehicleSpecific;
    co_await engine::WaitSeconds(t * 0.5f);
    // If the interior was returned or replaced during the wait, this routine has nothing left to
    // do; the return event has already lifted the lock, and a newer interior has its own routine.
    if (!interior || interior.Get() != vehicleSpecific.Get()) co_return;
    whileDoorOpenLock = false;
    co_await engine::WaitSeconds(t * 0.5f);
    if (interior && interior.Get() == vehicleSpecific.Get()) ReturnDoorInterior();
}

}  // namespace Game::Vehicle
