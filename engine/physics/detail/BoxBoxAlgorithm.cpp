/*
 * Runs the library's box-box test and, while the poses stay the same, compares the contact points
 * bit by bit from before and after it. The first call from new poses only runs the test and
 * remembers the manifold; the second takes both snapshots; once they match, later calls just age
 * the contacts. A changed pose starts this over.
 */
#include "engine/physics/detail/BoxBoxAlgorithm.h"

#include <cstring>
#include <new>

namespace engine::detail {

namespace {

// What a call works out of each point (the rest it keeps, or the step writes anew before use).
struct PointShape {
    // Sixteen floats and four ints leave no padding, so memcmp over whole entries compares these
    // values alone.
    float localA[3], localB[3], onA[3], onB[3], normal[3], distance;
    int part0, index0, part1, index1;
};

int TakeShapes(const btPersistentManifold* m, PointShape (&out)[MANIFOLD_CACHE_SIZE]) {
    const int n = m->getNumContacts();
    for (int i = 0; i < n; ++i) {
        const btManifoldPoint& p = m->getContactPoint(i);
        PointShape& s = out[i];
        std::memcpy(s.localA, p.m_localPointA.m_floats, sizeof s.localA);
        std::memcpy(s.localB, p.m_localPointB.m_floats, sizeof s.localB);
        std::memcpy(s.onA, p.m_positionWorldOnA.m_floats, sizeof s.onA);
        std::memcpy(s.onB, p.m_positionWorldOnB.m_floats, sizeof s.onB);
        std::memcpy(s.normal, p.m_normalWorldOnB.m_floats, sizeof s.normal);
        s.distance = p.m_distance1;
        s.part0 = p.m_partId0;
        s.index0 = p.m_index0;
        s.part1 = p.m_partId1;
        s.index1 = p.m_index1;
    }
    return n;
}

}  // namespace

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& info, btManifoldResult* out) {
    const bool same = poses_.Same(body0, body1) && manifold_;
    if (same && settled_) {
        AgeContacts(manifold_);
        return;
    }
    PointShape before[MANIFOLD_CACHE_SIZE], after[MANIFOLD_CACHE_SIZE];
    // Taken before the test, which updates the same manifold in place. The -1 never becomes a
    // size: the comparison below is reached only when same holds.
    const int n = same ? TakeShapes(manifold_, before) : -1;
    btBoxBoxCollisionAlgorithm::processCollision(body0, body1, info, out);
    // Set to the library's own manifold when it has one (it is handed on for every call).
    btPersistentManifold* m = out->getPersistentManifold();
    // Two empty snapshots also match, so a pair without contacts settles too.
    settled_ = same && m == manifold_ && TakeShapes(m, after) == n &&
               std::memcmp(before, after, sizeof(PointShape) * static_cast<size_t>(n)) == 0;
    if (!same) manifold_ = m;
}

btCollisionAlgorithm* BoxBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                            const btCollisionObjectWrapper* body0,
                                                                            const btCollisionObjectWrapper* body1) {
    // Sized for this class, whose fields come on top of the base's.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxBoxAlgorithm));
    return new (mem) BoxBoxAlgorithm(nullptr, ci, body0, body1);
}

}  // namespace engine::detail
