#pragma once
// The orbit demonstration camera's table: "Default" only.
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class OrbitConfig : public Config {
public:
    const char* ClassName() const override { return "OrbitConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
