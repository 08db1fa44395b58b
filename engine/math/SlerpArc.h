#pragma once
// The arc from `a` to `b` a slerp follows, worked out once for many blends along it (the keys of
// a clip): SlerpAlong(a, b, MakeSlerpArc(a, b), t) is math::SlerpUnclamped(a, b, t).
#include "engine/math/Types.h"

namespace engine::math {

struct SlerpArc {
    bool flip = false;   // `b` is taken negated, the shorter way round
    bool linear = true;  // nearly equal: a normalised linear blend
    double theta = 0, sinTheta = 0, cosTheta = 1;
};
SlerpArc MakeSlerpArc(const Quat& a, const Quat& b);
Quat SlerpAlong(const Quat& a, const Quat& b, const SlerpArc& arc, float t);

}  // namespace engine::math
