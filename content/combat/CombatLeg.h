#pragma once
// The combat leg of the scripted player (order kLegCombat).
#include "engine/math/Types.h"

namespace content::combat {

void AddCombatLeg();

// Where the hero stands to face the damage dummies; placed with them.
struct TrainingSpot {
    engine::Vec3 position{0.f};
    float yaw = 0.f;
    bool placed = false;
};
TrainingSpot& TrainingGround();

}  // namespace content::combat
