#pragma once
// The debug camera's table: "Default" only.
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class DebugConfig : public Config {
public:
    const char* ClassName() const override { return "DebugConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
