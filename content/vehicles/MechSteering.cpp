/*
 * Flattens the mech's front and the wanted way onto the ground plane, measures the signed angle
 * between them and scales it to a clamped stick value.
 */
#include "content/vehicles/MechSteering.h"

#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace content::vehicles {

float MechHeadingError(const engine::Transform& mech, const engine::Vec3& way) {
    engine::Vec3 f = -mech.Forward(), w = way;
    f.y = w.y = 0.f;
    // A vertical or zero vector has no heading, and normalizing it would divide by zero.
    if (glm::length(f) < 1e-4f || glm::length(w) < 1e-4f) return 0.f;
    f = glm::normalize(f);
    w = glm::normalize(w);
    return glm::degrees(std::atan2(glm::cross(f, w).y, glm::dot(f, w)));
}

float MechTurnToward(const engine::Transform& mech, const engine::Vec3& way) {
    // An error of 15 degrees gives half stick, so the turn eases off near the goal.
    return std::clamp(MechHeadingError(mech, way) / 30.f, -1.f, 1.f);
}

}  // namespace content::vehicles
