#pragma once
// Internal: the library's tree broadphase with its pair searches held until the step needs
// them, and leaves that reach ahead of moving proxies. Every bounds update that leaves a proxy's
// fat leaf searches both trees for the leaf's new overlaps; updates made between steps (the pose
// sync before queries) and the step's own ones are queued instead and searched once each, in the
// order first queued, when the step computes its pairs. Queries read only the trees, which stay
// current at every update. A proxy whose filter mask is empty (it pairs with nothing) is never
// searched for.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::detail {

class Broadphase : public btDbvtBroadphase {
public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

private:
    void SearchPending();

    std::vector<btDbvtProxy*> pending_;
};

}  // namespace engine::detail
