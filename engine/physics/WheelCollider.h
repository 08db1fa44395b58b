#pragma once
// A wheel of a vehicle body: a ray-cast suspension (spring and damper) from the mount straight
// down the object's up axis, a spinning wheel driven by motor and brake torque, and tyre
// friction forward and sideways capped by the wheel's load. Belongs to the nearest body above it
// and acts on it at the start of every physics step. An inactive wheel is not grounded and
// applies nothing.
//
// Units: torques in N*m, the steer angle in degrees about the up axis (positive turns right),
// rpm signed (positive rolls forward). The spring's target position is the rest point of the
// unloaded suspension along its travel: 0 fully extended, 1 fully compressed.
//
// A parked body (all wheels grounded, no motor torque, at rest for half a second) is put to
// sleep and its wheels skip their work until something wakes it.
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

class btCollisionObject;
class btMatrix3x3;

namespace engine {

// Grip against slip (m/s of sliding at the contact): full `extremumValue` up to `extremumSlip`,
// falling to `asymptoteValue` at `asymptoteSlip` and beyond; scaled by `stiffness`.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.f;
    float Evaluate(float slip) const;
};

struct WheelHit {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec3 forwardDir{0.f, 0.f, 1.f};
    Vec3 sidewaysDir{1.f, 0.f, 0.f};
    float force = 0.f;         // suspension load, N
    float forwardSlip = 0.f;   // wheel surface speed minus ground speed, m/s
    float sidewaysSlip = 0.f;  // sideways ground speed, m/s
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r > 0.01f ? r : 0.01f; }
    float SuspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float d) {
        suspensionDistance_ = d > 0.f ? d : 0.f;
        PoseChanged();
    }
    // Mount point in the object's local space.
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& c) {
        center_ = c;
        PoseChanged();
    }
    const JointSpring& SuspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const JointSpring& s) { spring_ = s; }
    const WheelFrictionCurve& ForwardFriction() const { return forward_; }
    void SetForwardFriction(const WheelFrictionCurve& c) { forward_ = c; }
    const WheelFrictionCurve& SidewaysFriction() const { return sideways_; }
    void SetSidewaysFriction(const WheelFrictionCurve& c) { sideways_ = c; }
    // Mass of the wheel, which gives its spin inertia 0.5 * m * r^2.
    float Mass() const { return mass_; }
    void SetMass(float m) { mass_ = m > 0.01f ? m : 0.01f; }
    // Torque that slows a free spinning wheel.
    float WheelDampingRate() const { return dampingRate_; }
    void SetWheelDampingRate(float d) { dampingRate_ = d < 0.f ? 0.f : d; }

    float MotorTorque() const { return motorTorque_; }
    void SetMotorTorque(float t);
    float BrakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float t) { brakeTorque_ = t < 0.f ? 0.f : t; }
    float SteerAngle() const { return steerAngle_; }
    void SetSteerAngle(float deg) {
        if (deg != steerAngle_) PoseChanged();
        steerAngle_ = deg;
    }

    bool IsGrounded() const { return grounded_; }
    float Rpm() const;
    // The contact of the last step; false when airborne.
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel's centre (the mount moved down by the current suspension length) and its
    // rotation (steer, then spin about the axle).
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    // The same pose in the space of the wheel object's parent, where nothing above that parent is
    // scaled. It needs no world values, which change whenever the body moves.
    void GetLocalPose(Vec3& position, Quat& rotation) const;
    // The mount in world space.
    Vec3 MountPosition() const;
    // Mount to wheel centre along the up axis now: the full travel while airborne.
    float SuspensionLength() const { return grounded_ ? suspensionLength_ : suspensionDistance_; }
    // The spin about the axle, degrees in (-360, 360).
    float SpinAngle() const { return spinAngle_; }
    // Changes whenever what the wheel's pose is worked out from changes, other than its transform:
    // travel, steer, spin, mount. Equal stamps and equal transform versions mean an equal pose.
    uint32_t PoseStamp() const { return poseStamp_; }
    // Told whenever the stamp changes (one listener: a model that rests while its pose holds).
    class PoseListener {
    public:
        virtual void OnWheelPoseChanged() = 0;

    protected:
        ~PoseListener() = default;
    };
    void SetPoseListener(PoseListener* listener) { poseListener_ = listener; }
    PoseListener* GetPoseListener() const { return poseListener_; }
    // The nearest body at or above the wheel. Kept until an object between the wheel and that
    // body changes its parent or its components.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Called by the wheel system each step, in this order. BeginStep reads the mount and the axes
    // once for the step (the body does not move before the impulses are applied) and gives the
    // suspension's reach in world space: the mount and the lowest point of the wheel.
    void BeginStep(Vec3& mount, Vec3& end);
    // The broadphase objects found round the travels of one body's wheels, less the body's own
    // shapes and triggers, shared by its wheels in a step.
    struct Near;
    // Casts the suspension ray against `near`; true when grounded.
    bool Probe(Rigidbody* body, Near& near);
    // What the wheels of one body read of it in a step: impulses add up until the step, so none
    // of this changes while they apply theirs.
    struct BodyFrame {
        Rigidbody* body = nullptr;
        Vec3 centerOfMass{0.f}, velocity{0.f}, angularVelocity{0.f};
        Vec3 fall{0.f};  // what gravity adds to its velocity over the step
        float inverseMass = 0.f;
        const btMatrix3x3* inverseInertia = nullptr;  // the library's world inverse inertia, if any
        BodyFrame(Rigidbody* body, float dt);
    };
    // Suspension and tyre impulses; `groundedOnBody` wheels of the body share its mass.
    void Apply(const BodyFrame& body, int groundedOnBody, float dt);
    void ApplyAirborne(float dt);

