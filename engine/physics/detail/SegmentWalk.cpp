#include "engine/physics/detail/SegmentWalk.h"

#include <algorithm>
#include <cmath>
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
    // Both children of a node at once: each child's lanes reduced as in Enters (the same maxima
    // and minima of the same pairs), the two reductions sharing their shuffles.
    void EntersBoth(const btDbvtVolume& a, const btDbvtVolume& b, btScalar bound, btScalar& entryA,
                    btScalar& entryB, bool& inA, bool& inB) const {
        const __m128 bounds = _mm_andnot_ps(axes, _mm_set1_ps(bound));
        __m128 nearA, farA, nearB, farB;
        Faces(a, bounds, nearA, farA);
        Faces(b, bounds, nearB, farB);
        // Lanes: x and y of a, x and y of b, against z and the fourth of each.
        __m128 lo = _mm_max_ps(_mm_shuffle_ps(nearA, nearB, _MM_SHUFFLE(1, 0, 1, 0)),
                               _mm_shuffle_ps(nearA, nearB, _MM_SHUFFLE(3, 2, 3, 2)));
        lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
        __m128 hi = _mm_min_ps(_mm_shuffle_ps(farA, farB, _MM_SHUFFLE(1, 0, 1, 0)),
                               _mm_shuffle_ps(farA, farB, _MM_SHUFFLE(3, 2, 3, 2)));
        hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
        entryA = _mm_cvtss_f32(lo);
        entryB = _mm_cvtss_f32(_mm_movehl_ps(lo, lo));
        // As Enters' verdict: out only when the entry is past the exit (an unordered pair is in).
        const int past = _mm_movemask_ps(_mm_cmpgt_ps(lo, hi));
        inA = (past & 1) == 0;
        inB = (past & 4) == 0;
    }

private:
    void Faces(const btDbvtVolume& box, __m128 bounds, __m128& nearT, __m128& farT) const {
        const __m128 mins = _mm_loadu_ps(box.Mins().m_floats), maxs = _mm_loadu_ps(box.Maxs().m_floats);
        const __m128 swap = _mm_and_ps(_mm_xor_ps(mins, maxs), down);
        const __m128 nearFace = _mm_xor_ps(mins, swap), farFace = _mm_xor_ps(maxs, swap);
        nearT = _mm_and_ps(_mm_mul_ps(_mm_sub_ps(nearFace, from), inverse), axes);
        farT = _mm_or_ps(_mm_and_ps(_mm_mul_ps(_mm_sub_ps(farFace, from), inverse), axes), bounds);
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
    void EntersBoth(const btDbvtVolume& a, const btDbvtVolume& b, btScalar bound, btScalar& entryA,
                    btScalar& entryB, bool& inA, bool& inB) const {
        inA = Enters(a, bound, entryA);
        inB = Enters(b, bound, entryB);
    }
};
#endif

// Pending nodes on the call's own stack while they fit (trees run 20 to 30 deep), on the heap
// past that: the walk's stack, and the leaves of a block a segment enters.
template <size_t N>
class PendingList {
public:
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    const Pending& operator[](size_t i) const { return data_[i]; }
    [[gnu::always_inline]] void push(const Pending& p) {
        if (size_ == capacity_) [[unlikely]]
            Grow();
        data_[size_++] = p;
    }
    Pending pop() { return data_[--size_]; }
    // Kept in order of entry, the first added first among equals.
    void insertByEntry(const Pending& p) {
        if (size_ == capacity_) Grow();
        size_t i = size_++;
        for (; i > 0 && data_[i - 1].entry > p.entry; --i) data_[i] = data_[i - 1];
        data_[i] = p;
    }

private:
    // Rare (a tree deeper than the list, or a block of many leaves): kept out of the walk's loop.
    [[gnu::noinline, gnu::cold]] void Grow() {
        std::vector<Pending> bigger(capacity_ * 2);
        std::copy(data_, data_ + size_, bigger.begin());
        heap_.swap(bigger);
        data_ = heap_.data();
        capacity_ = heap_.size();
    }
    Pending local_[N];
    std::vector<Pending> heap_;
    Pending* data_ = local_;
    size_t size_ = 0, capacity_ = N;
};

