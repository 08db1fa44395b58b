/*
 * Loads the four public settings into the spring each time the shake is played, and advances it by
 * the frame's delta time on each Step.
 */
#include "camera/effects/SpringShake.h"

#include "engine/scene/Time.h"

namespace Game::Character::Effects {

void SpringShake::Init() {
    CameraEffect::Init();
    spring = Spring();
}

void SpringShake::OnPlay() { spring.Setup(Mass, Distance, Strength, Damping); }

float SpringShake::Step() {
    if (!(spring.mass > 0)) return 0;
    return spring.Calculate(static_cast<float>(engine::Time::DeltaTime()));
}

}  // namespace Game::Character::Effects
