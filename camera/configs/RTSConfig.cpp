/*
 * Builds a single-mode table of defaults that joins zoom and rotation values with several ways of
 * moving over a map. Keys keep the order in which they are added, which is also the order of the
 * rows in the tuning panel.
 */
#include "camera/configs/RTSConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap RTSConfig::DefaultParams() const {
    ParamsMap params;
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["FOV"] = Range(60, 20, 100);
    // As set here the distance 10 lies within 2 to 50; a change to one of the three should keep
    // that order.
    d["Distance"] = Range(10, 0, 100);
    d["DistanceMin"] = Range(2, 0, 100);
    d["DistanceMax"] = Range(50, 0, 100);
    d["ZoomSpeed"] = Range(0.5f, 0, 10);
    d["EnableZoom"] = Bool(true);
    d["EnableRotation"] = Bool(true);
    d["DefaultAngleX"] = Range(45, -180, 180);
    d["RotationSpeed"] = Range(8, 0, 10);
    d["GroundOffset"] = Range(0, -100, 100);
    d["AngleY"] = Range(50, 0, 85);
    d["AngleZoomMin"] = Range(50, 0, 85);
    d["FollowTargetY"] = Bool(true);
    d["DraggingMove"] = Bool(true);
    d["ScreenBorderMove"] = Bool(true);
    // The slider starts at 1, so it cannot be dragged to zero.
    d["ScreenBorderOffset"] = Range(10, 1, 500);
    d["ScreenBorderSpeed"] = Range(1, 0, 10);
    d["KeyMove"] = Bool(true);
    d["MoveSpeed"] = Range(1, 0, 10);
    d["MapCenter"] = Vector2(0, 0);
    d["MapSize"] = Vector2(100, 100);
    d["SoftBorder"] = Range(5, 0, 20);
    d["DisableHorizontal"] = Bool(false);
    d["DisableVertical"] = Bool(false);
    d["DragMomentum"] = Range(1, 0, 3);
    d["Orthographic"] = Bool(false);
    d["OrthoMin"] = Range(1, 0, 100);
    d["OrthoMax"] = Range(50, 0, 100);
    return params;
}

}  // namespace Game::Character::Configs
