/*
 * Derives its defaults from the vehicle camera's, so changes there carry over to both modes here.
 */
#include "camera/configs/FlyConfig.h"

#include "camera/configs/CarConfig.h"
#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap FlyConfig::DefaultParams() const {
    ParamsMap params;
    params[kDefaultMode] = CarConfig::VehicleCameraDefaultMode();
    // Erased before the copy is made; otherwise "Glide" would keep the key.
    params[kDefaultMode].erase("DefaultYRotation");
    AddCopiesOfDefault(params, {"Glide"});
    return params;
}

}  // namespace Game::Character::Configs
