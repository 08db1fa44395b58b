#pragma once
// The look-at demonstration camera's table: "Default" only.
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class LookAtConfig : public Config {
public:
    const char* ClassName() const override { return "LookAtConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
