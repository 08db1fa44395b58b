/*
 * Turns the spine, neck and head in sequence, each by a share of the rotation still missing
 * between the head's look axis and the wanted direction. Both are measured afresh before every
 * turn, because turning a bone above the head also moves the head.
 */
#include "engine/anim/LookAtIK.h"

#include "engine/math/Rotation.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

void SolveLookAt(const std::vector<Transform*>& spine, Transform* neck, Transform& head,
                 const Vec3& headForwardLocal, const Vec3& bodyForward, const Vec3& target,
                 const LookAtWeights& lw) {
    const float weight = std::clamp(lw.weight, 0.f, 1.f);
    if (weight <= 0 || glm::length(bodyForward) < 1e-6f) return;
    const Vec3 forward = glm::normalize(bodyForward);
    const float limit = 180.f * (1.f - std::clamp(lw.clamp, 0.f, 1.f));

    // The direction the head should look in from where it is now, within the clamp.
    auto wanted = [&]() -> Vec3 {
        Vec3 d = target - head.Position();
        if (glm::length(d) < 1e-5f) return Vec3{0.f};
        d = glm::normalize(d);
        float angle = std::acos(std::clamp(glm::dot(forward, d), -1.f, 1.f)) * 57.2957795f;
        if (angle > limit && angle > 1e-4f) {
            Quat turn = math::FromToRotation(forward, d);
            // A target 120 degrees off with a limit of 90 gives a factor of 0.75, which stops the
            // look at the limit on the way to the target.
            d = math::Slerp(kIdentity, turn, limit / angle) * forward;
        }
        return d;
    };
    auto turn = [&](Transform& bone, float share) {
        Vec3 want = wanted();
        // A zero vector from wanted() means the target sits at the head and gives no direction.
        if (share <= 0 || glm::length(want) < 0.5f) return;
        Vec3 look = head.Rotation() * headForwardLocal;
        Quat full = math::FromToRotation(look, want);
        bone.SetRotation(math::Slerp(kIdentity, full, std::clamp(share, 0.f, 1.f)) * bone.Rotation());
    };

    const float body = std::clamp(lw.body, 0.f, 1.f) * weight;
    int n = 0;
    for (Transform* t : spine) n += t ? 1 : 0;
    for (size_t i = 0, k = 0; i < spine.size(); ++i) {
        if (!spine[i]) continue;
        // Even shares of what is left, so the spine as a whole takes `body`.
        float each = body / static_cast<float>(n);
        // For three bones and a body of 0.6 the shares are 0.2, 0.25 and 0.333, each taking 0.2 of
        // the original turn. Null bones are not counted.
        float share = each / std::max(1e-4f, 1.f - each * static_cast<float>(k));
        turn(*spine[i], share);
        ++k;
    }
    const float headShare = std::clamp(lw.head, 0.f, 1.f) * weight;
    if (neck) turn(*neck, headShare * 0.5f);
    turn(head, headShare);
}

}  // namespace engine