template <typename Test>
void Walk(const btDbvt* const* trees, int count, const Test& test, SegmentVisitor& visitor) {
    const Test seg = test;  // a copy of its own stays in registers across the visits
    PendingList<96> stack;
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
        bool in0, in1;
        const btDbvtNode* c0 = p.node->childs[0];
        const btDbvtNode* c1 = p.node->childs[1];
        seg.EntersBoth(c0->volume, c1->volume, visitor.bound, e0, e1, in0, in1);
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

// The slab test for the way the segment runs, handed to `f`.
template <typename F>
void WithSlabs(const Segment& seg, F&& f) {
    const int down = (seg.inverse[0] < 0 ? 1 : 0) | (seg.inverse[1] < 0 ? 2 : 0) | (seg.inverse[2] < 0 ? 4 : 0);
    switch (down) {
        case 0: return f(Slabs<false, false, false>(seg));
        case 1: return f(Slabs<true, false, false>(seg));
        case 2: return f(Slabs<false, true, false>(seg));
        case 3: return f(Slabs<true, true, false>(seg));
        case 4: return f(Slabs<false, false, true>(seg));
        case 5: return f(Slabs<true, false, true>(seg));
        case 6: return f(Slabs<false, true, true>(seg));
        default: return f(Slabs<true, true, true>(seg));
    }
}

constexpr btScalar kLimit = btScalar(1 << 20);
// A little wider than a block, so that no rounding of a segment inside it reaches a leaf left out.
constexpr btScalar kSlack = btScalar(0.01);

// The cell holding `x`, when it is one a block key can name.
bool CellOf(btScalar x, int64_t& cell) {
    const btScalar c = std::floor(x / BlockLeaves::kCell);
    if (!(c > -kLimit && c < kLimit)) return false;  // also false for NaN
    cell = static_cast<int64_t>(c);
    return true;
}

uint64_t BlockKey(const int64_t cell[3]) {
    return (static_cast<uint64_t>(cell[0] & 0x1FFFFF) << 42) | (static_cast<uint64_t>(cell[1] & 0x1FFFFF) << 21) |
           static_cast<uint64_t>(cell[2] & 0x1FFFFF);
}

}  // namespace

void TreeChanges::Leaf(const btDbvtVolume& box) {
    ++count_;
    boxes_[count_ % kKept] = box;
}

void TreeChanges::Reshaped() {
    reshapedAt_ = ++count_;
}

bool TreeChanges::Touched(uint64_t since, const btDbvtVolume& box) const {
    bool touched = false;
    if (!ForEachSince(since, [&](const btDbvtVolume& changed) { touched = touched || Intersect(changed, box); }))
        return true;
    return touched;
}

void WalkSegment(const btDbvt* const* trees, int count, const btVector3& from, const btVector3& to,
                 SegmentVisitor& visitor) {
    WithSlabs(Segment(from, to), [&](const auto& test) { Walk(trees, count, test, visitor); });
}

