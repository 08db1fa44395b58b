#pragma once
// A head shake: yaw of the camera's local orientation.
#include "camera/effects/NodShake.h"

namespace Game::Character::Effects {

class No final : public NodShake {
protected:
    bool Local() const override { return true; }
};

}  // namespace Game::Character::Effects
