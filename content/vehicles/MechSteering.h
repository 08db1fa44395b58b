#pragma once
// The turn stick that brings a walking mech's front (its negative forward axis) round to a
// wanted way on the ground plane, for the scripted walks.
#include "engine/math/Types.h"

namespace engine {
class Transform;
}

namespace content::vehicles {

// Degrees from the mech's front to `way` about the up axis, positive to the right.
float MechHeadingError(const engine::Transform& mech, const engine::Vec3& way);
// The "Horizontal" axis for that turn, full over 30 degrees.
float MechTurnToward(const engine::Transform& mech, const engine::Vec3& way);

}  // namespace content::vehicles
