#pragma once
// Boxes that mark the navigation mesh inside them with an area and have no physics behind them
// (a city's carriageways, which are only a part of its ground): a volume source for
// NavMesh::AddAreaVolume like the colliders under it, each box taken as its world bounds, so a
// box turned off the axes is best cut into short pieces.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class NavMeshAreaBoxes : public Component {
public:
    struct Box {
        Vec3 center{0.f};
        Vec3 halfExtents{0.5f};
        float yawDegrees = 0.f;
    };
    // In the object's space.
    std::vector<Box> boxes;
};

}  // namespace engine
