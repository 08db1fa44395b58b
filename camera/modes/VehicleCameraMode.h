#pragma once
// The camera behind the vehicle the player drives: the vehicle sets the camera target to its
// camera point and switches to this mode; the vehicle's config name ("Default", "Bike", "Tank",
// "Helicopter") picks the table's config mode. It holds the table's pitch and, at speed, turns
// behind the direction of travel and pulls back.
#include "camera/modes/ChaseCameraMode.h"

namespace Game::Character::Modes {

class VehicleCameraMode : public ChaseCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonVehicle; }

protected:
    bool Flight() const override { return false; }
    void BindTable() override;
    float GoalPitchDegrees() const override;
};

}  // namespace Game::Character::Modes
