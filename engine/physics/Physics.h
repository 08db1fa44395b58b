#pragma once
// Scene queries and global settings. Queries take a layer mask and a trigger switch; a ray that
// starts inside a convex collider does not report it, mesh back faces are never reported, and a
// sphere cast does not report colliders the sphere overlaps at its start (use OverlapSphere).
// Each collider is reported once, at its nearest hit. Rays of unlimited length are cut at
// kMaxRayDistance.
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Layers.h"

#include <functional>
#include <limits>
#include <vector>

namespace engine {

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxRayDistance = 100000.f;
    static constexpr uint32_t kDefaultRaycastLayers = Layers::kDefaultRaycast;
    static constexpr uint32_t kAllLayers = Layers::kAll;

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    // What QueryTriggerInteraction::UseGlobal means (true: queries hit triggers).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
    }
    // Which colliders a query may report.
    using ColliderFilter = std::function<bool(const Collider&)>;
    // The nearest hit whose collider `accept` takes; the others along the ray are looked past.
    static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                        QueryTriggerInteraction q, const ColliderFilter& accept);
    // Sorted by distance.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
    }
    // The nearest `capacity` hits, sorted, into the caller's buffer; returns their count.
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int capacity, float maxDistance = kInfinity,
                               uint32_t layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit = nullptr,
                         uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                 float maxDistance = kInfinity,
                                                 uint32_t layerMask = kDefaultRaycastLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& orientation = Quat{1.f, 0.f, 0.f, 0.f},
                                             uint32_t layerMask = kAllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Pairs of colliders that never touch; cleared when either is destroyed.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    // The 32x32 layer collision matrix (contacts and triggers).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void SyncTransforms();
};

}  // namespace engine
