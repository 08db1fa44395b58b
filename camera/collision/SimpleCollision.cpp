/*
 * Casts a single ray and leaves classifying and clamping to the base class.
 */
#include "camera/collision/SimpleCollision.h"

#include "camera/configs/Config.h"
#include "engine/physics/Physics.h"

namespace Game::Character {

float SimpleCollision::Process(const engine::Vec3& origin, const engine::Vec3& dir, float distance) {
    const float t = config->GetFloat("RaycastTolerance");
    // The extra length matches what Allowed subtracts: with distance 5 and tolerance 0.2, a wall
    // at 5.1 still shortens the result to 4.9.
    auto hits = engine::Physics::RaycastAll(origin, -dir, distance + t, engine::Physics::kAllLayers,
                                            engine::QueryTriggerInteraction::Collide);
    return Allowed(NearestSolid(hits), t, distance);
}

}  // namespace Game::Character
