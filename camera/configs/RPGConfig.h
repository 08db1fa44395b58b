#pragma once
// The role-play demonstration camera's table: "Default" and "Interior".
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class RPGConfig : public Config {
public:
    const char* ClassName() const override { return "RPGConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
