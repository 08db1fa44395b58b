#include "engine/physics/detail/SegmentWalk.h"

#include <algorithm>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__
// Which way the segment runs along each axis (true: toward lower values) is fixed for a walk, so
// the face of a box met first on an axis is known without comparing the two. The three axes are
// worked at once: per lane the same difference and product as one axis alone, and the largest
// entry and smallest exit taken as "greater replaces, else keep", which gives the same entry and
// the same verdict whatever order the axes are taken in.
template <bool DownX, bool DownY, bool DownZ>
struct Slabs {
    __m128 from, inverse, down, axes;
    explicit Slabs(const Segment& s)
        : from(_mm_setr_ps(s.from[0], s.from[1], s.from[2], 0.f)),
          inverse(_mm_setr_ps(s.inverse[0], s.inverse[1], s.inverse[2], 0.f)),
          down(_mm_castsi128_ps(_mm_setr_epi32(DownX ? -1 : 0, DownY ? -1 : 0, DownZ ? -1 : 0, 0))),
          axes(_mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))) {}
    // Where the segment enters `box`, if it does at a fraction no more than `bound`.
    bool Enters(const btDbvtVolume& box, btScalar bound, btScalar& entry) const {
        const __m128 mins = _mm_loadu_ps(box.Mins().m_floats), maxs = _mm_loadu_ps(box.Maxs().m_floats);
        const __m128 swap = _mm_and_ps(_mm_xor_ps(mins, maxs), down);
        const __m128 nearFace = _mm_xor_ps(mins, swap), farFace = _mm_xor_ps(maxs, swap);
        // The fourth lane: the walk's own start (0) and bound, so the reductions take them in.
        const __m128 nearT = _mm_and_ps(_mm_mul_ps(_mm_sub_ps(nearFace, from), inverse), axes);
        const __m128 farT = _mm_or_ps(_mm_and_ps(_mm_mul_ps(_mm_sub_ps(farFace, from), inverse), axes),
                                      _mm_andnot_ps(axes, _mm_set1_ps(bound)));
        __m128 lo = _mm_max_ps(nearT, _mm_shuffle_ps(nearT, nearT, _MM_SHUFFLE(1, 0, 3, 2)));
        lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
        __m128 hi = _mm_min_ps(farT, _mm_shuffle_ps(farT, farT, _MM_SHUFFLE(1, 0, 3, 2)));
        hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
        entry = _mm_cvtss_f32(lo);
        return _mm_comile_ss(lo, hi) != 0;
    }
};
#else
// Which way the segment runs along each axis (true: toward lower values) is fixed for a walk, so
// the face of a box met first on an axis is known without comparing the two: one product per
// face. The fractions are those of the test that compares both, bit for bit.
template <bool DownX, bool DownY, bool DownZ>
struct Slabs {
    Segment s;
    explicit Slabs(const Segment& seg) : s(seg) {}
    template <int Axis, bool Down>
    void Clip(const btDbvtVolume& box, btScalar& lo, btScalar& hi) const {
        const btScalar nearFace = Down ? box.Maxs()[Axis] : box.Mins()[Axis];
        const btScalar farFace = Down ? box.Mins()[Axis] : box.Maxs()[Axis];
        const btScalar nearT = (nearFace - s.from[Axis]) * s.inverse[Axis];
        const btScalar farT = (farFace - s.from[Axis]) * s.inverse[Axis];
        lo = nearT > lo ? nearT : lo;
        hi = farT < hi ? farT : hi;
    }
    // Where the segment enters `box`, if it does at a fraction no more than `bound`.
    bool Enters(const btDbvtVolume& box, btScalar bound, btScalar& entry) const {
        btScalar lo = 0, hi = bound;
        Clip<0, DownX>(box, lo, hi);
        Clip<1, DownY>(box, lo, hi);
        Clip<2, DownZ>(box, lo, hi);
        entry = lo;
        return lo <= hi;
    }
};
#endif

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
    const Test seg(segment);  // a copy of its own stays in registers across the visits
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
