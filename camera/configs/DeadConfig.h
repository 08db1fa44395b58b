#pragma once
// The death camera's table: "Default" only.
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class DeadConfig : public Config {
public:
    const char* ClassName() const override { return "DeadConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
