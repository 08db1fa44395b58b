#pragma once
// Internal: the library's tree broadphase with its pair searches held until the step needs
// them, and leaves that reach ahead of moving proxies. Every bounds update that leaves a proxy's
// fat leaf searches both trees for the leaf's new overlaps; updates made between steps (the pose
// sync before queries) and the step's own ones are queued instead and searched once each, in the
// order first queued, when the step computes its pairs. Queries read only the trees, which stay
// current at every update. A proxy whose filter mask is empty (it pairs with nothing) is never
// searched for; one of an empty shape that is in no pair class either (a body with no shapes of
// its own, which only carries triggers) is in neither tree: no query or search could find it.
#include "engine/physics/detail/SegmentWalk.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

// The library's walk of a tree against one leaf of it or of another tree (its pair-stack walk with
// the leaf as the second root), as a walk of the tree alone: the same overlaps reported to
// `policy` in the same order, without the pair stack's upkeep. `stack` is scratch.
void CollideLeaf(const btDbvtNode* root, const btDbvtNode* leaf, btDbvt::ICollide& policy,
                 std::vector<const btDbvtNode*>& stack);

class Broadphase : public btDbvtBroadphase {
public:
    // The leaves of the tree of objects at rest that rays read by block, kept with the tree.
    BlockLeaves& FixedBlocks() { return fixedBlocks_; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // As setAabb with the bounds the proxy has: only its stage is renewed (which keeps it among
    // the moving objects), without reading its leaf.
    void Renew(btBroadphaseProxy* proxy);
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // The changes of the tree of objects at rest (a leaf in or out, the tree rebuilt): a search
    // of that tree has the same answer for a box no change since has touched.
    const TreeChanges& FixedTreeChanges() const { return fixedChanges_; }
    // Rebuilds the tree of objects at rest in one go.
    void RebuildFixedTree();

private:
    void SearchPending();

    BlockLeaves fixedBlocks_;
    std::vector<btDbvtProxy*> pending_;
    std::vector<const btDbvtNode*> stack_;
    TreeChanges fixedChanges_;
};

}  // namespace engine::detail
