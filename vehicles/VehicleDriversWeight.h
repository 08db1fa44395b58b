#pragma once
// Which seated driver look-alike each car model gets.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "vehicles/PrefabDistribution.h"

#include <vector>

namespace Game::Traffic {

class VehicleDriversWeight : public engine::Behaviour {
public:
    struct VehicleDistribution {
        engine::Weak<engine::GameObject> Vehicle;
        // Over templates carrying a DummyDriver.
        PrefabDistribution Distribution;
    };

    engine::Weak<engine::GameObject> DefaultDriver;
    std::vector<VehicleDistribution> VehicleDistributions;

    // A drawn template of the first entry for `vehicle`; the default when there is none or the
    // drawn one carries no DummyDriver.
    engine::GameObject* GetVehicleDriver(const engine::GameObject* vehicle) const;
};

}  // namespace Game::Traffic
