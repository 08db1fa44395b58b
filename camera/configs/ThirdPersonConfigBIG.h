#pragma once
// The big-character camera's table: the player camera's modes and defaults, with a text of its own.
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class ThirdPersonConfigBIG : public Config {
public:
    const char* ClassName() const override { return "ThirdPersonConfigBIG"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
