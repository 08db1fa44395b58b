#include "camera/collision/TargetCollision.h"

#include "camera/collision/ViewCollision.h"
#include "camera/configs/Config.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>

namespace Game::Character {

float TargetCollision::CalculateTarget(const engine::Vec3& head, const engine::Vec3& basePoint) {
    const float r = config->GetFloat("TargetSphereRadius");
    const float span = engine::math::Distance(head, basePoint);
    if (span <= 0) return 1;
    const std::string ignoreTag = config->GetString("IgnoreCollisionTag").value_or("");
    const std::string transparentTag = config->GetString("TransparentCollisionTag").value_or("");
    std::array<engine::RaycastHit, 10> hits;
    engine::Ray ray{head, (basePoint - head) / span};
    int count = engine::Physics::RaycastNonAlloc(ray, hits.data(), static_cast<int>(hits.size()), span + r,
                                                 engine::Physics::kAllLayers,
                                                 engine::QueryTriggerInteraction::Collide);
    std::stable_sort(hits.begin(), hits.begin() + count, [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (int i = 0; i < count; ++i) {
        if (!hits[i].collider) continue;
        if (ViewCollision::GetCollisionClass(*hits[i].collider, ignoreTag, transparentTag) ==
            ViewCollision::CollisionClass::Collision)
            return engine::math::Clamp01((hits[i].distance - r) / span);
    }
    return 1;
}

}  // namespace Game::Character
