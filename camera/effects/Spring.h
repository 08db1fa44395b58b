#pragma once
// A one-dimensional damped spring stepped with semi-implicit Euler (velocity, then displacement).
namespace Game::Character::Effects {

class Spring {
public:
    float mass = 0;
    float distance = 0;  // current displacement
    float springConstant = 0;
    float damping = 0;
    float acceleration = 0;
    float velocity = 0;
    float springForce = 0;

    void Setup(float mass, float distance, float springConstant, float damping);
    // An impulse on the velocity (not divided by the mass).
    void AddForce(float force) { velocity += force; }
    // One step; returns the new displacement. A spring without positive mass does not move.
    float Calculate(float dt);
};

}  // namespace Game::Character::Effects
