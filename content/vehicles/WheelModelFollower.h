#pragma once
// Puts a car's visible wheel where its wheel collider says it is (suspension, steer and spin).
// While its pose holds (a parked car's wheels) it rests off the frame's calls, and is woken by
// the wheel's pose changing or by the wheel or the model moving.
#include "engine/math/Types.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/TransformWatch.h"

#include <cstdint>

namespace content::vehicles {

class WheelModelFollower : public engine::Behaviour, private engine::WheelCollider::PoseListener {
public:
    ~WheelModelFollower() override;

    engine::Weak<engine::WheelCollider> Wheel;
    engine::Weak<engine::GameObject> Model;

    void LateUpdate() override;
    bool Resting() const { return resting_; }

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

    // Told when the wheel's or the model's transform (or one above) changes.
    struct RestWatch final : engine::TransformWatch {
        WheelModelFollower* owner = nullptr;
        void OnTransformStale() override { owner->Wake(); }
    };
    RestWatch wheelWatch_, modelWatch_;
    engine::WheelCollider* listened_ = nullptr;
    bool resting_ = false;
    int held_ = 0;  // frames in a row the pose was seen to hold
    static constexpr int kRestAfter = 8;

    // Off the frame's calls until something changes; its watches are left on until it runs again
    // (they may not be taken off while a transform tells its watches).
    void Rest(engine::WheelCollider& wheel, engine::Transform& w, engine::Transform& m);
    void Wake();
    void StopWatching();
    void OnWheelPoseChanged() override { Wake(); }
};

}  // namespace content::vehicles
