#pragma once
// A sphere cast back from just beyond the look point; a plain ray when the sphere would start
// inside something solid.
#include "camera/collision/ViewCollision.h"

namespace Game::Character {

class SphericalCollision : public ViewCollision {
public:
    using ViewCollision::ViewCollision;
    float Process(const engine::Vec3& origin, const engine::Vec3& dir, float distance) override;
};

}  // namespace Game::Character
