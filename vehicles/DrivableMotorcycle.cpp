/*
 * Balances a two-wheeler by locking its roll while it is ridden and setting the lean by hand from
 * the steering. Init and Drive write the mass centre and inertia, and a hook on the bike's own
 * return to the pool takes the overrides off again. Collisions and damage go through the base
 * class's rider-dropping code, which also lifts the lock.
 */
#include "vehicles/DrivableMotorcycle.h"

#include "core/PoolManager.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "vehicles/BikeTrigger.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Game::Vehicle {

void DrivableMotorcycle::Init() {
    DrivableVehicle::Init();
    if (PoolManager* pool = PoolManager::FindInstance()) {
        engine::Weak<DrivableMotorcycle> self = this;
        // Registered on the bike itself, so the next user of the pooled object does not inherit
        // this one's tensor or roll lock.
        pool->AddBeforeReturnEvent(&gameObject(), {this, "MotorcycleBody", [self](engine::GameObject*) {
                                                       if (DrivableMotorcycle* m = self.Get()) m->RestoreBody();
                                                   }});
    }
    engine::Rigidbody* body = MainRigidbody();
    // The locks are lifted while the mass data is written, then the same bits are put back, so
    // Init leaves them as it found them.
    const uint32_t kept = body ? body->Constraints() : 0u;
    if (body) body->SetConstraints(engine::RigidbodyConstraints::None);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    if (body) body->SetConstraints(kept);
}

void DrivableMotorcycle::RestoreBody() {
    if (engine::Rigidbody* body = MainRigidbody()) body->ResetInertiaTensor();
    ConstraintsSetup(false);
}

// Replaces the base test, so speed plays no part here.
bool DrivableMotorcycle::IsAbleToEnter() { return !(DeepInWater && InWater()); }

// Passing false clears every constraint on the body, not just the roll lock set by true.
void DrivableMotorcycle::ConstraintsSetup(bool isIn) {
    if (engine::Rigidbody* body = MainRigidbody())
        body->SetConstraints(isIn ? engine::RigidbodyConstraints::FreezeRotationZ : engine::RigidbodyConstraints::None);
}

void DrivableMotorcycle::Drive(Game::Character::HitEntity* driver) {
    DrivableVehicle::Drive(driver);
    // Where the inertia can be computed this also zeroes the spin, so the ride starts without any
    // turning left over from the parked bike.
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    ConstraintsSetup(true);
    if (BikeTrigger* trigger = Trigger.Get()) {
        trigger->gameObject().SetActive(true);
        trigger->Init();
    }
}

void DrivableMotorcycle::GetOut() {
    DrivableVehicle::GetOut();
    if (BikeTrigger* trigger = Trigger.Get()) trigger->gameObject().SetActive(false);
}

void DrivableMotorcycle::StopVehicle() {
    // Only active wheels are found, so a bike resting on its substrate has none to brake. The
    // motor torque is cleared first so that it does not work against the brake.
    for (engine::WheelCollider* w : ActiveWheels()) {
        w->SetMotorTorque(0.f);
        w->SetBrakeTorque(400.f);
    }
    if (engine::Rigidbody* body = MainRigidbody()) body->SetVelocity(engine::Vec3(0.f));
}

// A lean already where it is steered to is left alone: the pose write would wake a bike standing
// at a light at every step, and the round trip through angles never gives back the same bits.
void DrivableMotorcycle::SteerStabilization(float steer) {
    const engine::Vec3 e = engine::math::EulerAngles(transform().Rotation());
    // A steer of 20 asks for a lean of -10. The comparison below wraps round, so a roll of 350
    // already matches it.
    const float lean = -steer * 0.5f;
    if (std::abs(engine::math::DeltaAngle(e.z, lean)) <= LeanTolerance) return;
    // Covers a share of the remaining angle per call: with a step of 0.02 that is 0.3, so a roll
    // of 0 moves to -3 on its way to -10.
    const float roll = engine::math::LerpAngle(e.z, lean, 15.f * float(engine::Time::DeltaTime()));
    transform().SetRotation(engine::math::Euler(e.x, e.y, roll));
}

engine::Vec3 DrivableMotorcycle::GetExitPosition(bool toLeft) {
    const auto& points = VehiclePoints.EnterFromPositions;
    // The order is the reverse of the base class, where left is entry 1.
    const size_t i = toLeft ? 0 : 1;
    if (i < points.size() && points[i]) return points[i]->transform().Position();
    return transform().Position();
}

bool DrivableMotorcycle::IsDoorBlockedOffset(uint32_t mask, engine::Vec3& offset, bool /*horizontalCheckOnly*/,
                                             float /*driverHeight*/) {
    offset = engine::Vec3(0.f);
    const engine::Transform& t = transform();
    const float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 1.5f;
    // The side rays start at half the vehicle's height, 0.75 up when the fallback of 1.5 is used.
    const engine::Vec3 o = t.Position() + t.Up() * (height * 0.5f);
    const auto ignore = engine::QueryTriggerInteraction::Ignore;
    const bool leftHit = engine::Physics::Raycast(o, -t.Right(), nullptr, ExitLeftMinDistance, mask, ignore);
    const bool rightHit = engine::Physics::Raycast(o, t.Right(), nullptr, ExitRightMinDistance, mask, ignore);
    // The leaving rider is put at the vehicle's position plus the offset, so it leads from there.
    const auto& points = VehiclePoints.EnterFromPositions;
    auto towards = [&](size_t i) {
        return i < points.size() && points[i] ? points[i]->transform().Position() - t.Position() : engine::Vec3(0.f);
    };
    // A hit on one side picks the exit point on the other. With both sides free the offset stays
    // zero; with both blocked the last test replaces it with a lift straight up.
    if (leftHit) offset = towards(0);
    if (rightHit) offset = towards(1);
    if (leftHit && rightHit) offset = engine::Vec3(0.f, 1.f, 0.f) * ExitUpMinDistance;
    return leftHit && rightHit;
}

void DrivableMotorcycle::OnCollisionEnter(const engine::Collision& collision) {
    DrivableVehicle::OnCollisionEnter(collision);
    if (collision.contacts.empty()) return;
    DropRiderOnImpact(collision);
    // The closing speed is passed on with its sign, while the rider test above takes its size.
    if (VehicleController* c = controller())
        c->DropFromSpeed(glm::dot(collision.relativeVelocity, collision.contacts.front().normal));
}

}  // namespace Game::Vehicle
