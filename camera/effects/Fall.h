#pragma once
// The dip of a hard landing: spring impulses for ForceFrames frames push the camera down, by at
// most 2 units at an impact speed of 10 or more.
#include "camera/effects/SpringShake.h"

namespace Game::Character::Effects {

class Fall final : public SpringShake {
public:
    float Force = 0;
    int ForceFrames = 0;
    float ImpactVelocity = 0;

    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;

    float DistanceMax() const { return distanceMax; }

private:
    int frameCounter = 0;
    float distanceMax = 0;
};

}  // namespace Game::Character::Effects
