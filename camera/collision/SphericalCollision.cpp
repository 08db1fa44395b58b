/*
 * Tests the sphere's starting place for solid overlap first, then picks the sphere cast or the
 * ray; both hit lists go through the same classifying and clamping.
 */
#include "camera/collision/SphericalCollision.h"

#include "camera/configs/Config.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Game::Character {

float SphericalCollision::Process(const engine::Vec3& origin, const engine::Vec3& dir, float distance) {
    const float r = config->GetFloat("SphereCastRadius");
    const float t = config->GetFloat("SphereCastTolerance");
    const std::string ignoreTag = IgnoreTag();
    const std::string transparentTag = TransparentTag();
    engine::Vec3 p = origin + dir * r;
    bool blocked = false;
    // The query also returns triggers, but only the solid class blocks, so a trigger or
    // see-through object around the start does not force the ray.
    for (engine::Collider* c : engine::Physics::OverlapSphere(p, r, engine::Physics::kAllLayers,
                                                             engine::QueryTriggerInteraction::Collide))
        if (c && GetCollisionClass(*c, ignoreTag, transparentTag) == CollisionClass::Collision) blocked = true;
    std::vector<engine::RaycastHit> hits;
    if (blocked) {
        p += dir * r;
        hits = engine::Physics::RaycastAll(p, -dir, t + (distance - r), engine::Physics::kAllLayers,
                                           engine::QueryTriggerInteraction::Collide);
    } else {
        // Starting one radius ahead makes the travelled distance equal the gap behind the origin:
        // with radius 0.3 and a wall 2 behind, the centre stops 1.7 behind after travelling 2.
        hits = engine::Physics::SphereCastAll(p, r, -dir, r + distance, engine::Physics::kAllLayers,
                                              engine::QueryTriggerInteraction::Collide);
    }
    return Allowed(NearestSolid(hits), t, distance);
}

}  // namespace Game::Character
