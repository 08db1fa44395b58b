#pragma once
// The search for something low in front of a body that it can vault or climb onto.
#include "engine/math/Types.h"

#include <cstdint>

namespace Game::Character::CharacterController {

enum class ObstacleType { None = 0, ObstacleLow = 1, ObstacleMedium = 2, ObstacleHigh = 3 };

const char* ObstacleTypeName(ObstacleType t);

struct Obstacle {
    ObstacleType Type = ObstacleType::None;
    engine::Vec3 WallPoint{0.f};   // the top the body climbs to
    engine::Vec3 WallNormal{0.f};  // the front face where the forward ray met it
    float Height = 0.f;            // length of the downward ray to the top
    float Distance = 0.f;          // along the forward ray to the face
};

class ObstacleHelper {
public:
    static Obstacle FindObstacle(const engine::Vec3& position, const engine::Vec3& direction, float reach,
                                 float heightLimit, uint32_t layerMask);
    // The class by the top's height above the ground; no headroom above the top gives None.
    static ObstacleType GetType(const engine::Vec3& ground, const engine::Vec3& top);
    // The same rule with the headroom already known (distance to the nearest thing above the top).
    static ObstacleType Classify(float heightAboveGround, float headroom);
};

}  // namespace Game::Character::CharacterController
