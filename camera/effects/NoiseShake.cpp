/*
 * Turns the shared smooth noise into a rotation offset, scaled by the current fade.
 */
#include "camera/effects/NoiseShake.h"

#include "camera/effects/SmoothRandom.h"

namespace Game::Character::Effects {

void NoiseShake::OnUpdate() {
    size = FadeSize(Size);
    ApplyRotationOffset(SmoothRandom::GetVector3(Speed) * size);
}

}  // namespace Game::Character::Effects
