/*
 * Builds a fresh single-mode table of defaults on each call and hands its ownership to the caller.
 */
#include "camera/configs/DeadConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap DeadConfig::DefaultParams() const {
    ParamsMap params;
    // The null source starts the mode empty; d refers into params, so the lines below fill it in
    // place.
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["FOV"] = Range(60, 20, 100);
    d["Distance"] = Range(2, 0, 10);
    d["RotationSpeed"] = Range(0.5f, -10, 10);
    d["Angle"] = Range(50, 0, 80);
    d["TargetOffset"] = Vector3(0, 0, 0);
    d["Collision"] = Bool(true);
    d["Orthographic"] = Bool(false);
    return params;
}

}  // namespace Game::Character::Configs
