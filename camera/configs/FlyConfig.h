#pragma once
// The flight camera's table: "Default" and "Glide".
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class FlyConfig : public Config {
public:
    const char* ClassName() const override { return "FlyConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
