#pragma once
// Analytic IK for a limb of two bones (upper arm and forearm, thigh and shin).
#include "engine/math/Types.h"

namespace engine {

class Transform;

// Turns `upper` and `middle` so that `end` reaches `target`; a target out of reach gets the
// straightened limb pointing at it. The middle joint bends toward `hint` as far as hintWeight
// (0 keeps the plane the limb bends in now). Only the world rotations of upper and middle change.
void SolveTwoBoneIK(Transform& upper, Transform& middle, Transform& end, const Vec3& target,
                    const Vec3& hint = Vec3{0.f}, float hintWeight = 0);

}  // namespace engine
