#include "engine/physics/detail/SegmentWalk.h"

#include <algorithm>
#include <vector>

namespace engine::detail {

namespace {

struct Pending {
    const btDbvtNode* node;
    btScalar entry;
};

struct Segment {
    btVector3 from, inverse;
    Segment(const btVector3& f, const btVector3& t) : from(f) {
        const btVector3 d = t - f;
        // An axis the segment does not move along: a huge factor keeps the slab test exact for
        // starts inside the slab (the products stay finite) and rejects starts outside it.
        for (int i = 0; i < 3; ++i) inverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
    }
    // Where the segment enters `box`, if it does at a fraction no more than `bound`.
    bool Enters(const btDbvtVolume& box, btScalar bound, btScalar& entry) const {
        const btVector3 a = (box.Mins() - from) * inverse, b = (box.Maxs() - from) * inverse;
        btScalar lo = 0, hi = bound;
        for (int i = 0; i < 3; ++i) {
            lo = std::max(lo, std::min(a[i], b[i]));
            hi = std::min(hi, std::max(a[i], b[i]));
        }
        entry = lo;
        return lo <= hi;
    }
};

}  // namespace

// The walk's stack: on the call's own stack while it fits (trees run 20 to 30 deep), on the heap
// past that.
class PendingStack {
public:
    bool empty() const { return size_ == 0; }
    void push(const Pending& p) {
        if (size_ == capacity_) Grow();
        data_[size_++] = p;
    }
    Pending pop() { return data_[--size_]; }

private:
    void Grow() {
        std::vector<Pending> bigger(capacity_ * 2);
        std::copy(data_, data_ + size_, bigger.begin());
        heap_.swap(bigger);
        data_ = heap_.data();
        capacity_ = heap_.size();
    }
    Pending local_[96];
    std::vector<Pending> heap_;
    Pending* data_ = local_;
    size_t size_ = 0, capacity_ = 96;
};

void WalkSegment(const btDbvt* const* trees, int count, const btVector3& from, const btVector3& to,
                 SegmentVisitor& visitor) {
    const Segment seg(from, to);
    PendingStack stack;
    for (int i = 0; i < count; ++i) {
        btScalar entry;
        const btDbvtNode* root = trees[i]->m_root;
        if (root && seg.Enters(root->volume, visitor.bound, entry)) stack.push({root, entry});
    }
    while (!stack.empty()) {
        const Pending p = stack.pop();
        if (visitor.bound <= 0) break;
        if (p.entry > visitor.bound) continue;
        if (p.node->isleaf()) {
            visitor.Visit(p.node);
            continue;
        }
        btScalar e0, e1;
        const btDbvtNode* c0 = p.node->childs[0];
        const btDbvtNode* c1 = p.node->childs[1];
        const bool in0 = seg.Enters(c0->volume, visitor.bound, e0);
        const bool in1 = seg.Enters(c1->volume, visitor.bound, e1);
        // The nearer child goes on top.
        if (in0 && in1 && e0 < e1) {
            stack.push({c1, e1});
            stack.push({c0, e0});
        } else {
            if (in0) stack.push({c0, e0});
            if (in1) stack.push({c1, e1});
        }
    }
}

}  // namespace engine::detail
