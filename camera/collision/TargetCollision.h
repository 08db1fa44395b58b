#pragma once
// The look-point test: how far from the head toward the orbited point the look point may go
// before something solid lies between them.
#include "engine/math/Types.h"

namespace Game::Character {

namespace Configs {
class Config;
}

class TargetCollision {
public:
    explicit TargetCollision(Configs::Config* config) : config(config) {}
    // 1 when nothing solid lies between; else the fraction of the way to the nearest solid hit.
    float CalculateTarget(const engine::Vec3& head, const engine::Vec3& basePoint);

private:
    Configs::Config* config;
};

}  // namespace Game::Character
