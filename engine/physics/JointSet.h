#pragma once
// The bodies under this object held together by joints (a ragdoll), kept whole when they land.
//
// A body falling fast sinks deep into the ground within one step, and the solver pushes a deep
// overlap out on its own, outside the joints: the limb that landed first is lifted off the rest,
// tearing its joints apart for several steps. Before each step, when one body of the set would
// sink deeper than contact depth this step into still ground (a static or kinematic collider),
// every body of the set moving that way is slowed along the ground's normal, by the same amount,
// so that the first to land meets the ground at contact depth; the next step's contact stops it
// inside the solver, together with its joints. Relative motion within the set is kept, and
// nothing is ever pushed away from the ground.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

class JointSet : public Behaviour {
public:
    // How deep a body may reach into the ground by the end of a step: shallow enough for the
    // solver to treat it as a contact shared with the joints.
    static constexpr float kContactDepth = 0.02f;

    void OnEnable() override;
    void OnDisable() override;

    // The bodies and their shapes under this object, taken again at the next step (after bones
    // are added or removed).
    void Refresh() { stale_ = true; }
    // Steps in which this set was slowed before landing.
    int Landings() const { return landings_; }

private:
    void BeforeStep(float dt);
    void Collect();

    struct Member {
        Rigidbody* body = nullptr;
        std::vector<Collider*> shapes;
    };
    std::vector<Member> members_;
    std::vector<Vec3> velocities_;
    bool stale_ = true;
    int hook_ = 0;
    PhysicsWorld* world_ = nullptr;
    int landings_ = 0;
};

}  // namespace engine
