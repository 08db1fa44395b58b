#pragma once
// Puts a car's visible wheel where its wheel collider says it is (suspension, steer and spin).
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace engine {
class WheelCollider;
}  // namespace engine

namespace content::vehicles {

class WheelModelFollower : public engine::Behaviour {
public:
    engine::Weak<engine::WheelCollider> Wheel;
    engine::Weak<engine::GameObject> Model;

    void LateUpdate() override;

private:
    // A model beside its wheel under one unscaled body is placed in the body's space: it moves
    // with the body by itself and needs placing only when the wheel's own pose changes (spin,
    // suspension, steer, mount), or when something else moved the model. Once a placed pose is
    // seen to hold, the wheel's stamp and both transforms' versions stand for it: while none of
    // them changes (a parked car's wheels) nothing is compared.
    struct Placed {
        engine::Vec3 mount{0.f}, scale{1.f};
        engine::Quat mountRotation{1.f, 0.f, 0.f, 0.f};
        engine::Vec3 position{0.f};
        engine::Quat rotation{1.f, 0.f, 0.f, 0.f};
        bool valid = false;
        uint32_t stamp = 0;
        const void* wheel = nullptr;
        const void* model = nullptr;
        uint64_t wheelVersion = 0, modelVersion = 0;  // 0 until the pose is seen to hold
    };
    Placed placed_;
};

}  // namespace content::vehicles
