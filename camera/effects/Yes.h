#pragma once
// A nod: pitch up and down.
#include "camera/effects/NodShake.h"

namespace Game::Character::Effects {

class Yes final : public NodShake {
protected:
    bool Local() const override { return false; }
};

}  // namespace Game::Character::Effects
