#pragma once
// The locomotion states of a humanoid body; the numbers are compared and stored as they stand.
namespace Game::Character::CharacterController {

enum class AnimState : int {
    Move = 0,
    MoveAim = 1,
    Crouch = 2,
    Death = 3,
    Obstacle = 4,
    Jump = 5,
    WallClimb = 6,
    GetInOutVehicle = 7,
    Fly = 8,
    FlyAim = 9,
};

const char* AnimStateName(AnimState s);

}  // namespace Game::Character::CharacterController
