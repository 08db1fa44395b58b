/*
 * Builds a single-mode table of defaults for rotating, zooming and panning, with flags that
 * concern each of these and limits for dragging.
 */
#include "camera/configs/OrbitConfig.h"

#include "camera/configs/ParamFactory.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap OrbitConfig::DefaultParams() const {
    ParamsMap params;
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["FOV"] = Range(60, 20, 100);
    d["ZoomSpeed"] = Range(2, 0, 10);
    d["RotationSpeedX"] = Range(8, 0, 10);
    d["RotationSpeedY"] = Range(5, 0, 10);
    d["PanSpeed"] = Range(1, 0, 10);
    // The two slider ranges meet at 0, so values within them cannot put the maximum below the
    // minimum.
    d["RotationYMax"] = Range(90, 0, 90);
    d["RotationYMin"] = Range(-90, -90, 0);
    d["DragLimits"] = Bool(false);
    // Each axis gets its own pair, here -10 and 10.
    d["DragLimitX"] = Vector2(-10, 10);
    d["DragLimitY"] = Vector2(-10, 10);
    d["DragLimitZ"] = Vector2(-10, 10);
    d["DisablePan"] = Bool(false);
    d["DisableZoom"] = Bool(false);
    d["DisableRotation"] = Bool(false);
    d["TargetInterpolation"] = Range(0.5f, 0, 1);
    d["Orthographic"] = Bool(false);
    return params;
}

}  // namespace Game::Character::Configs
