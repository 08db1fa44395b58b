#pragma once
// The camera of the hero's glide (normal blend) and rope flight (fast blend): a chase camera
// whose pitch follows the flight path. Its table starts from fresh parameters on every flight.
#include "camera/modes/ChaseCameraMode.h"

namespace Game::Character::Modes {

class FlyCameraMode : public ChaseCameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::Fly; }
    void GameUpdate() override;

protected:
    bool Flight() const override { return true; }
    void BindTable() override;
    // The pitch of the filtered velocity as an Euler angle (0 to 360, down positive); 0 at rest.
    float GoalPitchDegrees() const override;
};

}  // namespace Game::Character::Modes
