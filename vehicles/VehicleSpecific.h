#pragma once
// The pooled interior a driven vehicle borrows: its seat skeletons, where the driver seat
// statuses sit, the vehicle's extent (spawn clearance and exit rays), its radio and driving
// tunables.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "vehicles/VehicleList.h"

namespace Game::Vehicle {

class VehicleSpecific : public engine::Behaviour {
public:
    VehicleList Name = VehicleList::None;
    engine::Weak<engine::GameObject> Skeleton;
    engine::Weak<engine::GameObject> SkeletonDead;
    engine::Vec3 DriverStatusPosition{0.f};
    engine::Vec3 DriverStatusRotation{0.f};
    engine::Weak<engine::GameObject> PlayerOnlySkeleton;
    engine::Weak<engine::GameObject> PlayerOnlyDeadSkeleton;
    engine::Vec3 PlayerDriverStatusPosition{0.f};
    engine::Vec3 PlayerDriverStatusRotation{0.f};
    bool ShowDriverStatusesPoint = false;
    float MaxLength = 4.5f;
    float MaxHeight = 1.5f;
    float MaxWidth = 2.f;
    bool HasRadio = false;
    float forceGetOutAnimationLength = 0.f;
    int PullForce = 0;
    int EngineTorque = 0;
    int RotateForce = 0;
    float BrakeTorque = 0.f;
    int SteerMaxAngle = 0;
    engine::Vec3 ArrowPosOffset{0.f};

    // The player's own skeleton when set, else the shared one.
    engine::GameObject* PlayerSkeleton() const {
        return PlayerOnlySkeleton ? PlayerOnlySkeleton.Get() : Skeleton.Get();
    }
    engine::GameObject* PlayerDeadSkeleton() const {
        return PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton.Get() : SkeletonDead.Get();
    }
};

}  // namespace Game::Vehicle
