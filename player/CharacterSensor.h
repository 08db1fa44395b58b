#pragma once
// The player's proximity trigger: a calm talking character it meets greets the player, a vehicle
// it overlaps is offered to the vehicle interaction every physics step, and a metro entrance it
// overlaps becomes the metro's current station while the player is not flying. Pickups and quest
// points know the player's trigger by this component. It is off while the player is seated.
//
// It rides on its own kinematic body (so it also meets static things) placed at the player every
// physics step, not under the player's object: what it touches is then reported to it alone (never to the body's water
// count), and strike boxes and thrown powers that look for a hit entity above a collider do not
// take the sensor's reach for the player's body.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}  // namespace engine

namespace Game::Character {

class Player;

class CharacterSensor : public engine::Behaviour {
public:
    engine::Weak<Player> player;
    // Where the sensor sits relative to the player's position (the middle of the body).
    engine::Vec3 Offset{0.f, 0.9f, 0.f};

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Summary figures.
    int Greetings() const { return greetings; }

private:
    engine::Weak<engine::Collider> trigger;
    int greetings = 0;
};

}  // namespace Game::Character
