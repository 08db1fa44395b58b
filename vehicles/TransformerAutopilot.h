#pragma once
// The driver of a transformer car: chases the player like a police car, and where a police crew
// would get out it stops, and the car unfolds into a hostile robot that goes for the player.
#include "engine/scene/Object.h"
#include "vehicles/Autopilot.h"

namespace Game::Vehicle {

class TransformerAutopilot : public Autopilot {
public:
    // The robot that came out of the car.
    engine::Weak<engine::GameObject> transformer;

    void DropPassangers() override;
    void DropedCopKillEvent() override { DriverWasKilled = true; }
    void ChangeDropedCopKillEvent() override;
    void FreeSlotOnDrowning() override;

private:
    uint64_t robotKillHandle_ = 0;
};

}  // namespace Game::Vehicle
