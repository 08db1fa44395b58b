#pragma once
// The empty camera mode's table: only "Orthographic".
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class EmptyConfig : public Config {
public:
    const char* ClassName() const override { return "EmptyConfig"; }
    ParamsMap DefaultParams() const override;
};

}  // namespace Game::Character::Configs
