#pragma once
// A rigid body: its colliders are the Collider components on its object and below it (down to
// the next body). The object's origin stays the Transform position; the centre of mass is an
// offset in the object's space.
//
// Each step, in this order: forces added since the last step change the velocities (see
// ForceMode); gravity and contacts act; then drag, v <- v * max(0, 1 - drag * dt) (the same law
// with angularDrag for the angular velocity); then the rotation locks and the angular speed limit;
// then the pose advances by the new velocities (semi-implicit Euler). Bullet's own damping is off.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

namespace detail {
struct BodyState;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float m);
    float Drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0.f ? 0.f : d; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0.f ? 0.f : d; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool k);
    uint32_t Constraints() const { return constraints_; }
    void SetConstraints(uint32_t c);
    // Default 7 rad/s, as for bodies that set none.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0.f ? 0.f : w; }

    // Centre of mass in the object's local space; computed from the colliders until set.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;
    // Diagonal inertia and its rotation in the centre-of-mass frame; computed from the colliders
    // until set.
    Vec3 InertiaTensor() const;
    void SetInertiaTensor(const Vec3& diagonal);
    Quat InertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quat& q);
    void ResetInertiaTensor();

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    // Velocity of the body at a world point.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // Pose of the object origin; setting it teleports the body and keeps its velocities.
    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    // Kinematic bodies move there during the next step (pushing what is in the way); dynamic
    // bodies are placed there before the next step.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // Accumulated and applied in the next step, then cleared.
    void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // An impulse at the point `arm` away from the world centre of mass, for callers that push at
    // many points and hold that centre already.
    void AddImpulseAtArm(const Vec3& impulse, const Vec3& arm);
    // Pushes away from `position` (lowered by `upwardsModifier` for the direction only, so that
    // the push lifts), falling off linearly to 0 at `radius` (measured to the closest collider
    // point); radius 0 means no fall-off. Applied at the closest point.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    // Called by the physics world and by wheels: the accumulated velocity changes of this step.
    detail::BodyState& State() { return *state_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    uint32_t constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.f;
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
