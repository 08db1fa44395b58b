/*
 * Dips the camera with a spring that gets Force added on the first ForceFrames updates of a run.
 */
#include "camera/effects/Fall.h"

#include "engine/math/Scalar.h"

#include <algorithm>

namespace Game::Character::Effects {

void Fall::Init() {
    SpringShake::Init();
    spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnPlay() {
    SpringShake::OnPlay();
    frameCounter = ForceFrames;
}

void Fall::OnUpdate() {
    if (frameCounter > 0) {
        spring.AddForce(Force);
        --frameCounter;
    }
    float d = Step();
    float w = SpringWeight(d);
    // An ImpactVelocity of 5 allows 2 * 0.5 = 1 unit; the cap limits only the upper side of d.
    distanceMax = 2 * engine::math::Clamp01(ImpactVelocity / 10);
    ApplyPositionOffset(-engine::vec3::Up * (std::min(d, distanceMax) * w));
}

}  // namespace Game::Character::Effects
