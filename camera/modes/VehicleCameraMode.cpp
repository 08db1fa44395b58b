/*
 * Gives the chase camera its table and the goal pitch in degrees, zero while no table is bound.
 */
#include "camera/modes/VehicleCameraMode.h"

#include "camera/configs/CarConfig.h"
#include "engine/scene/GameObject.h"

namespace Game::Character::Modes {

void VehicleCameraMode::BindTable() { config = GetComponent<Configs::CarConfig>(); }

float VehicleCameraMode::GoalPitchDegrees() const { return config ? config->GetFloat("DefaultYRotation") : 0.f; }

}  // namespace Game::Character::Modes