const BlockLeaves::Span* BlockLeaves::Find(const btDbvt& tree, const TreeChanges& changes, const btVector3& lo,
                                            const btVector3& hi) {
    // The block of two cells along each axis from the cell of the lowest corner.
    int64_t cell[3];
    for (int i = 0; i < 3; ++i) {
        if (!CellOf(lo[i], cell[i])) return nullptr;
        if (!(hi[i] < static_cast<btScalar>(cell[i] + 2) * kCell)) return nullptr;
    }
    // A tree that stays as it is for long while rays go everywhere (or that loses and gains
    // leaves all over): its lists are made again.
    constexpr size_t kMostEntries = size_t(1) << 18;
    if (&tree != tree_ || entries_.size() > kMostEntries) {
        Clear();
        tree_ = &tree;
        version_ = changes.Count();
    } else if (changes.Count() != version_) {
        if (!changes.ForEachSince(version_, [this](const btDbvtVolume& box) { Forget(box); })) Clear();
        version_ = changes.Count();
    }
    const uint64_t key = BlockKey(cell);
    auto found = blocks_.find(key);
    if (found != blocks_.end()) return &found->second;
    return &Fill(tree, key,
                 btVector3(static_cast<btScalar>(cell[0]), static_cast<btScalar>(cell[1]),
                           static_cast<btScalar>(cell[2])) *
                     kCell);
}

bool BlockLeaves::Walk(const btDbvt& tree, const TreeChanges& changes, const btVector3& from, const btVector3& to,
                       SegmentVisitor& visitor) {
    const btVector3 lo(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::min(from.z(), to.z()));
    const btVector3 hi(std::max(from.x(), to.x()), std::max(from.y(), to.y()), std::max(from.z(), to.z()));
    const Span* found = Find(tree, changes, lo, hi);
    if (!found) return false;
    if (visitor.bound <= 0) return true;
    const Span span = *found;
    // Every leaf is tested before any is visited: a visit may start another query, which may
    // add blocks.
    PendingList<32> entered;
    WithSlabs(Segment(from, to), [&](const auto& test) {
        const auto seg = test;
        const btScalar bound = visitor.bound;
        for (uint32_t i = span.begin; i < span.end; ++i) {
            btScalar e;
            if (seg.Enters(entries_[i].volume, bound, e)) entered.insertByEntry({entries_[i].leaf, e});
        }
    });
    for (size_t i = 0; i < entered.size(); ++i) {
        if (visitor.bound <= 0) break;
        if (entered[i].entry > visitor.bound) continue;
        visitor.Visit(entered[i].node);
    }
    return true;
}

const BlockLeaves::Span& BlockLeaves::Fill(const btDbvt& tree, uint64_t key, const btVector3& corner) {
    const btScalar slack = kSlack;
    const btDbvtVolume block = btDbvtVolume::FromMM(corner - btVector3(slack, slack, slack),
                                                    corner + btVector3(2 * kCell + slack, 2 * kCell + slack,
                                                                       2 * kCell + slack));
    Span span{static_cast<uint32_t>(entries_.size()), 0};
    ForEachLeafIn(tree, block, stack_, [&](const btDbvtNode* n) { entries_.push_back({n->volume, n}); });
    span.end = static_cast<uint32_t>(entries_.size());
    return blocks_.emplace(key, span).first->second;
}

void BlockLeaves::Clear() {
    blocks_.clear();
    entries_.clear();
}

void BlockLeaves::Forget(const btDbvtVolume& box) {
    if (blocks_.empty()) return;
    // A block spans two cells from its corner's, widened by the slack: those from two cells below
    // the box's lowest to the cell of its highest may hold it (a metre more each way for rounding).
    int64_t lo[3], hi[3];
    uint64_t count = 1;
    for (int i = 0; i < 3; ++i) {
        if (!CellOf(box.Mins()[i] - 1, lo[i]) || !CellOf(box.Maxs()[i] + 1, hi[i])) return Clear();
        lo[i] -= 2;
        count *= static_cast<uint64_t>(hi[i] - lo[i] + 1);
    }
    // A big box (a slab of road) touches most lists anyway.
    if (count > blocks_.size()) return Clear();
    int64_t cell[3];
    for (cell[0] = lo[0]; cell[0] <= hi[0]; ++cell[0])
        for (cell[1] = lo[1]; cell[1] <= hi[1]; ++cell[1])
            for (cell[2] = lo[2]; cell[2] <= hi[2]; ++cell[2]) blocks_.erase(BlockKey(cell));
}

}  // namespace engine::detail
