#pragma once
// The thirteen camera parameter classes by name, for code that handles every table alike (the
// texts' generator, checks of the shipped texts).
#include "camera/configs/Config.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace Game::Character::Configs {

struct ConfigClass {
    std::string name;
    // Adds a table of this class to the object.
    std::function<Config*(engine::GameObject&)> add;
};

const std::vector<ConfigClass>& ConfigClasses();

}  // namespace Game::Character::Configs
