/*
 * Turns a camera mode kind into a string literal, which stays valid for the whole run and isn't
 * freed by the caller.
 */
#include "camera/modes/ModeType.h"

namespace Game::Character::Modes {

const char* TypeName(Type type) {
    // Without a default case, compilers can warn when a new kind has no name here.
    switch (type) {
        case Type::ThirdPerson: return "ThirdPerson";
        case Type::ThirdPersonVehicle: return "ThirdPersonVehicle";
        case Type::RTS: return "RTS";
        case Type::RPG: return "RPG";
        case Type::LookAt: return "LookAt";
        case Type::Orbit: return "Orbit";
        case Type::Dead: return "Dead";
        case Type::FPS: return "FPS";
        case Type::Debug: return "Debug";
        case Type::None: return "None";
        case Type::Shop: return "Shop";
        case Type::Fly: return "Fly";
        case Type::ThirdPersonBig: return "ThirdPersonBig";
    }
    return "Unknown";
}

}  // namespace Game::Character::Modes
