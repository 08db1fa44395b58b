#pragma once
// A cone of rays from a ring around the look point to a wider ring around the camera.
#include "camera/collision/ViewCollision.h"

namespace Game::Character {

class VolumetricCollision : public ViewCollision {
public:
    static constexpr int maxRays = 10;
    static constexpr float offset = -0.5f;

    using ViewCollision::ViewCollision;
    float Process(const engine::Vec3& origin, const engine::Vec3& dir, float distance) override;
};

}  // namespace Game::Character
