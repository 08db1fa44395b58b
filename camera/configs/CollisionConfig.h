#pragma once
// The camera collision's table: "Default" and "Transformer". It runs its own blend each frame.
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class CollisionConfig : public Config {
public:
    const char* ClassName() const override { return "CollisionConfig"; }
    ParamsMap DefaultParams() const override;

    void Update() override { UpdateBlend(); }
};

}  // namespace Game::Character::Configs
