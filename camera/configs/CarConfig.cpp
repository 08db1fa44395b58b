/*
 * Builds the vehicle camera's table by taking over the follow camera's default mode, adding the
 * vehicle keys and copying the result for three more modes. Awake loads the table before it starts
 * the tuning panel, which OnDestroy stops.
 */
#include "camera/configs/CarConfig.h"

#include "camera/configs/ParamFactory.h"
#include "camera/configs/ThirdPersonConfig.h"
#include "engine/input/Input.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamMap CarConfig::VehicleCameraDefaultMode() {
    // The follow camera's keys up to "DeadZone", then the vehicle's own.
    ParamMap d = std::move(ThirdPersonConfig::PlayerCameraDefaults()[kDefaultMode]);
    // Taken out here and set again last, so that it follows the vehicle's own keys in table order.
    d.erase("Orthographic");
    d["WhenRotateSpeed"] = Range(20, 0, 300);
    d["SpeedRollback"] = Range(0.03f, 0.001f, 1);
    d["AutoResetTimeout"] = Range(1, 0, 360);
    d["AutoTurnMinSpeed"] = Range(5, 0.1f, 720);
    d["AutoTurnMaxSpeed"] = Range(180, 1, 720);
    d["AutoTurnAcceleration"] = Range(1.1f, 1, 10);
    d["AutoReset"] = Bool(true);
    d["Orthographic"] = Bool(false);
    return d;
}

Config::ParamsMap CarConfig::DefaultParams() const {
    ParamsMap params;
    params[kDefaultMode] = VehicleCameraDefaultMode();
    AddCopiesOfDefault(params, {"Bike", "Tank", "Helicopter"});
    return params;
}

void CarConfig::Awake() {
    Config::Awake();
    // The panel gets the addresses of both fields, so it sees later changes to them.
    StartTuningPanel(&view, &id);
}

void CarConfig::Update() {
#ifdef HEROCITY_DEV_BUILD
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) SaveTheFile();
#endif
}

}  // namespace Game::Character::Configs
