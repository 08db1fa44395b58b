#include "engine/anim/TwoBoneIK.h"

#include "engine/math/Rotation.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {
// The part of v perpendicular to the unit direction d.
Vec3 Perpendicular(const Vec3& v, const Vec3& d) {
    return v - d * glm::dot(v, d);
}
}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& middle, Transform& end, const Vec3& target, const Vec3& hint,
                    float hintWeight) {
    const Vec3 a = upper.Position(), b = middle.Position(), c = end.Position();
    const float lab = glm::length(b - a), lbc = glm::length(c - b);
    const float dist = glm::length(target - a);
    if (lab < 1e-6f || lbc < 1e-6f || dist < 1e-6f) return;
    const Vec3 dir = (target - a) / dist;
    const float reach = std::clamp(dist, std::abs(lab - lbc), lab + lbc);

    // The side the middle joint goes to: where it points now, turned toward the hint.
    Vec3 bend = Perpendicular(b - a, dir);
    float w = std::clamp(hintWeight, 0.f, 1.f);
    if (w > 0) {
        Vec3 toHint = Perpendicular(hint - a, dir);
        if (glm::length(toHint) > 1e-6f) {
            Vec3 now = glm::length(bend) > 1e-6f ? glm::normalize(bend) : glm::normalize(toHint);
            bend = now * (1 - w) + glm::normalize(toHint) * w;
        }
    }
    if (glm::length(bend) < 1e-6f) {
        // A straight limb along the target line: bend in the plane of the up axis.
        Vec3 ref = std::abs(dir.y) < 0.99f ? Vec3{0.f, 1.f, 0.f} : Vec3{0.f, 0.f, 1.f};
        bend = Perpendicular(ref, dir);
    }
    bend = glm::normalize(bend);

    const float cosA = std::clamp((lab * lab + reach * reach - lbc * lbc) / (2 * lab * reach), -1.f, 1.f);
    const float sinA = std::sqrt(std::max(0.f, 1 - cosA * cosA));
    const Vec3 bWanted = a + dir * (lab * cosA) + bend * (lab * sinA);
    upper.SetRotation(math::FromToRotation(b - a, bWanted - a) * upper.Rotation());

    const Vec3 b1 = middle.Position(), c1 = end.Position();
    const Vec3 endWanted = a + dir * reach;
    middle.SetRotation(math::FromToRotation(c1 - b1, endWanted - b1) * middle.Rotation());
}

}  // namespace engine
