/*
 * Casts one ray from the head toward the base point and turns the nearest solid hit into a
 * fraction of that span. See-through objects are filtered out here without being faded.
 */
#include "camera/collision/TargetCollision.h"

#include "camera/collision/ViewCollision.h"
#include "camera/configs/Config.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

namespace Game::Character {

float TargetCollision::CalculateTarget(const engine::Vec3& head, const engine::Vec3& basePoint) {
    const float r = config->GetFloat("TargetSphereRadius");
    const float span = engine::math::Distance(head, basePoint);
    // Coinciding points give no direction, and the division by span below needs a positive length.
    if (span <= 0) return 1;
    const std::string ignoreTag = config->GetString("IgnoreCollisionTag").value_or("");
    const std::string transparentTag = config->GetString("TransparentCollisionTag").value_or("");
    // Only the nearest solid hit is wanted: the walk looks past the others (and triggers are
    // never solid).
    const engine::Physics::ColliderFilter solid = [&](const engine::Collider& c) {
        return ViewCollision::GetCollisionClass(c, ignoreTag, transparentTag) == ViewCollision::CollisionClass::Collision;
    };
    engine::RaycastHit hit;
    const engine::Ray ray{head, (basePoint - head) / span};
    // The ray runs one radius past the base point so that a wall just behind it counts too. With
    // span 2 and radius 0.25, a hit at 1.25 gives 0.5, one at 2.15 gives 0.95, and one nearer than
    // 0.25 clamps to 0, the head itself.
    if (engine::Physics::Raycast(ray, &hit, span + r, engine::Physics::kAllLayers,
                                 engine::QueryTriggerInteraction::Ignore, solid))
        return engine::math::Clamp01((hit.distance - r) / span);
    return 1;
}

}  // namespace Game::Character
