#pragma once
// The camera mode kinds; each mode reports its own.
namespace Game::Character::Modes {

enum class Type {
    ThirdPerson = 0,
    ThirdPersonVehicle = 1,
    RTS = 2,
    RPG = 3,
    LookAt = 4,
    Orbit = 5,
    Dead = 6,
    FPS = 7,
    Debug = 8,
    None = 9,
    Shop = 10,
    Fly = 11,
    ThirdPersonBig = 12,
};

// The kind's name ("ThirdPerson"); "Unknown" outside the kinds.
const char* TypeName(Type type);

}  // namespace Game::Character::Modes
