#pragma once
// How a humanoid moves: on foot, idle, or riding one of the player's ride-on props.
namespace Game::Enemy {

enum class HumanoidBehaiviour {
    Walk = 0,
    Idel = 1,
    SkateBoard = 2,
    HoverBoard = 3,
    Gyro = 4,
    SmallBicycle = 5,
};

}  // namespace Game::Enemy
