/*
 * Builds a one-mode table of three defaults; each call returns separate parameters, so a caller
 * may change them freely.
 */
#include "camera/configs/LookAtConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap LookAtConfig::DefaultParams() const {
    ParamsMap params;
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["FOV"] = Range(60, 20, 100);
    d["InterpolateTarget"] = Bool(true);
    d["Orthographic"] = Bool(false);
    return params;
}

}  // namespace Game::Character::Configs
