#pragma once
// Marks a character that the stealth takedown can reach; its id picks the enemy model the
// takedown stage shows.
#include "engine/scene/Behaviour.h"

namespace Game::Enemy {

class AiEnemyInfo : public engine::Behaviour {
public:
    int Id = 0;
};

}  // namespace Game::Enemy
