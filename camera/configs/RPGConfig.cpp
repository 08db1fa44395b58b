/*
 * Fills "Default" with zoom, rotation and framing values, then clones it for the second mode,
 * which starts out identical.
 */
#include "camera/configs/RPGConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap RPGConfig::DefaultParams() const {
    ParamsMap params;
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["FOV"] = Range(60, 20, 100);
    // The starting 10 lies between the minimum 2 and maximum 50, but all three sliders run from 0
    // to 100, so nothing here keeps that order.
    d["Distance"] = Range(10, 0, 100);
    d["DistanceMin"] = Range(2, 0, 100);
    d["DistanceMax"] = Range(50, 0, 100);
    d["ZoomSpeed"] = Range(0.5f, 0, 10);
    d["EnableZoom"] = Bool(true);
    d["DefaultAngleX"] = Range(45, -180, 180);
    d["EnableRotation"] = Bool(true);
    d["RotationSpeed"] = Range(8, 0, 10);
    d["AngleY"] = Range(50, 0, 85);
    d["AngleZoomMin"] = Range(50, 0, 85);
    d["TargetOffset"] = Vector3(0, 0, 0);
    d["Spring"] = Range(0, 0, 1);
    d["DeadZone"] = Vector2(0, 0);
    d["Orthographic"] = Bool(false);
    d["OrthoMin"] = Range(1, 0, 100);
    d["OrthoMax"] = Range(50, 0, 100);
    // Comes last so that "Interior" receives all the keys.
    AddCopiesOfDefault(params, {"Interior"});
    return params;
}

}  // namespace Game::Character::Configs
