/*
 * Moves the camera along world up by the spring's offset, scaled by a weight taken from that same
 * offset.
 */
#include "camera/effects/Stomp.h"

namespace Game::Character::Effects {

void Stomp::OnUpdate() {
    float d = Step();
    ApplyPositionOffset(engine::vec3::Up * (d * SpringWeight(d)));
}

}  // namespace Game::Character::Effects
