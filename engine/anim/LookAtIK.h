#pragma once
// Look-at IK spread over the spine, neck and head.
#include "engine/math/Types.h"

#include <vector>

namespace engine {

class Transform;

struct LookAtWeights {
    float weight = 0;    // overall
    float body = 0;      // how much the spine bones turn
    float head = 1;      // how much the neck and head turn
    float clamp = 0.5f;  // limit of the turn away from bodyForward: 0 none, 0.5 90 degrees, 1 no turn
};

// Turns the spine bones (each taking an even share of `body`), then the neck (half of `head`) and
// the head, so that the head's look axis (`headForwardLocal`, in the head's space) points at
// `target`. With weight, head and clamp 0 the head looks straight at the target.
void SolveLookAt(const std::vector<Transform*>& spine, Transform* neck, Transform& head,
                 const Vec3& headForwardLocal, const Vec3& bodyForward, const Vec3& target,
                 const LookAtWeights& weights);

}  // namespace engine
