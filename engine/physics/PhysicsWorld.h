#pragma once
// The physics system: owns the Bullet world, keeps colliders and bodies in step with their
// Transforms, steps once per fixed step and delivers contact and trigger notifications after it.
// Created on first use by the first collider or body.
//
// Notifications go to every behaviour on the collider's object and, for a collider that is a
// shape of a body on another object, on the body's object as well. A pair's exit is delivered
// also when one collider is disabled, destroyed or deactivated (then to the other side, and to
// the first side while its object stays active). A teleport is an ordinary move: it gives exits
// and enters only if the pairs change.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/System.h"

#include <functional>
#include <memory>

class btDiscreteDynamicsWorld;

namespace engine {

class Joint;
namespace detail {
struct WorldImpl;
}

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world's system, created when missing.
    static PhysicsWorld& Get();
    // The world's system, or null when nothing physical exists yet.
    static PhysicsWorld* Find();

    int Order() const override { return -100; }
    void OnFixedStep(double dt) override;

    // Hooks run at the start of every step, after the poses are synced and before the forces
    // added so far are applied (wheels add their forces here). Returns an id for removal.
    int AddPreStepHook(std::function<void(float dt)> hook);
    void RemovePreStepHook(int id);

    // Brings shapes, bodies and poses up to date with the scene (done before every step and
    // before a query when anything was written since the last sync).
    void SyncTransforms();
    // Before queries: syncs what was written or changed since the last sync, if anything.
    void SyncForQueries();

    btDiscreteDynamicsWorld& Bullet();
    void GravityChanged();
    int64_t StepCount() const;

    // Internal, for colliders, bodies and joints.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void MarkDirty(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void MarkDirty(Rigidbody* b);
    // A registered body's first push since the last step (the step applies the pushed ones).
    void QueuePush(Rigidbody* b);
    void Register(Joint* j);
    void Unregister(Joint* j);
    void PairIgnoreChanged(Collider* a, Collider* b, bool ignore);
    bool PairIgnored(const Collider* a, const Collider* b) const;
    void ForgetIgnores(const Collider* c);

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
