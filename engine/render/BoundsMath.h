#pragma once
// Helpers on the physics layer's axis-aligned Bounds that drawing and culling need.
#include "engine/physics/PhysicsTypes.h"

namespace engine {

Bounds BoundsFromMinMax(const Vec3& mn, const Vec3& mx);
void Encapsulate(Bounds& b, const Vec3& p);
void Encapsulate(Bounds& b, const Bounds& other);
bool Intersects(const Bounds& a, const Bounds& b);
// The box around `b` moved by an affine matrix.
Bounds TransformBounds(const Bounds& b, const Mat4& m);

}  // namespace engine
