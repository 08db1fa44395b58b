/*
 * Closes the three angular axes at zero; Joint::Create has already closed the linear ones, and its
 * six-axis constraint makes the cast valid.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/detail/BulletState.h"

namespace engine {

void FixedJoint::Configure() {
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint_);
    c->setAngularLowerLimit(btVector3(0, 0, 0));
    c->setAngularUpperLimit(btVector3(0, 0, 0));
}

}  // namespace engine
