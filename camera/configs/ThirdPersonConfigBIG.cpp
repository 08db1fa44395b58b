/*
 * Gives the big-character config the player camera's default table, built afresh on each call.
 */
#include "camera/configs/ThirdPersonConfigBIG.h"

#include "camera/configs/ThirdPersonConfig.h"

namespace Game::Character::Configs {

Config::ParamsMap ThirdPersonConfigBIG::DefaultParams() const {
    return ThirdPersonConfig::PlayerCameraDefaults();
}

}  // namespace Game::Character::Configs
