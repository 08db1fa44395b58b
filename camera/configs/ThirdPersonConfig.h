#pragma once
// The player camera's table: twelve config modes selected by the player's movement state.
#include "camera/configs/Config.h"

namespace Game::Character::Configs {

class ThirdPersonConfig : public Config {
public:
    // Tuning panel settings: draw the panel, and the panel's id.
    bool view = false;
    int32_t id = 0;

    const char* ClassName() const override { return "ThirdPersonConfig"; }
    ParamsMap DefaultParams() const override;
    // The player camera's defaults, shared with the big-character table.
    static ParamsMap PlayerCameraDefaults();

    // Watches the save key (development builds only); the camera mode runs the blend.
    void Update() override;
    // Development builds add the tuning panel, drawn while `view` is set.
    void Awake() override;
    void OnDestroy() override { StopTuningPanel(); }
};

}  // namespace Game::Character::Configs
