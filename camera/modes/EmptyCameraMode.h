#pragma once
// Turns the camera toward the target once and then leaves it alone, for scenes that move the
// camera themselves.
#include "camera/modes/CameraMode.h"

namespace Game::Character::Modes {

class EmptyCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::None; }
    void Init() override;
};

}  // namespace Game::Character::Modes
