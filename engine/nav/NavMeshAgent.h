#pragma once
// An agent on the navigation mesh: plans a path to its destination and steers along it.
//
// With `updatePosition` the agent moves its object itself (speed, acceleration, braking,
// staying on the mesh). Without it the object moves itself (a body with its own locomotion, a
// car's driver) and the agent follows the object, only planning and steering: read
// SteeringTarget() or DesiredVelocity() and move. Enabling the agent never moves the object.
//
// The path is planned at once by SetDestination and planned again when the mesh changes (tiles,
// obstacles), every `repathInterval` seconds, and when the object strays from the path. A
// destination off the mesh is asked for again only once it moves or after a pause; meanwhile,
// with an `offMeshReach`, the agent heads for the mesh point nearest it. An agent standing off
// the mesh plans, with a reach, from the mesh point nearest it, and heads there first.
#include "engine/nav/NavMesh.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent() = default;

    // --- tuning ---
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;  // degrees per second, when it turns its object
    float stoppingDistance = 0.f;
    bool autoBraking = true;
    // The mesh is baked for a walker's radius (NavMesh::AgentRadius); a wider agent (a car) has
    // the corners of its path pushed out from the walls they turn round by the difference,
    // where the mesh leaves room.
    float radius = 0.4f;
    float height = 2.f;
    float baseOffset = 0.f;  // the object's origin above the mesh
    bool updatePosition = true;
    bool updateRotation = true;
    uint32_t areaMask = NavArea::AllAreas;
    float repathInterval = 1.f;
    // How far from a destination off the mesh (a target on the road, by a wall), or from its own
    // place off it, the agent still looks for the mesh point nearest it, to plan a path from or
    // to there; 0 plans none.
    float offMeshReach = 0.f;

    // --- destination and path ---
    // Plans a path from where the agent stands; false (and no path) when none exists.
    bool SetDestination(const Vec3& target);
    const Vec3& Destination() const { return destination_; }
    bool HasPath() const { return path_.status != NavPathStatus::Invalid && !path_.corners.empty(); }
    NavPathStatus PathStatus() const { return path_.status; }
    const NavPath& Path() const { return path_; }
    // Forgets the path; the agent stands.
    void ResetPath();
    // Plans to `target` without following it.
    bool CalculatePath(const Vec3& target, NavPath& path) const;
    // Looks `maxDistance` ahead along the path: true when an area outside `mask` cuts it short
    // (hit at that point); false otherwise, with the point ahead (or the path's end) and its area.
    bool SamplePathPosition(uint32_t mask, float maxDistance, NavHit& hit) const;

    // --- steering ---
    // The next corner of the path (the agent's own position without a path).
    Vec3 SteeringTarget() const;
    // Where the agent would go and how fast: towards the steering target at `speed`, slowing to
    // stop within `stoppingDistance` of the end; zero without a path or while stopped.
    Vec3 DesiredVelocity() const;
    Vec3 Velocity() const { return velocity_; }
    // Along the path from the agent to the end.
    float RemainingDistance() const;
    bool IsStopped() const { return stopped_; }
    // A stopped agent keeps its path and steers nowhere until resumed.
    void SetIsStopped(bool stopped);
    void Stop() { SetIsStopped(true); }

    // --- position ---
    Vec3 NextPosition() const;
    // Moves the agent (and its object) to `p` at once, dropping the path; false when off the mesh.
    bool Warp(const Vec3& p);
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

    // --- the navigation system ---
    void Step(float dt);
    void MeshReplaced();
    void Forget() { registered_ = false; }

private:
    Vec3 Position() const;
    bool Plan();
    bool PlanFrom(NavMesh& mesh, const Vec3& from, const Vec3& to);
    bool PlanOffMesh(NavMesh& mesh, const Vec3& from);
    void WidenCorners(NavMesh& mesh);
    void AdvanceCorners();
    bool Strayed() const;

    Vec3 position_{0.f};
    Vec3 velocity_{0.f};
    Vec3 destination_{0.f};
    NavPath path_;
    size_t corner_ = 0;  // index of the steering target in path_.corners
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool registered_ = false;
    bool startedOffMesh_ = false;  // the path starts at the mesh point nearest the agent
    float sinceRepath_ = 0.f;
    uint64_t meshVersion_ = 0;
    // The last destination found off the mesh and the mesh point nearest it.
    struct OffMeshGoal {
        Vec3 target{0.f};
        Vec3 nearest{0.f};
        bool hasNearest = false;
        bool active = false;
        float age = 0.f;
    };
    OffMeshGoal offMesh_;
};

}  // namespace engine
