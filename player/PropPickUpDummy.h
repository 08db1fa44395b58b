#pragma once
// A ride-on prop lying in the city (skateboard, hoverboard, gyro board, small bicycle): its trigger
// offers the ride to the hero who walks into it.
#include "combat/HumanoidBehaiviour.h"
#include "engine/scene/Behaviour.h"

class PropPickUpDummy : public engine::Behaviour {
public:
    Game::Enemy::HumanoidBehaiviour type = Game::Enemy::HumanoidBehaiviour::SkateBoard;
};
