#pragma once
// The shop preview camera: eases, a fraction of the remaining way each frame, to a spot beside
// the preview target and looks at it. It has no config modes.
#include "camera/modes/CameraMode.h"

namespace Game::Character::Modes {

class ShopCameraMode : public CameraMode {
public:
    float CameraSpeed = 0.01f;

    Modes::Type Type() const override { return Modes::Type::Shop; }
    void Init() override;
    void SetCameraTarget(engine::GameObject* target) override;
    void SetCameraConfigMode(const std::string&) override {}
    void GameUpdate() override;

    engine::GameObject* PositionFinder() const { return positionFinder.Get(); }

private:
    void PlaceFinder();

    engine::Weak<engine::GameObject> positionFinder;
};

}  // namespace Game::Character::Modes
