/*
 * Finds how far the camera may stand behind the look point by casting one to ten rays in a cone.
 * Process builds the rays from the table's two ring radii, gathers their hits into one list, and
 * hands the nearest solid one to Allowed, whose result it returns.
 */
#include "camera/collision/VolumetricCollision.h"

#include "camera/configs/Config.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Game::Character {

float VolumetricCollision::Process(const engine::Vec3& origin, const engine::Vec3& dir, float distance) {
    const float t = config->GetFloat("RaycastTolerance");
    // The upper bound keeps the loops inside `rays`; the lower one guarantees at least one ray.
    const int n = std::clamp(static_cast<int>(std::lround(config->GetFloat("ConeSegments"))), 1, maxRays);
    const engine::Vec2 radius = config->GetVector2("ConeRadius");
    engine::Vec3 side = engine::math::Cross(dir, engine::vec3::Up);
    // Looking straight up or down there is no side from world up; any horizontal one serves.
    if (engine::math::SqrMagnitude(side) < 1e-8f) side = engine::vec3::Right;
    static const std::array<engine::Vec3, 4> nudges{engine::vec3::Left, engine::vec3::Forward, engine::vec3::Right,
                                                    engine::vec3::Back};
    std::array<engine::Ray, maxRays> rays;
    float length = 0;
    for (int i = 0; i < n; ++i) {
        // With 3 segments the turns are 0, 120 and 240 degrees; without the cast, integer division
        // would make them all 0.
        engine::Quat q = engine::math::AngleAxis(static_cast<float>(i) / n * 360.f, dir);
        engine::Vec3 start = origin + q * (radius.x * side);
        engine::Vec3 end = origin - dir * distance + q * (radius.y * side);
        engine::Vec3 e = end - start;
        rays[i] = {start, engine::math::Normalized(e + nudges[i % nudges.size()])};
        // Turning about dir leaves the length unchanged, so the last ray's value serves every
        // cast.
        length = engine::math::Magnitude(e);
    }
    std::vector<engine::RaycastHit> hits;
    std::array<engine::RaycastHit, 10> buffer;
    for (int i = 0; i < n; ++i) {
        int count = engine::Physics::RaycastNonAlloc(rays[i], buffer.data(), static_cast<int>(buffer.size()), t + length,
                                                     engine::Physics::kAllLayers,
                                                     engine::QueryTriggerInteraction::Collide);
        hits.insert(hits.end(), buffer.begin(), buffer.begin() + count);
    }
    // With the default tolerance of 0.5 the middle argument is 0.5 + 0.5 = 1.
    return Allowed(NearestSolid(hits), t - offset, distance);
}

}  // namespace Game::Character
