/*
 * Builds a new one-mode table of defaults for each caller, covering the view, two rotation speeds
 * and a movement speed.
 */
#include "camera/configs/DebugConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap DebugConfig::DefaultParams() const {
    ParamsMap params;
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["FOV"] = Range(60, 20, 100);
    d["Orthographic"] = Bool(false);
    d["RotationSpeedX"] = Range(8, 0, 10);
    d["RotationSpeedY"] = Range(5, 0, 10);
    // Range takes the value first, then its bounds: 0.5 on a slider from 0 to 1.
    d["MoveSpeed"] = Range(0.5f, 0, 1);
    return params;
}

}  // namespace Game::Character::Configs
