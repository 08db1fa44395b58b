/*
 * Builds a table whose one mode holds a single flag, so even this class has a "Default" mode.
 */
#include "camera/configs/EmptyConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap EmptyConfig::DefaultParams() const {
    ParamsMap params;
    NewMode(params, kDefaultMode, nullptr)["Orthographic"] = Bool(false);
    return params;
}

}  // namespace Game::Character::Configs
