#pragma once
// Rotation noise on all three angles, faded in and out (the tremor and the sprint tremble).
#include "camera/effects/CameraEffect.h"

namespace Game::Character::Effects {

class NoiseShake : public CameraEffect {
public:
    float Size = 1;    // degrees at full strength
    float Speed = 10;  // how fast the noise changes

    void OnUpdate() override;

protected:
    float size = 0;
};

}  // namespace Game::Character::Effects
