#include "engine/physics/detail/TreeRebuild.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

struct Item {
    btDbvtNode* leaf;
    btVector3 centre;
};

btScalar Area(const btDbvtVolume& v) {
    const btVector3 e = v.Maxs() - v.Mins();
    return e.x() * e.y() + e.y() * e.z() + e.z() * e.x();
}

// Where to split `items`: binned by centre along the widest spread of centres, at the least
// summed area times count of the two sides. Returns the count of the first side.
int Split(Item* items, int n) {
    btVector3 lo = items[0].centre, hi = items[0].centre;
    for (int i = 1; i < n; ++i) {
        lo.setMin(items[i].centre);
        hi.setMax(items[i].centre);
    }
    const btVector3 spread = hi - lo;
    const int axis = spread.maxAxis();
    if (!(spread[axis] > 0)) return n / 2;
    constexpr int kBins = 16;
    struct Bin {
        btDbvtVolume volume;
        int count = 0;
    } bins[kBins];
    const btScalar scale = btScalar(kBins) * btScalar(0.9999) / spread[axis];
    auto binOf = [&](const Item& it) {
        return std::clamp(static_cast<int>((it.centre[axis] - lo[axis]) * scale), 0, kBins - 1);
    };
    for (int i = 0; i < n; ++i) {
        Bin& b = bins[binOf(items[i])];
        if (b.count++ == 0)
            b.volume = items[i].leaf->volume;
        else
            Merge(b.volume, items[i].leaf->volume, b.volume);
    }
    // Areas and counts of everything right of each boundary, then a sweep from the left.
    btScalar rightArea[kBins] = {};
    int rightCount[kBins] = {};
    btDbvtVolume acc;
    int count = 0;
    auto take = [&](const Bin& b) {
        if (!b.count) return;
        if (count == 0)
            acc = b.volume;
        else
            Merge(acc, b.volume, acc);
        count += b.count;
    };
    for (int k = kBins - 1; k > 0; --k) {
        take(bins[k]);
        rightArea[k] = count ? Area(acc) : 0;
        rightCount[k] = count;
    }
    int best = -1;
    btScalar bestCost = SIMD_INFINITY;
    count = 0;
    for (int k = 0; k + 1 < kBins; ++k) {
        take(bins[k]);
        if (count == 0 || rightCount[k + 1] == 0) continue;
        const btScalar cost = Area(acc) * btScalar(count) + rightArea[k + 1] * btScalar(rightCount[k + 1]);
        if (cost < bestCost) {
            bestCost = cost;
            best = k;
        }
    }
    if (best < 0) return n / 2;
    Item* mid = std::partition(items, items + n, [&](const Item& it) { return binOf(it) <= best; });
    const int first = static_cast<int>(mid - items);
    return first > 0 && first < n ? first : n / 2;
}

btDbvtNode* Build(Item* items, int n, btDbvtNode* parent) {
    if (n == 1) {
        items[0].leaf->parent = parent;
        return items[0].leaf;
    }
    const int first = Split(items, n);
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = Build(items, first, node);
    node->childs[1] = Build(items + first, n - first, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

}  // namespace

void RebuildTree(btDbvt& tree) {
    if (!tree.m_root) return;
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(tree.m_leaves));
    std::vector<btDbvtNode*> stack{tree.m_root};
    while (!stack.empty()) {
        btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
            btAlignedFree(node);
        } else {
            items.push_back({node, node->volume.Center()});
        }
    }
    tree.m_root = Build(items.data(), static_cast<int>(items.size()), nullptr);
}

}  // namespace engine::detail
