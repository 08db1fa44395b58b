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
    btScalar from[3], inverse[3];
    Segment(const btVector3& f, const btVector3& t) {
        const btVector3 d = t - f;
        for (int i = 0; i < 3; ++i) {
            from[i] = f[i];
            // An axis the segment does not move along: a huge factor keeps the slab test exact for
            // starts inside the slab (the products stay finite) and rejects starts outside it.
            inverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        }
    }
};

// Which way the segment runs along each axis (true: toward lower values) is fixed for a walk, so
// the face of a box met first on an axis is known without comparing the two: one product per
// face. The fractions are those of the test that compares both, bit for bit.
template <bool DownX, bool DownY, bool DownZ>
struct Slabs {
    template <int Axis, bool Down>
    static void Clip(const btDbvtVolume& box, const Segment& s, btScalar& lo, btScalar& hi) {
        const btScalar nearFace = Down ? box.Maxs()[Axis] : box.Mins()[Axis];
        const btScalar farFace = Down ? box.Mins()[Axis] : box.Maxs()[Axis];
        const btScalar nearT = (nearFace - s.from[Axis]) * s.inverse[Axis];
        const btScalar farT = (farFace - s.from[Axis]) * s.inverse[Axis];
        lo = nearT > lo ? nearT : lo;
        hi = farT < hi ? farT : hi;
    }
    // Where the segment enters `box`, if it does at a fraction no more than `bound`.
    static bool Enters(const Segment& s, const btDbvtVolume& box, btScalar bound, btScalar& entry) {
        btScalar lo = 0, hi = bound;
        Clip<0, DownX>(box, s, lo, hi);
        Clip<1, DownY>(box, s, lo, hi);
        Clip<2, DownZ>(box, s, lo, hi);
        entry = lo;
        return lo <= hi;
    }
};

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

template <typename Test>
void Walk(const btDbvt* const* trees, int count, const Segment& segment, SegmentVisitor& visitor) {
    const Segment seg = segment;  // a copy of its own stays in registers across the visits
    PendingStack stack;
    for (int i = 0; i < count; ++i) {
        btScalar entry;
        const btDbvtNode* root = trees[i]->m_root;
        if (root && Test::Enters(seg, root->volume, visitor.bound, entry)) stack.push({root, entry});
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
        const bool in0 = Test::Enters(seg, c0->volume, visitor.bound, e0);
        const bool in1 = Test::Enters(seg, c1->volume, visitor.bound, e1);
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

}  // namespace

void WalkSegment(const btDbvt* const* trees, int count, const btVector3& from, const btVector3& to,
                 SegmentVisitor& visitor) {
    const Segment seg(from, to);
    const int down = (seg.inverse[0] < 0 ? 1 : 0) | (seg.inverse[1] < 0 ? 2 : 0) | (seg.inverse[2] < 0 ? 4 : 0);
    switch (down) {
        case 0: return Walk<Slabs<false, false, false>>(trees, count, seg, visitor);
        case 1: return Walk<Slabs<true, false, false>>(trees, count, seg, visitor);
        case 2: return Walk<Slabs<false, true, false>>(trees, count, seg, visitor);
        case 3: return Walk<Slabs<true, true, false>>(trees, count, seg, visitor);
        case 4: return Walk<Slabs<false, false, true>>(trees, count, seg, visitor);
        case 5: return Walk<Slabs<true, false, true>>(trees, count, seg, visitor);
        case 6: return Walk<Slabs<false, true, true>>(trees, count, seg, visitor);
        default: return Walk<Slabs<true, true, true>>(trees, count, seg, visitor);
    }
}

}  // namespace engine::detail
