#pragma once
// The recoil of a shot: the view tips up by KickAngle over KickTime and eases back by Length.
#include "camera/effects/CameraEffect.h"

namespace Game::Character::Effects {

class FireKick final : public CameraEffect {
public:
    float KickTime = 0;   // seconds to the top of the kick
    float KickAngle = 0;  // degrees; set by the shooter per shot

    void OnPlay() override;
    void OnUpdate() override;
    // The kick's angle at a time into the effect.
    float KickAt(float t) const;
};

}  // namespace Game::Character::Effects
