#pragma once
// The strategy demonstration camera's table: "Default" only.
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class RTSConfig : public Config {
public:
    const char* ClassName() const override { return "RTSConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
