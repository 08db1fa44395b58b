/*
 * Fills one mode with defaults, then clones it into a second with the same keys and values.
 */
#include "camera/configs/FPSConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap FPSConfig::DefaultParams() const {
    ParamsMap params;
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["FOV"] = Range(60, 20, 100);
    d["RotationSpeedX"] = Range(8, 0, 10);
    d["RotationSpeedY"] = Range(5, 0, 10);
    d["RotationYMax"] = Range(80, 0, 80);
    d["RotationYMin"] = Range(-80, -80, 0);
    d["TargetOffset"] = Vector3(0, 0, 0);
    d["Orthographic"] = Bool(false);
    d["HideTarget"] = Bool(true);
    // Must follow the last change to d: the clones are independent, so later edits would not reach
    // "Crouch".
    AddCopiesOfDefault(params, {"Crouch"});
    return params;
}

}  // namespace Game::Character::Configs
