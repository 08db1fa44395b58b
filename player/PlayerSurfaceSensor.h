#pragma once
// The player's surface sensor: also gives the underwater fog its water height, and runs the
// player's drowning check while the player sits in a vehicle (the body's own step is off then).
#include "engine/scene/Object.h"
#include "player/SurfaceSensor.h"

class UnderwaterEffect;

namespace Game::Character {

class Player;

class PlayerSurfaceSensor : public SurfaceSensor {
public:
    engine::Weak<Player> player;

    void Awake() override;
    void Init() override;
    void FixedUpdate() override;

private:
    engine::Weak<UnderwaterEffect> underwaterEffect;
};

}  // namespace Game::Character
