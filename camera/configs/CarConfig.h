#pragma once
// The vehicle camera's table: "Default", "Bike", "Tank" and "Helicopter".
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class CarConfig : public Config {
public:
    bool view = false;
    int32_t id = 0;

    const char* ClassName() const override { return "CarConfig"; }
    ParamsMap DefaultParams() const override;
    // The vehicle camera's "Default" keys, shared with the flight camera.
    static ParamMap VehicleCameraDefaultMode();

    // Watches the save key (development builds only); the camera mode runs the blend.
    void Update() override;
    // Development builds add the tuning panel, drawn while `view` is set.
    void Awake() override;
    void OnDestroy() override { StopTuningPanel(); }
};

}  // namespace Game::Character::Configs
