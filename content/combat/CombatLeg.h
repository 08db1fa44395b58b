#pragma once
// The combat leg of the scripted player (order kLegCombat).
#include "engine/math/Types.h"

namespace Game::Character {
class Player;
}

namespace content::combat {

void AddCombatLeg();

// The scripted player's aim: turns the view toward a point through the look axes, and whether
// the crosshair is within a tolerance of it.
void LookAt(const engine::Vec3& point);
bool OnTarget(const engine::Vec3& point, float toleranceDeg);
// The hero's eye laser at a point, for a second and a half.
void EyeLaser(Game::Character::Player& hero, const engine::Vec3& point);

// Where the hero stands to face the damage dummies; placed with them.
struct TrainingSpot {
    engine::Vec3 position{0.f};
    float yaw = 0.f;
    bool placed = false;
};
TrainingSpot& TrainingGround();

}  // namespace content::combat
