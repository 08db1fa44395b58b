#include "engine/physics/detail/Broadphase.h"

#include <utility>

namespace engine::detail {

namespace {

// A proxy's place in the held list, from 1, is kept on its collision object (an index nothing
// else uses; the library starts it at -1).
int PendingMark(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex3();
}
void SetPendingMark(btBroadphaseProxy* p, int mark) {
    static_cast<btCollisionObject*>(p->m_clientObject)->setUserIndex3(mark);
}

// What the library's own search does with each overlap of the leaf.
struct LeafCollider : btDbvt::ICollide {
    btDbvtBroadphase* bp;
    explicit LeafCollider(btDbvtBroadphase* b) : bp(b) {}
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        auto* pa = static_cast<btDbvtProxy*>(na->data);
        auto* pb = static_cast<btDbvtProxy*>(nb->data);
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        bp->m_paircache->addOverlappingPair(pa, pb);
        ++bp->m_newpairs;
    }
};

}  // namespace

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // The library searches when the proxy leaves the fixed tree or its leaf is refitted.
    const bool wasFixed = proxy->stage == STAGECOUNT;
    const unsigned done = m_updates_done;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = false;
    if (!wasFixed && m_updates_done == done) return;
    // A proxy that pairs with nothing has nothing to search for.
    if (proxy->m_collisionFilterMask == 0 || PendingMark(proxy) > 0) return;
    pending_.push_back(proxy);
    SetPendingMark(proxy, static_cast<int>(pending_.size()));
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    const int mark = PendingMark(proxy);
    if (mark > 0) {
        pending_[static_cast<size_t>(mark - 1)] = nullptr;
        SetPendingMark(proxy, -1);
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::SearchPending() {
    LeafCollider collider(this);
    for (btDbvtProxy* proxy : pending_) {
        if (!proxy) continue;
        SetPendingMark(proxy, -1);
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, collider);
        m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, collider);
    }
    pending_.clear();
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    SearchPending();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

}  // namespace engine::detail
