#pragma once
// The pooled interior a driven vehicle borrows: its seat skeletons, where the player's seat
// status sits, and whether it has a radio.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "vehicles/VehicleList.h"

namespace Game::Vehicle {

class VehicleSpecific : public engine::Behaviour {
public:
    VehicleList Name = VehicleList::None;
    engine::Weak<engine::GameObject> Skeleton;
    engine::Weak<engine::GameObject> PlayerOnlySkeleton;
    engine::Vec3 PlayerDriverStatusPosition{0.f};
    engine::Vec3 PlayerDriverStatusRotation{0.f};
    bool HasRadio = false;

    // The player's own skeleton when set, else the shared one.
    engine::GameObject* PlayerSkeleton() const {
        return PlayerOnlySkeleton ? PlayerOnlySkeleton.Get() : Skeleton.Get();
    }
};

}  // namespace Game::Vehicle
