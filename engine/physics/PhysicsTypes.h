#pragma once
// Plain data of the physics layer: force modes, constraints, bounds, contacts and query hits.
#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// How AddForce and AddTorque change the velocity of the next step (dt = the fixed step):
// Force: dv = F*dt/m; Acceleration: dv = a*dt; Impulse: dv = J/m; VelocityChange: dv = v.
// Torques use the world inverse inertia in place of 1/m.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Position locks are about world axes; rotation locks are about the body's own axes, so a roll
// lock (FreezeRotationZ) holds at any heading.
enum RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};  // half size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.f; }
    bool Contains(const Vec3& p) const;
    Vec3 ClosestPoint(const Vec3& p) const;
};

struct ContactPoint {
    Vec3 point{0.f};
    // Points from the other collider towards the receiving one (the direction the receiver is pushed).
    Vec3 normal{0.f};
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a receiver learns about a contact pair. Sign conventions, fixed once:
// - relativeVelocity = velocity of the other body minus velocity of the receiver, taken before
//   the solver, so relativeVelocity . normal > 0 while the two close in on each other;
// - impulse is the total normal impulse the solver applied to the receiver in the step (along
//   the contact normals, so impulse . normal >= 0).
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    Vec3 impulse{0.f};
    Vec3 relativeVelocity{0.f};
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    int triangleIndex = -1;
};

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

}  // namespace engine
