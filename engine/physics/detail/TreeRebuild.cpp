#include "engine/physics/detail/TreeRebuild.h"

#include <LinearMath/btAlignedAllocator.h>
#include <emmintrin.h>

#include <algorithm>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

struct Item {
    btDbvtNode* leaf;
    int bin;  // in the split under way
    btVector3 centre;
};

// Bounds four lanes at a time, with the library's own choices (the first of two equal values is
// kept as its merge keeps it); only x, y and z are read.
struct Box {
    __m128 lo, hi;
};

Box BoxOf(const btDbvtVolume& v) {
    return {_mm_loadu_ps(v.Mins().m_floats), _mm_loadu_ps(v.Maxs().m_floats)};
}

void Grow(Box& b, const Box& other) {
    b.lo = _mm_min_ps(b.lo, other.lo);
    b.hi = _mm_max_ps(b.hi, other.hi);
}

btScalar Area(const Box& b) {
    alignas(16) btScalar e[4];
    _mm_store_ps(e, _mm_sub_ps(b.hi, b.lo));
    return e[0] * e[1] + e[1] * e[2] + e[2] * e[0];
}

btVector3 Vector(__m128 v) {
    alignas(16) btScalar f[4];
    _mm_store_ps(f, v);
    return btVector3(f[0], f[1], f[2]);
}

// Where to split `items`: binned by centre along the widest spread of centres, at the least
// summed area times count of the two sides. Returns the count of the first side.
int Split(Item* items, int n) {
    __m128 lo = _mm_loadu_ps(items[0].centre.m_floats), hi = lo;
    for (int i = 1; i < n; ++i) {
        const __m128 c = _mm_loadu_ps(items[i].centre.m_floats);
        lo = _mm_min_ps(c, lo);
        hi = _mm_max_ps(c, hi);
    }
    const btVector3 low = Vector(lo);
    const btVector3 spread = Vector(hi) - low;
    const int axis = spread.maxAxis();
    if (!(spread[axis] > 0)) return n / 2;
    constexpr int kBins = 16;
    Box bins[kBins];
    int counts[kBins] = {};
    const btScalar scale = btScalar(kBins) * btScalar(0.9999) / spread[axis];
    const btScalar start = low[axis];
    for (int i = 0; i < n; ++i) {
        Item& it = items[i];
        it.bin = std::clamp(static_cast<int>((it.centre[axis] - start) * scale), 0, kBins - 1);
        const Box b = BoxOf(it.leaf->volume);
        if (counts[it.bin]++ == 0)
            bins[it.bin] = b;
        else
            Grow(bins[it.bin], b);
    }
    // Areas and counts of everything right of each boundary, then a sweep from the left.
    btScalar rightArea[kBins] = {};
    int rightCount[kBins] = {};
    Box acc;
    int count = 0;
    auto take = [&](int k) {
        if (!counts[k]) return;
        if (count == 0)
            acc = bins[k];
        else
            Grow(acc, bins[k]);
        count += counts[k];
    };
    for (int k = kBins - 1; k > 0; --k) {
        take(k);
        rightArea[k] = count ? Area(acc) : 0;
        rightCount[k] = count;
    }
    int best = -1;
    btScalar bestCost = SIMD_INFINITY;
    count = 0;
    for (int k = 0; k + 1 < kBins; ++k) {
        take(k);
        if (count == 0 || rightCount[k + 1] == 0) continue;
        const btScalar cost = Area(acc) * btScalar(count) + rightArea[k + 1] * btScalar(rightCount[k + 1]);
        if (cost < bestCost) {
            bestCost = cost;
            best = k;
        }
    }
    if (best < 0) return n / 2;
    Item* mid = std::partition(items, items + n, [best](const Item& it) { return it.bin <= best; });
    const int first = static_cast<int>(mid - items);
    return first > 0 && first < n ? first : n / 2;
}

// Inner nodes of the old tree are taken again before any new one is made.
btDbvtNode* Build(Item* items, int n, btDbvtNode* parent, std::vector<btDbvtNode*>& spare) {
    if (n == 1) {
        items[0].leaf->parent = parent;
        return items[0].leaf;
    }
    const int first = Split(items, n);
    btDbvtNode* node;
    if (!spare.empty()) {
        node = spare.back();
        spare.pop_back();
    } else {
        node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    }
    node->parent = parent;
    node->childs[0] = Build(items, first, node, spare);
    node->childs[1] = Build(items + first, n - first, node, spare);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

}  // namespace

void RebuildTree(btDbvt& tree) {
    if (!tree.m_root) return;
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(tree.m_leaves));
    std::vector<btDbvtNode*> spare;
    spare.reserve(static_cast<size_t>(tree.m_leaves));
    std::vector<btDbvtNode*> stack{tree.m_root};
    while (!stack.empty()) {
        btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
            spare.push_back(node);
        } else {
            items.push_back({node, 0, node->volume.Center()});
        }
    }
    tree.m_root = Build(items.data(), static_cast<int>(items.size()), nullptr, spare);
    for (btDbvtNode* node : spare) btAlignedFree(node);
}

}  // namespace engine::detail
