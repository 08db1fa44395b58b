#pragma once
// One ray back from the look point.
#include "camera/collision/ViewCollision.h"

namespace Game::Character {

class SimpleCollision : public ViewCollision {
public:
    using ViewCollision::ViewCollision;
    float Process(const engine::Vec3& origin, const engine::Vec3& dir, float distance) override;
};

}  // namespace Game::Character
