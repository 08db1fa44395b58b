#include "engine/physics/detail/Broadphase.h"

#include "engine/physics/detail/TreeRebuild.h"

#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::detail {

namespace {

// A refitted leaf reaches this many of the proxy's last moves ahead, up to a few metres: a car
// at speed leaves a leaf of the library's fixed margin at every step, and each leaf it leaves
// costs a search of both trees.
constexpr btScalar kMovesAhead = 4, kFarthestAhead = 2;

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
        ++bp->m_newpairs;
        // The pair filter's first test, without the calls into the pair cache and the filter.
        if (!(pa->m_collisionFilterGroup & pb->m_collisionFilterMask) ||
            !(pb->m_collisionFilterGroup & pa->m_collisionFilterMask))
            return;
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        bp->m_paircache->addOverlappingPair(pa, pb);
    }
};

// The library's lists of proxies by stage, linked through links[0] (back) and links[1].
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}
void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// A leaf's box, tested against others as the library's test: min <= other max and other min <= max
// on each axis (false with NaN).
class LeafBox {
public:
    explicit LeafBox(const btDbvtVolume& v) : v_(v) {
#ifdef __SSE2__
        lo_ = _mm_loadu_ps(v.Mins().m_floats);
        hi_ = _mm_loadu_ps(v.Maxs().m_floats);
#endif
    }
    bool Meets(const btDbvtVolume& v) const {
#ifdef __SSE2__
        const __m128 ok = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(v.Mins().m_floats), hi_),
                                     _mm_cmple_ps(lo_, _mm_loadu_ps(v.Maxs().m_floats)));
        return (_mm_movemask_ps(ok) & 7) == 7;
#else
        return Intersect(v, v_);
#endif
    }

private:
    const btDbvtVolume& v_;
#ifdef __SSE2__
    __m128 lo_, hi_;
#endif
};

}  // namespace

void CollideLeaf(const btDbvtNode* root, const btDbvtNode* leaf, btDbvt::ICollide& policy,
                 std::vector<const btDbvtNode*>& stack) {
    if (!root || !leaf) return;
    const LeafBox box(leaf->volume);
    auto overlaps = [&](const btDbvtVolume& v) { return box.Meets(v); };
    // A node's children are tested as it is taken, and only those that meet the leaf are stacked:
    // the same nodes come off the stack in the same order as when each is tested as it comes off.
    // The leaf met in its own tree pairs with nothing, as a pair of one node does.
    auto meets = [&](const btDbvtNode* n) { return n != leaf && overlaps(n->volume); };
    if (!meets(root)) return;
    if (stack.size() < 64) stack.resize(64);
    size_t top = 0;
    stack[top++] = root;
    while (top > 0) {
        const btDbvtNode* n = stack[--top];
        if (n->isleaf()) {
            policy.Process(n, leaf);
            continue;
        }
        const btDbvtNode* first = n->childs[0];
        const btDbvtNode* second = n->childs[1];
        const bool in0 = meets(first), in1 = meets(second);
        if (top + 2 > stack.size()) stack.resize(stack.size() * 2);
        if (in0) stack[top++] = first;
        if (in1) stack[top++] = second;
    }
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    if (shapeType != EMPTY_SHAPE_PROXYTYPE || collisionFilterGroup != 0 || collisionFilterMask != 0)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    // Such bodies follow characters about: in the moving tree each of their moves cost a re-insert.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = nullptr;
    return proxy;
}

// As the library's own update, but for the reach of a refitted leaf and the held search.
void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* /*dispatcher*/) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!proxy->leaf) {
        // In no tree: only its bounds are kept.
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        return;
    }
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool search = false;
    if (proxy->stage == STAGECOUNT) {
        // Moving again: out of the tree of objects at rest.
        fixedChanges_.Leaf(proxy->leaf->volume);
        m_sets[1].remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
        search = true;
    } else {
        ++m_updates_call;
        btDbvtNode* leaf = proxy->leaf;
        if (!Intersect(leaf->volume, aabb)) {
            // Teleported: a tight leaf where it landed.
            m_sets[0].update(leaf, aabb);
            search = true;
        } else if (!leaf->volume.Contain(aabb)) {
            btVector3 ahead = (aabbMin - proxy->m_aabbMin) * kMovesAhead;
            ahead.setMax(btVector3(-kFarthestAhead, -kFarthestAhead, -kFarthestAhead));
            ahead.setMin(btVector3(kFarthestAhead, kFarthestAhead, kFarthestAhead));
            aabb.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
            aabb.SignedExpand(ahead);
            m_sets[0].update(leaf, aabb);
            search = true;
        }
        if (search) ++m_updates_done;
    }
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
    if (!search) return;
    m_needcleanup = true;
    // A proxy that pairs with nothing has nothing to search for.
    if (proxy->m_collisionFilterMask == 0 || PendingMark(proxy) > 0) return;
    pending_.push_back(proxy);
    SetPendingMark(proxy, static_cast<int>(pending_.size()));
}

void Broadphase::Renew(btBroadphaseProxy* absproxy) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!proxy->leaf) return;
    if (proxy->stage == STAGECOUNT) return setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, nullptr);
    // Its leaf holds the bounds it keeps: the update would search for nothing.
    ++m_updates_call;
    ListRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    const int mark = PendingMark(proxy);
    if (mark > 0) {
        pending_[static_cast<size_t>(mark - 1)] = nullptr;
        SetPendingMark(proxy, -1);
    }
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (!p->leaf) {
        m_paircache->removeOverlappingPairsContainingProxy(p, dispatcher);
        btAlignedFree(p);
        return;
    }
    if (p->stage == STAGECOUNT) fixedChanges_.Leaf(p->leaf->volume);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::SearchPending() {
    LeafCollider collider(this);
    for (btDbvtProxy* proxy : pending_) {
        if (!proxy) continue;
        SetPendingMark(proxy, -1);
        // The tree of objects at rest as the rays read it, by block: a block's list holds every
        // leaf that meets a box within it, in the order the walk from the root meets them.
        const btDbvtNode* leaf = proxy->leaf;
        const LeafBox box(leaf->volume);
        const bool listed = fixedBlocks_.ForEachNear(m_sets[1], fixedChanges_, leaf->volume.Mins(), leaf->volume.Maxs(),
                                                     [&](const btDbvtVolume& v, const btDbvtNode* n) {
                                                         if (box.Meets(v)) collider.Process(n, leaf);
                                                     });
        if (!listed) CollideLeaf(m_sets[1].m_root, leaf, collider, stack_);
        CollideLeaf(m_sets[0].m_root, proxy->leaf, collider, stack_);
    }
    pending_.clear();
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    SearchPending();
    // The library reorders the tree of objects at rest while it has steps of its optimisation
    // left, and moves the proxies of the stage it turns to into that tree with their bounds.
    if (m_fixedleft > 0) fixedChanges_.Reshaped();
    for (const btDbvtProxy* p = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; p; p = p->links[1])
        fixedChanges_.Leaf(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax));
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::resetPool(btDispatcher* dispatcher) {
    fixedChanges_.Reshaped();
    btDbvtBroadphase::resetPool(dispatcher);
}

void Broadphase::RebuildFixedTree() {
    fixedChanges_.Reshaped();
    RebuildTree(m_sets[1]);
}

}  // namespace engine::detail
