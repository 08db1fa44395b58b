#pragma once
// The big-foot mech: turns by 90 degrees to either side and by 180 degrees, each with its sound;
// the control panel shows its two side-turn buttons.
#include "vehicles/MechController.h"

namespace TorvaleGames::Mech {

class MechBigfootController : public MechController {
public:
    static constexpr float turnBackInputValue = -0.8f;
    std::shared_ptr<engine::AudioClip> toSideRotation, toBackRotation;

    void Init(Game::Vehicle::DrivableVehicle* vehicle) override;
    void Footsteps() override;
};

}  // namespace TorvaleGames::Mech
