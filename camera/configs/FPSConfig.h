#pragma once
// The first-person demonstration camera's table: "Default" and "Crouch".
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class FPSConfig : public Config {
public:
    const char* ClassName() const override { return "FPSConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
