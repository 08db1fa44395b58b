#pragma once
// Holds two bodies (or a body and the world) in their relative pose at creation.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
protected:
    void Configure() override;
};

}  // namespace engine
