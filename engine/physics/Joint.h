#pragma once
// A joint between the body on this object and `connectedBody` (the world when none). Anchor and
// axis are in this object's local space. A joint whose force or torque exceeds its break values
// in a step is removed.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <limits>
#include <memory>

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;
    Rigidbody* ConnectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody* b);
    const Vec3& Anchor() const { return anchor_; }
    void SetAnchor(const Vec3& a);
    const Vec3& Axis() const { return axis_; }
    void SetAxis(const Vec3& a);
    // The rotation of this object in the connected body's object at which the joint stands at
    // zero (limits and angles are measured from it; the anchors meet where the bodies are when
    // it is built). Unset, the joint takes the rotation it is built in; a body posed elsewhere
    // before each use (a ragdoll posed from a model) needs it set, or its limits move with every
    // pose it starts from.
    void SetRestRotation(const Quat& localRotation);
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float f) { breakForce_ = f; }
    float BreakTorque() const { return breakTorque_; }
    void SetBreakTorque(float t) { breakTorque_ = t; }
    bool Broken() const { return broken_; }
    // Solver passes per step over this joint and what it touches; 0 keeps the world's. A chain
    // of light bodies under a hard hit needs more than a door does to hold together.
    int SolverIterations() const { return solverIterations_; }
    void SetSolverIterations(int n);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal, for the physics world.
    btTypedConstraint* Constraint() const { return constraint_; }
    void Build();    // (re)creates the constraint once both bodies exist
    void Release();  // removes it from the world
    void CheckBreak(float dt);
    // Called before every step while the constraint exists (drives, springs).
    virtual void BeforeStep(float /*dt*/) {}
    bool Dirty() const { return dirty_; }
    void MarkForRebuild() { dirty_ = true; }
    // Forgets the constraint without touching the (already gone) Bullet world.
    void Detach();

protected:
    Joint();
    // Configure the constraint's free axes; called after creation and on every change.
    virtual void Configure() = 0;
    // The constraint with the joint axis along frame X; a six-axis constraint by default.
    virtual btTypedConstraint* Create(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                      const btTransform& frameB);
    void MarkDirty();
    btTypedConstraint* constraint_ = nullptr;

private:
    Weak<Rigidbody> connected_;
    Vec3 anchor_{0.f};
    Vec3 axis_{1.f, 0.f, 0.f};
    Quat restRotation_{1.f, 0.f, 0.f, 0.f};
    bool hasRest_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    int solverIterations_ = 0;
    bool broken_ = false;
    bool dirty_ = true;
    struct Feedback;
    std::unique_ptr<Feedback> feedback_;
};

}  // namespace engine
