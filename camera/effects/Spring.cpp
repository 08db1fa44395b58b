#include "camera/effects/Spring.h"

namespace Game::Character::Effects {

void Spring::Setup(float m, float d, float k, float damp) {
    mass = m;
    distance = d;
    springConstant = k;
    damping = damp;
    velocity = 0;
}

float Spring::Calculate(float dt) {
    // Dividing by a zero mass would put infinities on the camera.
    if (!(mass > 0)) return distance;
    springForce = -springConstant * distance - velocity * damping;
    acceleration = springForce / mass;
    velocity += acceleration * dt;
    distance += velocity * dt;
    return distance;
}

}  // namespace Game::Character::Effects
