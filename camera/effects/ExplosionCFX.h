#pragma once
// A blast: a spring push along the direction toward the blast and rotation noise.
#include "camera/effects/SpringShake.h"

namespace Game::Character::Effects {

class ExplosionCFX final : public SpringShake {
public:
    engine::Vec3 position{0.f};  // world position of the blast
    float Size = 1;
    float Speed = 10;

    void OnPlay() override;
    void OnUpdate() override;

private:
    float size = 0;
    engine::Vec3 direction{0.f};
};

}  // namespace Game::Character::Effects
