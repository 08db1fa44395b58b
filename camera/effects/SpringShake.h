#pragma once
// Base of the shakes that move the camera with a damped spring, faded in and out.
#include "camera/effects/CameraEffect.h"
#include "camera/effects/Spring.h"

namespace Game::Character::Effects {

class SpringShake : public CameraEffect {
public:
    float Mass = 0;
    float Distance = 0;
    float Strength = 0;
    float Damping = 0;

    void Init() override;
    void OnPlay() override;

protected:
    // One spring step; a spring without positive mass gives no offset.
    float Step();

    Spring spring;
};

}  // namespace Game::Character::Effects
