#pragma once
// How a fighting character reacts to its targets.
namespace Game::Enemy {

enum class ActionType { Coward = 0, Neutral = 1, Agressive = 2 };

}  // namespace Game::Enemy
