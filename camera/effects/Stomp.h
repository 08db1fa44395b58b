#pragma once
// A springy bump along world up.
#include "camera/effects/SpringShake.h"

namespace Game::Character::Effects {

class Stomp final : public SpringShake {
public:
    void OnUpdate() override;
};

}  // namespace Game::Character::Effects