private:
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    Vec3 center_{0.f};
    JointSpring spring_{35000.f, 4500.f, 0.5f};
    WheelFrictionCurve forward_{};
    WheelFrictionCurve sideways_{0.2f, 1.f, 0.5f, 0.75f, 1.f};
    float mass_ = 20.f;
    float dampingRate_ = 0.25f;

    float motorTorque_ = 0.f;
    float brakeTorque_ = 0.f;
    float steerAngle_ = 0.f;

    bool grounded_ = false;
    float suspensionLength_ = 0.3f;  // mount to wheel centre
    float groundDistance_ = 0.f;     // mount to ground along the ray
    float omega_ = 0.f;              // rad/s
    float spinAngle_ = 0.f;          // degrees
    uint32_t poseStamp_ = 1;
    PoseListener* poseListener_ = nullptr;
    void PoseChanged() {
        ++poseStamp_;
        if (poseListener_) poseListener_->OnWheelPoseChanged();
    }
    WheelHit hit_;
    Vec3 up_{0.f, 1.f, 0.f};
    // This step's world mount and forward axis (BeginStep).
    Vec3 mount_{0.f};
    Vec3 forwardAxis_{0.f, 0.f, 1.f};
    // The objects from the wheel's own up to the body's (or to the root when there is none) with
    // their component list versions when the body was found.
    struct BodyLink {
        static constexpr int kMaxDepth = 6;
        int depth = 0;  // objects in chain; 0 when nothing is kept
        const GameObject* chain[kMaxDepth] = {};
        uint32_t versions[kMaxDepth] = {};
        Weak<Rigidbody> body;
        bool found = false;
    };
    mutable BodyLink bodyLink_;
    // The last pose given out and what it was worked out from: models of parked wheels ask for
    // it every frame. The steer turn is kept apart, as it changes less often than the spin.
    struct PoseCache {
        uint64_t version = 0;
        Vec3 center{0.f};
        float length = -1.f, steer = 0.f, spin = 0.f;
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        float steerKept = 0.f;
        Quat steerTurn{1.f, 0.f, 0.f, 0.f};
    };
    mutable PoseCache pose_;
    const Quat& SteerTurn() const;
    // The steer turn about this step's up axis, for the rolling direction (physics: the library's
    // double-precision turn, bit for bit).
    Quat SteerAboutUp() const;
    struct SteerHalf {
        float deg = 0.f;
        double sin = 0.0, cos = 1.0;
        bool valid = false;
    };
    mutable SteerHalf steerHalf_;
    // Turns the wheel on by this step's spin.
    void Spin(float dt);
};

}  // namespace engine
