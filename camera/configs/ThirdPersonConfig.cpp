/*
 * Builds the player camera's default table and hooks the config up to the tuning panel and the
 * save key. The Default mode is filled first, the other modes are added from it, and then the few
 * values that differ are patched, so that order must hold.
 */
#include "camera/configs/ThirdPersonConfig.h"

#include "camera/configs/ParamFactory.h"
#include "engine/input/Input.h"

namespace Game::Character::Configs {

using namespace Defaults;

Config::ParamsMap ThirdPersonConfig::PlayerCameraDefaults() {
    ParamsMap params;
    ParamMap& d = NewMode(params, kDefaultMode, nullptr);
    d["FOV"] = Range(60, 20, 100);
    d["Distance"] = Range(2, 0, 10);
    d["RotationSpeedX"] = Range(8, 0, 10);
    d["RotationSpeedY"] = Range(5, 0, 10);
    d["RotationYMax"] = Range(80, 0, 80);
    d["RotationYMin"] = Range(-80, -80, 0);
    d["TargetOffset"] = Vector3(0, 0, 0);
    d["FollowCoef"] = Range(1, 0, 10);
    d["Spring"] = Range(0, 0, 1);
    d["DefaultYRotation"] = Range(0, -80, 80);
    d["AutoYRotation"] = Range(0, 0, 1);
    d["DeadZone"] = Vector2(0, 0);
    d["Orthographic"] = Bool(false);
    // Has to follow the last write to d and precede the set calls, which look up keys in the modes
    // added here.
    AddCopiesOfDefault(params, {"Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim", "WallClimb", "BigFoot",
                                "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"});
    // The mode and key must exist and hold a RangeParam: the cast to a reference throws
    // std::bad_cast for another param type. Just the value changes; the range's limits stay.
    auto set = [&](const char* mode, const char* key, float v) {
        dynamic_cast<RangeParam&>(*params[mode][key]).value = v;
    };
    // Narrows the view from 60 to 40 while aiming, inside the 20 to 100 range.
    for (const char* aim : {"Aim", "MeleeAim"}) set(aim, "FOV", 40);
    for (const char* m : {"Aim", "MeleeAim", "WallClimb", "BigFoot", "MechSpider", "SuperFly",
                          "SuperFlySprint", "SuperFlyNearWalls"})
        set(m, "FollowCoef", 0);
    set("SuperFlyNearWalls", "RotationYMax", 50);
    set("SuperFlyNearWalls", "RotationYMin", -50);
    return params;
}

Config::ParamsMap ThirdPersonConfig::DefaultParams() const {
    return PlayerCameraDefaults();
}

void ThirdPersonConfig::Awake() {
    Config::Awake();
    StartTuningPanel(&view, &id);
}

void ThirdPersonConfig::Update() {
#ifdef HEROCITY_DEV_BUILD
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) SaveTheFile();
#endif
}

}  // namespace Game::Character::Configs
