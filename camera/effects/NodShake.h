#pragma once
// A sine nod of the head with the camera's position pinned where it was when the nod began;
// the pin lets go during the fade-out.
#include "camera/effects/CameraEffect.h"

namespace Game::Character::Effects {

class NodShake : public CameraEffect {
public:
    float Angle = 1;   // degrees at full strength
    float Speed = 10;  // radians of the sine per second

    void OnPlay() override;
    void OnUpdate() override;

protected:
    // Which angle nods: pitch on the world orientation, or yaw on the local one.
    virtual bool Local() const = 0;

    float size = 0;
    engine::Vec3 origPos{0.f};
    engine::Vec3 currPos{0.f};
};

}  // namespace Game::Character::Effects
