#pragma once
// A free-flying view on the desktop bindings, in the debug slot. The mode's own object flies
// (an engine::FreeCamera on it, running only while the mode is active) and the mode puts the
// rendering camera on that pose after animation. It starts from where the camera stands.
#include "camera/modes/CameraMode.h"

namespace Game::Character::Modes {

class FreeCameraMode : public CameraMode {
public:
    Modes::Type Type() const override { return Modes::Type::Debug; }
    void Awake() override;
    void Init() override;
    void PostUpdate() override;

private:
    bool placed_ = false;
};

}  // namespace Game::Character::Modes
